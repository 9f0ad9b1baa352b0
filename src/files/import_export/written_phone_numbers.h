#pragma once
// Whether a value of a contact file is written as a phone number, as the
// CSV imports tell a column of numbers and a row of titles apart: a text
// the program's own cleaning reads as a number (Modulo1::CleanNumberForPhone:
// an extension, a pause, a label, "tel:", blanks of any kind are its own),
// dialling three digits or more before any pause, with no fewer digits of
// its own than letters ("+39 333 1234567 CELL", "0301234567 ext. 89",
// "tel:+39-333-1234567"; not "123 Main Street"), whose number the
// phone-number library says can be one (library_numbers.h: not "00187
// Roma", whose "+187" has no number's length), a keypad word only when
// the library knows the number its letters dial ("0800-FLOWERS" for a user
// in Italy). A code is never one: the cleaning refuses letters before or
// between digits (a fiscal code "RSSMRA80A01H501U", a national insurance
// number "QQ123456C", an IBAN, a number plate "B-AB 1234", a postcode
// "SW1A 1AA", an order number "ORD-2024-12345"), in any home country.
//
// Nor is a value written with digits in the form of something else a
// number, unless the library knows it as a number (of the user's country,
// or with its first digits as the country code): an IPv4 address
// ("192.168.1.1"), an ISBN ("978-88-04-12345-6"), a payment card's
// number ("4111 1111 1111 1111", its check digit right), a French social
// security number ("1 85 05 78 006 084 91", its key right), a month of a
// year ("12/2025"). Dates and postcodes are the caller's to tell.

#include <QString>

namespace ImportExport {

bool writtenAsPhoneNumber(const QString &value);

} // namespace ImportExport
