#include "files/import_export/phonebook_candidates.h"

#include "addressbook/card_fields.h"
#include "codecs/content_lines.h"
#include "codecs/control_blanks.h"
#include "codecs/conversions.h"
#include "core/string_table.h"
#include "files/csv_records.h"
#include "files/import_export/card_files.h"
#include "files/import_export/contact_csv_columns.h"
#include "files/import_export/import_files.h"
#include "files/import_export/netscape_ldif.h"
#include "files/import_export/vcard_folder.h"
#include "phonebook/entry_fit.h"
#include "phonebook/numbers_for_phone.h"
#include "phonebook/phonebook_store.h"
#include "phonebook/same_line.h"
#include "platform/vb.h"

#include <QFileInfo>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace ImportExport {

namespace {

// The note of a row: what was changed, then what is wrong, if anything.
QString joinedNotes(const QStringList &notes)
{
    QStringList kept;
    for (const QString &note : notes)
        if (!note.isEmpty())
            kept << note;
    return kept.join(QStringLiteral("; "));
}

// The number's problem at a memory of `maxNumberLen` (0: not known).
QString problemAt(const PhonebookCandidate &row, int maxNumberLen)
{
    return PhonebookFit::numberProblem(Modulo1::NumberForPhone{row.number, row.change, row.refusal}, maxNumberLen);
}

PhonebookCandidate phonebookCandidate(const QString &name, const Modulo1::NumberForPhone &cleaned,
                                      const QString &tip = QString())
{
    PhonebookCandidate row;
    row.name = name;
    row.number = cleaned.number;
    row.change = cleaned.note;
    row.refusal = cleaned.refusal;
    row.tip = tip;
    const QString problem = problemAt(row, 0);
    row.valid = problem.isEmpty();
    row.note = joinedNotes({row.change, problem});
    return row;
}

// The name a card gives: the last of its N and FN lines that holds a
// name, so that a company's card ("FN:Pizzeria Da Gino", "N:;;;;") is
// named by its FN. The parts of N are joined by one blank, the empty ones
// passed over.
struct CardName {
    QString fromN, fromFn;
    bool nLast = false;  // the last line that held a name was N
    QString name() const
    {
        if (fromN.isEmpty() || fromFn.isEmpty())
            return fromN.isEmpty() ? fromFn : fromN;
        return nLast ? fromN : fromFn;
    }
};

// The non-empty parts, each trimmed, joined by one blank.
QString joinedName(const QStringList &parts)
{
    QStringList kept;
    for (const QString &part : parts)
        if (!part.trimmed().isEmpty())
            kept << part.trimmed();
    return kept.join(u' ');
}

} // namespace

void fitToMemory(PhonebookCandidates &candidates, int memory)
{
    if (!IsPbMemory(memory))
        return;
    for (PhonebookCandidate &row : candidates.rows) {
        QStringList notes{row.change};
        const QString numberProblem = problemAt(row, PbMaxNumberLen[memory]);
        if (!numberProblem.isEmpty()) {
            row.valid = false;
            notes << numberProblem;
        }
        // An entry of the VIP group (its name ends in "!") carries the group's mark on the phone.
        const int group = row.name.endsWith(u'!') ? 1 : 0;
        // A name cut after a blank keeps no blank at its end, nor before the
        // counter ("Françoise (2)").
        QString fitted = PhonebookFit::nameWithin(row.name, group, PbMaxNameLen[memory]);
        if (fitted != row.name)
            fitted = vb::RTrim(fitted);
        if (fitted != row.name && !row.counter.isEmpty()) {
            const QString base = row.name.chopped(row.counter.size());
            fitted = vb::RTrim(PhonebookFit::nameWithin(base, group, PbMaxNameLen[memory] - int(row.counter.size())))
                + row.counter;
        }
        if (fitted != row.name) {
            notes << PhonebookFit::shortenedNote(row.name, PbMaxNameLen[memory]);
            row.name = fitted;
        }
        row.note = joinedNotes(notes);
    }
}

void addRecord(PhonebookCandidates &out, const QString &recordName, const QList<QPair<QString, QString>> &numbersAndTips)
{
    const QString name = ModuloConv::ControlsAsBlanks(recordName);
    // The numbers listed for the record, as they go: a set, so that a
    // record of many numbers costs no more for each than for the first.
    QSet<QString> listed;
    int n = 1;
    for (const auto &[number, tip] : numbersAndTips) {
        if (number.isEmpty())
            continue;
        const Modulo1::NumberForPhone cleaned = Modulo1::CleanNumberForPhone(number);
        if (cleaned.number.isEmpty() || listed.contains(cleaned.number))
            continue;
        const QString counter = listed.isEmpty() ? QString() : QStringLiteral(" (") + QString::number(n) + u')';
        out.rows.append(phonebookCandidate(name + counter, cleaned, tip));
        out.rows.last().counter = counter;
        listed.insert(cleaned.number);
        ++n;
    }
}

