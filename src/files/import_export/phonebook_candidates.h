#pragma once
// What the three readers of the phonebook import list: one row per
// candidate number, in file order. Within one record the first number is
// named with the record's name alone, every further one with the name and
// " (n)" (the second "(2)"). The number is listed as it goes to the phone
// (Modulo1::CleanNumberForPhone), the change named in the row's note; a
// row starts ticked when the phone can take that number, and says why
// when it cannot.

#include <QList>
#include <QString>
#include <QStringList>

namespace ImportExport {

struct PhonebookCandidate {
    QString name;
    QString number;   // as it goes to the phone; refused: without blanks and separators
    QString tip;      // CSV: the title of the column the number came from; vCard, LDIF: the
                      // kind of its own the file names ("Main", "carPhone"), if any
    bool valid = false;
    QString note;     // what was changed, and why the row starts unticked
    QString counter;  // " (2)" of a record's further numbers, at the end of the name
    QString change;   // the number as written and as it goes, when more than blanks went
    QString refusal;  // why no phone dials the number
};

struct PhonebookCandidates {
    bool ok = false;      // the source was read to its end
    QString problem;      // the file was refused: why (empty otherwise)
    QList<PhonebookCandidate> rows;
    QStringList notes;    // what could not be read as written, named by the record's name
};

// Lists the numbers of one record under its name: an empty number, or one
// already listed for the record (as it goes to the phone), is passed over
// and the next one taken; in time linear in the numbers.
// The name is put on one line: each control character (a line break of a
// quoted CSV field or of a base64 LDIF value, a tab) becomes a blank, so
// that none reaches the phone.
void addRecord(PhonebookCandidates &out, const QString &name, const QList<QPair<QString, QString>> &numbersAndTips);

// The rows fitted to the destination memory, as the phone will take them:
// a number no phone dials, or longer than the memory holds, starts
// unticked, with why (and a number changed keeps its note); a name
// longer than it holds is shortened (PhonebookFit::nameWithin; the VIP
// mark "!" stays, and so does the counter " (2)" of a record's further
// numbers), and the note gives the name as written.
void fitToMemory(PhonebookCandidates &candidates, int memory);

// The three readers. The CSV reader reads every row to the end of the
// file: a contact program's export by its columns' roles
// (contact_csv_columns.h), any other file by its name columns (else its
// first column) and the numbers of the columns after it whose titles name
// a phone or whose values are mostly written as phone numbers, never a
// birthday or a postcode; the other columns that hold anything are named
// once, by their titles. A file without a title row (its first row reads
// as a contact: a phone number among its fields, as the cleaning reads one,
// whatever it carries) is a name and numbers in every row, its first too:
// the numbers of its columns whose values are mostly phone numbers, each
// other column named by its number ("Column 3"). In any file, a column of
// a title no table holds whose values are mostly phone numbers is listed
// too; every column a row holds is read, beyond the titles too (a header
// that ends with a separator takes no column away). A value list (" ::: ")
// gives each value its own row. A row that names someone without a number,
// and a double quote never closed, are told in `notes`; a blank line holds
// nothing, and so do a row of blank fields and the titles again (of another
// export joined to the file: takeContactRow); none is kept. In time linear
// in the fields of the file. A pager number, of a vCard ("TEL;PAGER") or of an LDIF record
// ("pager"), is named in `notes` and never listed: as on every way to the
// phone, no entry takes one.
PhonebookCandidates readPhonebookCsv(const QString &path);
PhonebookCandidates readPhonebookVCardFolder(const QString &folder);
PhonebookCandidates readPhonebookLdif(const QString &path);

} // namespace ImportExport
