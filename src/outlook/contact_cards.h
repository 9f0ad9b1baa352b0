#pragma once
// A desktop contact as one vCard 3.0 file of a vdir folder, and back.
//
// Written: VERSION 3.0, UID, FN, N, and one line per property that is set:
//   CompanyName              ORG
//   BusinessAddress*         ADR;TYPE=WORK:;;street;city;;postcode;country
//   HomeTelephoneNumber      TEL;TYPE=HOME,VOICE
//   BusinessTelephoneNumber  TEL;TYPE=WORK,VOICE
//   MobileTelephoneNumber    TEL;TYPE=CELL,VOICE
//   BusinessFaxNumber        TEL;TYPE=WORK,FAX
//   HomeFaxNumber            TEL;TYPE=HOME,FAX
//   Email1Address            EMAIL;TYPE=INTERNET,PREF
//   Email2Address            EMAIL;TYPE=INTERNET
//   WebPage                  URL
//   User1                    CATEGORIES
// FN is FullName when set, else first and last name, else the company,
// else the first number (khard and the servers want a FN).
//
// Read: the first card of the file, vCard 2.1, 3.0 or 4.0, its values
// unescaped by its own version; the company is the organisation with its
// units ("Acme;Sales"), a tel: URI gives its number. The business
// address is the ADR typed WORK, else the first without a type; a number
// goes to the first free property its types fit (a TEL with no type but
// VOICE counts as home when that is still free); the PREF e-mail first,
// then the others in file order.

#include "outlook/outlook_items.h"

#include <optional>

namespace ContactCards {

QString cardOf(const OutlookContact &contact, const QString &uid);
// nullopt (and why in `error`) when the text holds no card with an end.
std::optional<OutlookContact> contactOf(const QString &text, QString *error = nullptr);

} // namespace ContactCards