namespace {

// "%1: the columns %2 hold no phone numbers: their values were not listed."
constexpr int ColumnsNotListedText = 1000;
// "%1: not listed, no phone dials a telex number: %2"
constexpr int TelexNotListedText = 1771;

// Of a file whose titles are no contact program's, or that has no title
// row, the columns that hold numbers (after the first, the name, of a file
// with titles; of a file without, any but its name column): its phone
// columns, by their titles or their values (takeColumnsByValues).
// The other columns that hold anything, but for its name columns, are
// added to `unlisted`, by their titles ("Column 3" without a title row).
// One look at each field of the rows.
QList<int> plainNumberColumns(const ContactCsvLayout &layout, const QList<QStringList> &rows, QStringList &unlisted)
{
    const int first = layout.titled ? 1 : 0;
    QList<bool> holds(layout.columns.size());
    for (const QStringList &fields : rows)
        for (qsizetype c = first; c < std::min(fields.size(), layout.columns.size()); ++c)
            if (!holds[c] && !fields[c].isEmpty() && !listedValues(fields[c]).isEmpty())
                holds[c] = true;
    QList<int> numbers;
    for (int c = first; c < layout.columns.size(); ++c) {
        const CsvRole role = layout.columns[c].role;
        if (role == CsvRole::Phone)
            numbers.append(c);
        else if (!isNameRole(role) && holds[c])
            unlisted.append(u'\u201c' + layout.columns[c].title + u'\u201d');
    }
    return numbers;
}

} // namespace

PhonebookCandidates readPhonebookCsv(const QString &path)
{
    PhonebookCandidates out;
    const ImportFiles::TextFile file = ImportFiles::read(path, ImportFiles::MaxImportFileSize, FileIo::Lines::NotKept);
    if (!file.ok) {
        out.problem = file.problem;
        return out;
    }
    Csv::Reader reader(file.text);
    const QStringView header = reader.peekLine();
    QString sep;
    if (header.contains(u','))
        sep = QStringLiteral(",");
    else if (header.contains(u';'))
        sep = QStringLiteral(";");
    else
        return out;
    const QStringList headerFields = reader.next(sep);
    // A contact program's file is read by its columns' roles; any other by
    // its name (its name columns, else its first column) and its number
    // columns. A first row that reads as a contact is no title row: it is
    // read as every row after it.
    ContactCsvLayout layout = csvLayoutOfFirstRow(headerFields);
    const bool titled = layout.titled;
    // The rows that are contacts, each with its line (a blank line, a row of
    // empty or blank fields, the titles again: takeContactRow, are none, and
    // are not kept).
    QList<QStringList> rows;
    QList<int> lines;
    if (!titled) {
        rows.append(headerFields);
        lines.append(reader.lineOfRecord());
    }
    const QStringList titles = titled ? headerFields : QStringList();
    while (!reader.atEnd()) {
        QStringList fields = reader.next(sep);
        if (!takeContactRow(fields, titles))
            continue;
        rows.append(std::move(fields));
        lines.append(reader.lineOfRecord());
    }
    // Every column a row holds, beyond the titles too; a title that ends
    // the header with a separator is a column only where a row fills it.
    widenToRows(layout, rows);
    takeColumnsByValues(layout, rows);
    const bool byRoles = titled && layout.byRoles;
    QStringList unlisted;
    QList<int> numberColumns;
    if (!byRoles)
        numberColumns = plainNumberColumns(layout, rows, unlisted);
    if (!unlisted.isEmpty())
        out.notes.append(Txt(ColumnsNotListedText).arg(QFileInfo(path).fileName(), unlisted.join(QStringLiteral(", "))));
    // (A file without a title row is named by its name column, its first
    // unless that holds numbers.)
    const bool nameColumns = (titled || layout.columns.value(0).role != CsvRole::FamilyName)
                          && std::any_of(layout.columns.cbegin(), layout.columns.cend(),
                                         [](const CsvColumn &c) { return isNameRole(c.role); });
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QStringList &record = rows[r];
        // (A quote never closed swallows the rest of the file into the last row.)
        const bool unclosed = r == rows.size() - 1 && reader.incomplete();
        QString name;
        QList<QPair<QString, QString>> numbers;
        QStringList pagers;
        if (byRoles) {
            name = nameOfRow(layout, record);
            for (const CsvNumber &n : numbersOfRow(layout, headerFields, record)) {
                if (n.kind == CardFields::NumberKind::Pager)
                    pagers.append(n.number);
                else
                    numbers.append({n.number, n.source});
            }
        } else {
            name = nameColumns ? nameOfRow(layout, record) : record.first();
        }
        // Every field of a row is its own, an empty one at its end too
        // ("Anna,333,,": RFC 4180); a row shorter than the others has no
        // number in the columns it lacks. (The columns in order: those of
        // the row, in time linear in its fields.)
        for (const int c : numberColumns) {
            if (c >= record.size())
                break;
            for (const QString &value : listedValues(record[c]))
                numbers.append({value, titled ? layout.columns[c].title : QString()});
        }
        // A pager number is named, never listed (as a vCard's).
        for (const QString &pager : std::as_const(pagers))
            out.notes.append(CardFields::notTakenPager(ModuloConv::ControlsAsBlanks(name).trimmed(), pager));
        // A row of empty fields holds nothing; a row with a name and no
        // number (nor a pager, named above) is named.
        const bool anyNumber = std::any_of(numbers.cbegin(), numbers.cend(),
                                           [](const auto &n) { return !n.first.trimmed().isEmpty(); });
        if (!anyNumber) {
            // (A quote never closed is told below.)
            if (!name.trimmed().isEmpty() && pagers.isEmpty() && !unclosed)
                out.notes.append(ImportFiles::rowWithoutNumber(ModuloConv::ControlsAsBlanks(name).trimmed(), lines[r]));
            continue;
        }
        addRecord(out, name, numbers);
    }
    if (reader.incomplete())
        out.notes.append(ImportFiles::unclosedQuote(path, reader.lineOfRecord()));
    out.ok = true;
    return out;
}

