#pragma once
// What the three readers of the phonebook import list: one row per
// candidate number, in file order. Within one record the first number is
// named with the record's name alone, every further one with the name and
// " (n)" (the second "(2)"). The number is listed made dialable (blanks,
// dashes, dots, parentheses and a "tel:" prefix removed); a row starts
// ticked when that is a valid phone number, and says why when it is not.

#include <QList>
#include <QString>
#include <QStringList>

namespace ImportExport {

struct PhonebookCandidate {
    QString name;
    QString number;   // made dialable (Modulo1::DialableNumber)
    QString tip;      // CSV: the title of the column the number came from
    bool valid = false;
    QString note;     // why the row starts unticked, and what was changed to fit
    QString counter;  // " (2)" of a record's further numbers, at the end of the name
};

struct PhonebookCandidates {
    bool ok = false;      // the source was read to its end
    QString problem;      // the file was refused: why (empty otherwise)
    QList<PhonebookCandidate> rows;
    QStringList notes;    // what could not be read as written, named by the record's name
};

// Lists the numbers of one record under its name: an empty number, or one
// already listed for the record, is passed over and the next one taken.
// The name is put on one line: each control character (a line break of a
// quoted CSV field or of a base64 LDIF value, a tab) becomes a blank, so
// that none reaches the phone.
void addRecord(PhonebookCandidates &out, const QString &name, const QList<QPair<QString, QString>> &numbersAndTips);

// The rows fitted to the destination memory, as the phone will take them:
// a number longer than the memory holds starts unticked, with why; a name
// longer than it holds is shortened (PhonebookFit::nameWithin; the VIP
// mark "!" stays, and so does the counter " (2)" of a record's further
// numbers), and the note gives the name as written.
void fitToMemory(PhonebookCandidates &candidates, int memory);

// The three readers. A pager number, of a vCard ("TEL;PAGER") or of an
// LDIF record ("pager"), is named in `notes` and never listed: as on every
// way to the phone, no entry takes one.
PhonebookCandidates readPhonebookCsv(const QString &path);
PhonebookCandidates readPhonebookVCardFolder(const QString &folder);
PhonebookCandidates readPhonebookLdif(const QString &path);

} // namespace ImportExport
