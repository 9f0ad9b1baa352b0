#pragma once
// A number as it goes onto the phone, from the way people and address
// programs write it: the one place that cleans a number for the phone. The
// phonebook imports, the entry editor, the phonebook writer and the
// transfers, the address-book import, the contact editors and the desktop
// synchronisation all call it, so the same text gives the same number on
// every path.
//
// What it does, so that the number dials the same person:
//  - the text is read as what it shows: full-width digits and signs, any
//    script's digits, dashes and minus signs, blanks of every kind; the
//    invisible marks a phone's "copy" puts around a number are dropped;
//  - blanks and the separators people write ("-", ".", "/", brackets) go;
//  - a number with a country code ("+44", or "0044": "00" is the
//    international prefix and is kept as written) is read by the phone-
//    number library with that country's rules: "+44 (0)20 7946 0000" is
//    +442079460000, while Italy keeps its "0" where its numbers have one
//    ("+39 (0)2 1234567" is +39021234567) and leaves it out where they
//    have none ("+39 (0)347 1234567" is +393471234567, named): the library
//    knows the number with it or without it; a "(0)" in a number it knows
//    neither way is kept, and named. A number without one stays
//    national: no country is guessed;
//  - an RFC 3966 "tel:" URI gives its number; a local number in the
//    context of a global number ("tel:863-1234;phone-context=+1-914-555")
//    is dialled with that prefix, one in a domain's context
//    ("tel:7042;phone-context=example.com") cannot be dialled from a phone
//    and is refused; its post-dial digits (";postd=pp22", RFC 4715) are
//    dialled after their pauses, or after one; its subaddress (";isub=")
//    and any other parameter are left out, and named;
//  - an extension ("ext. 89", "x89", ";ext=89", and Android's ",89") is
//    dialled after the phone's pause ("P"); an extension of anything but
//    digits, pauses, "*" and "#" is refused;
//  - a pause stays a pause and a wait a wait, however many, in the one
//    form the phone stores: Android's "," and ";" and a typed "p", "w"
//    become the phone's "P" and "W"; letters that are pauses and waits
//    only ("PPP") are never a word;
//  - letters of a word written as a vanity number is, after three digits
//    or more ("0800-FLOWERS", "(800) FLOWERS", three letters or more,
//    capitals, no digit after them), are the keypad's digits; letters
//    with a digit after them that come first, or more than one between
//    digits, are a code's ("INV-12345", "AB123456C", "SW1A 1AA",
//    "ORD-2024-12345"): refused, and told so, in any home country,
//    whatever number the library would read in their keypad's digits (one
//    letter between digits, "+39333q1", is told as a character no phone
//    dials); a word of two letters or more after
//    a complete number ("+39 333 1234567 CELL", "+44 20 7946
//    0000(Home)", "pin") is a label: it is left out, and named (one
//    letter, "12345678Z", is none); so is a word the program knows
//    as a label (number_label_words.h: "HOME", "Cell", "Büro") after a
//    blank, a "/" or glued to the digits ("112HOME", "555-0100/HOME",
//    "+49 800 FLOWERS HOME"), whatever the library would read in its
//    letters, and any word after a blank that follows a number ("0612 345
//    NOTTE"), unless the keypad's digits of the number and the
//    word make a number the library knows ("1 800 FLOWERS", "+1 800 GOT
//    JUNK": a keypad word; read as a number of the user's country or with
//    its first digits as the country code where it has none written), or
//    the number before it calls nobody ("0800" in France): a keypad word's
//    letters are never left out to leave a stub. Letters that make a
//    number longer than its plan's numbers are dialled as the network
//    takes them: the digits the plan takes, the rest named ("+1 800
//    CONTACTS" is +18002668228); a word whose digits are longer than any
//    number and of which no shorter reading is one is refused, and told
//    so; any other letter is refused;
//  - a code's signs ("*31#", "#31#0123", "**21*+393471234567#",
//    "+44 20 7946 0000*5") are kept where they stand, each number between
//    them cleaned as any other;
//  - what holds no digit ("+", "tel:+", ",,,") is no number, and a text
//    longer than 100 characters is refused unread, in time linear in its
//    length, before anything but its characters is looked at.
// Every change beyond blanks and separators is named in `note`, with the
// number as written and as it will go ("+44 (0)20 7946 0000 →
// +442079460000"), so the user can see it before anything is sent. A text
// that cannot go onto the phone has its reason in `refusal`; its `number`
// is then the text without blanks and separators, for the list that shows
// it. Cleaning a cleaned number gives it back unchanged, with no note (a
// number the library reads anew each time is cleaned until it stays). The
// memory's length limit is not checked here (PhonebookFit::numberProblem).

#include <QString>

namespace Modulo1 {

struct NumberForPhone {
    QString number;   // as the phone will hold and dial it; empty for an empty text
    QString note;     // the change beyond blanks and separators, named; empty when none
    QString refusal;  // why it cannot go onto the phone; empty when it can
    // The number dialled first (before a pause) is the phone-number
    // library's international form (E.164, after its "+" or "00"): the
    // library read it with its country code, and reads it so again.
    bool libraryForm = false;
    // Letters of a word were dialled as the keypad's digits ("0800-FLOWERS").
    bool keypadWord = false;
    bool refused() const { return !refusal.isEmpty(); }
};

NumberForPhone CleanNumberForPhone(const QString &written);

} // namespace Modulo1