PhonebookCandidates readPhonebookVCardFolder(const QString &folder)
{
    PhonebookCandidates out;
    if (!QFileInfo::exists(folder)) {
        out.problem = ImportFiles::noSuchFileOrFolder(folder);
        return out;
    }
    // One record per card. The lines as every vCard is read: folded lines
    // and soft line breaks joined, values decoded by their encoding and
    // character set; the values then unescaped by the card's own version
    // (in a 3.0 card "D'Amico\\, Jr." is "D'Amico, Jr."; in a 2.1 card
    // "c:\\dir" stays so). The last name line of the card wins; a name that
    // was no quoted-printable value is still read with its "=XX" escapes
    // decoded, as the phones' own cards carry them. A pager number is no
    // number to call a person on: it is named, never listed, as on every way
    // to the phone.
    ImportFiles::CardBudget budget;
    int photos = 0;
    for (const QString &path : vCardFilesOf(folder)) {
        const auto takeCard = [&](const ContentLines::Object &card) {
            CardName cardName;
            QList<QPair<QString, QString>> numbers;
            QStringList undecoded, pagers;
            bool group = false;
            // Apple's labels name a number's kind ("_$!<Pager>!$_").
            const QHash<QString, QString> labels = CardFields::groupLabels(card.lines);
            for (const ContentLines::Line &line : card.lines) {
                group = group || CardFields::isGroupKind(line.name, line.value);
                if (line.name == u"FN") {
                    const QString fn = oneLine(ContentLines::textOf(line)).trimmed();
                    if (!fn.isEmpty()) {
                        cardName.fromFn = fn;
                        cardName.nLast = false;
                    }
                } else if (line.name == u"N") {
                    QStringList parts = ContentLines::partsOf(line);
                    for (QString &part : parts)
                        part = oneLine(part);
                    const QString n = joinedName(parts);
                    if (!n.isEmpty()) {
                        cardName.fromN = n;
                        cardName.nLast = true;
                    }
                } else if (line.name == u"TEL") {
                    // A tel: URI goes whole to the cleaning, which reads its context and extension.
                    const QString number = oneLine(ContentLines::textOf(line)).trimmed();
                    // (Its tip: the kind of its own the card names, "Main".)
                    if (CardFields::telKindOf(line, labels) != CardFields::NumberKind::Pager)
                        numbers.append({number, CardFields::numberLabelOf(line, labels)});
                    else if (!number.isEmpty())
                        pagers.append(number);
                } else {
                    continue;
                }
                if (!line.undecoded.isEmpty() && !undecoded.contains(line.undecoded))
                    undecoded.append(line.undecoded);
            }
            const QString name = ModuloConv::DecodificaQP(cardName.name(), 1);
            const QString toldName = name.isEmpty() ? QFileInfo(path).fileName() : name;
            // A group of contacts is no entry.
            if (group) {
                out.notes.append(CardFields::groupPassedOver(toldName));
                return;
            }
            for (const QString &charset : std::as_const(undecoded))
                out.notes.append(CardFields::undecodedValue(toldName, charset));
            for (const QString &pager : std::as_const(pagers))
                out.notes.append(CardFields::notTakenPager(toldName, pager));
            addRecord(out, name, numbers);
        };
        const ImportFiles::CardFileReading file = ImportFiles::readCards(path, budget, takeCard);
        if (!file.ok) {
            out = PhonebookCandidates{};
            out.problem = file.problem;
            return out;
        }
        out.notes.append(file.notRead);
        photos += file.photos;
    }
    // The photos passed over, named once, before what each card lacks.
    if (photos > 0)
        out.notes.prepend(ImportFiles::phonebookPhotosNotTaken(photos));
    out.ok = true;
    return out;
}

PhonebookCandidates readPhonebookLdif(const QString &path)
{
    PhonebookCandidates out;
    const LdifFile file = readLdif(path);
    if (!file.ok) {
        out.problem = file.problem;
        return out;
    }
    out.notes = file.notRead;
    for (const LdifRecord &record : file.records) {
        // A mailing list is no entry.
        if (isGroupOfNames(record)) {
            const auto cn = std::find_if(record.cbegin(), record.cend(), [](const LdifLine &l) { return l.type() == u"cn"; });
            out.notes.append(CardFields::groupPassedOver(cn == record.cend() ? QFileInfo(path).fileName()
                                                                          : ModuloConv::ControlsAsBlanks(cn->value)));
            continue;
        }
        // The name is the record's first "cn", else its given name and
        // surname; the numbers are those of the whole record, wherever its
        // writer put the "cn" (python-ldap writes the attributes in
        // alphabetical order, "cellphone" before "cn"): every number of
        // every kind (faxes, Evolution's "otherPhone" and "carPhone", an
        // ISDN number ...), as a card's, and Netscape's copy
        // "xmozillaanyphone" after them when it rings a line of its own.
        QString commonName, given, surname, company, anyPhone;
        bool named = false;
        QList<QPair<QString, QString>> numbers;
        QStringList pagers, telex;
        for (const LdifLine &l : record) {
            const QString a = l.type();
            // A number attribute with options ("telephoneNumber;lang-en")
            // is of its type.
            const QString type = l.baseType();
            if (a == u"cn" && !named) {
                commonName = l.value;
                named = true;
            } else if (a == u"givenname") {
                given = l.value;
            } else if (a == u"sn") {
                surname = l.value;
            } else if (a == u"o") {
                company = l.value;
            } else if (type == u"xmozillaanyphone") {
                anyPhone = l.value;
            } else if (const std::optional<CardFields::NumberKind> kind = ldifNumberKind(type)) {
                // (A number of no kind of its own has its attribute for its tip: "carPhone".)
                if (*kind != CardFields::NumberKind::Pager)
                    numbers.append({l.value, *kind == CardFields::NumberKind::Voice ? l.name.section(u';', 0, 0).trimmed() : QString()});
                else if (!l.value.isEmpty())
                    pagers.append(l.value);
            } else if ((type == u"telexnumber" || type == u"telex") && !l.value.trimmed().isEmpty()) {
                telex << l.name.section(u';', 0, 0).trimmed() + QStringLiteral(": ") + CardFields::shortValue(l.value);
            }
        }
        // Netscape's copy of a number is listed too when it rings a line
        // none of the record's other numbers rings.
        if (!anyPhone.trimmed().isEmpty()) {
            Modulo1::NewLines lines;
            for (const auto &n : std::as_const(numbers))
                lines.take(n.first);
            if (lines.take(anyPhone))
                numbers.append({anyPhone, QString()});
        }
        // A blank-only "cn" (written for a contact without a name) names
        // nothing; a record without any name is named by its company.
        QString name = named && !commonName.trimmed().isEmpty() ? commonName : joinedName({given, surname});
        if (name.isEmpty())
            name = company.trimmed();
        const bool anyNumber = std::any_of(numbers.cbegin(), numbers.cend(), [](const auto &n) { return !n.first.isEmpty(); });
        // A pager number is named, never listed (as a vCard's); so is a
        // telex number, which no phone dials.
        for (const QString &pager : std::as_const(pagers))
            out.notes.append(CardFields::notTakenPager(ModuloConv::ControlsAsBlanks(name), pager));
        if (!telex.isEmpty())
            out.notes.append(Txt(TelexNotListedText).arg(ModuloConv::ControlsAsBlanks(name), telex.join(QStringLiteral("; "))));
        if (!named && name.isEmpty() && !anyNumber && anyPhone.isEmpty())
            continue; // nothing of an entry: an empty record, a version line
        if (anyNumber)
            addRecord(out, name, numbers);
        else
            out.rows.append(phonebookCandidate(ModuloConv::ControlsAsBlanks(name), Modulo1::CleanNumberForPhone(anyPhone)));
    }
    out.ok = true;
    return out;
}

} // namespace ImportExport
