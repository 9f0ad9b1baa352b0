#include "files/import_export/phonebook_candidates.h"

#include "addressbook/card_fields.h"
#include "codecs/content_lines.h"
#include "codecs/control_blanks.h"
#include "codecs/conversions.h"
#include "files/csv_records.h"
#include "files/import_export/import_files.h"
#include "files/import_export/netscape_ldif.h"
#include "files/import_export/vcard_folder.h"
#include "phonebook/phone_numbers.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace ImportExport {

namespace {

PhonebookCandidate phonebookCandidate(const QString &name, const QString &number, const QString &tip = QString())
{
    PhonebookCandidate row;
    row.name = name;
    row.number = number;
    row.tip = tip;
    row.valid = Modulo1::IsValidPhoneNumber(number);
    return row;
}

} // namespace

void addRecord(PhonebookCandidates &out, const QString &recordName, const QList<QPair<QString, QString>> &numbersAndTips)
{
    const QString name = ModuloConv::ControlsAsBlanks(recordName);
    QStringList listed;
    int n = 1;
    for (const auto &[number, tip] : numbersAndTips) {
        if (number.isEmpty() || listed.contains(number))
            continue;
        out.rows.append(phonebookCandidate(listed.isEmpty() ? name : name + QStringLiteral(" (") + QString::number(n) + u')',
                                  number, tip));
        listed.append(number);
        ++n;
    }
}

namespace {

// The column titles after the first (a separator that ends the header adds
// no column after it).
QStringList fieldsAfterFirst(const QStringList &record)
{
    QStringList fields = record.mid(1);
    if (fields.size() > 1 && fields.last().isEmpty())
        fields.removeLast();
    return fields;
}

} // namespace

PhonebookCandidates readPhonebookCsv(const QString &path)
{
    PhonebookCandidates out;
    const ImportFiles::TextFile file = ImportFiles::read(path);
    if (!file.ok) {
        out.problem = file.problem;
        return out;
    }
    if (file.lines.isEmpty())
        return out;
    const QString &header = file.lines.first();
    QString sep;
    if (header.contains(u','))
        sep = QStringLiteral(",");
    else if (header.contains(u';'))
        sep = QStringLiteral(";");
    else
        return out;
    Csv::Reader reader(file.text);
    const QStringList titles = fieldsAfterFirst(reader.next(sep));
    while (!reader.atEnd()) {
        const QStringList record = reader.next(sep);
        if (record.size() < 2)
            return out;
        // Every field of a row is its own, an empty one at its end too
        // ("Anna,333,,": RFC 4180).
        const QStringList values = record.mid(1);
        if (values.size() < titles.size())
            return out;
        QList<QPair<QString, QString>> numbers;
        for (qsizetype c = 0; c < titles.size(); ++c)
            numbers.append({values[c], titles[c]});
        addRecord(out, record.first(), numbers);
    }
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
    for (const QString &path : vCardFilesOf(folder)) {
        const ImportFiles::TextFile file = ImportFiles::read(path, ImportFiles::MaxVCardFileSize);
        if (!file.ok) {
            out.problem = file.problem;
            return out;
        }
        // One record per card. The lines as every vCard is read: folded
        // lines and soft line breaks joined, values decoded by their
        // encoding and character set; the values then unescaped by the
        // card's own version (in a 3.0 card "D'Amico\\, Jr." is "D'Amico,
        // Jr."; in a 2.1 card "c:\\dir" stays so). The last name line of
        // the card wins; a name that was no quoted-printable value is still
        // read with its "=XX" escapes decoded, as the phones' own cards carry
        // them. A tel: URI gives its number.
        const QList<ContentLines::Object> cards =
            ContentLines::objectsOf(ContentLines::parseAll(file.text), QStringLiteral("VCARD"));
        for (const ContentLines::Object &card : cards) {
            QString name;
            QList<QPair<QString, QString>> numbers;
            QStringList undecoded;
            bool group = false;
            for (const ContentLines::Line &line : card.lines) {
                group = group || CardFields::isGroupKind(line.name, line.value);
                if (line.name == u"FN") {
                    name = oneLine(ContentLines::textOf(line)).trimmed();
                } else if (line.name == u"N") {
                    name = oneLine(ContentLines::partsOf(line).join(u' ')).trimmed();
                } else if (line.name == u"TEL") {
                    numbers.append({ContentLines::telNumber(oneLine(ContentLines::textOf(line)).trimmed()).trimmed(), QString()});
                } else {
                    continue;
                }
                if (!line.undecoded.isEmpty() && !undecoded.contains(line.undecoded))
                    undecoded.append(line.undecoded);
            }
            name = ModuloConv::DecodificaQP(name, 1);
            // A group of contacts is no entry.
            if (group) {
                out.notes.append(CardFields::groupPassedOver(name.isEmpty() ? QFileInfo(path).fileName() : name));
                continue;
            }
            for (const QString &charset : std::as_const(undecoded))
                out.notes.append(CardFields::undecodedValue(name.isEmpty() ? QFileInfo(path).fileName() : name, charset));
            addRecord(out, name, numbers);
        }
    }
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
        // alphabetical order, "cellphone" before "cn").
        QString commonName, given, surname, anyPhone;
        bool named = false;
        QList<QPair<QString, QString>> numbers;
        for (const LdifLine &l : record) {
            const QString a = l.type();
            if (a == u"cn" && !named) {
                commonName = l.value;
                named = true;
            } else if (a == u"givenname") {
                given = l.value;
            } else if (a == u"sn") {
                surname = l.value;
            } else if (a == u"cellphone" || a == u"mobile" || a == u"homephone" || a == u"telephonenumber") {
                numbers.append({l.value, QString()});
            } else if (a == u"xmozillaanyphone") {
                anyPhone = l.value;
            }
        }
        const QString name = named ? commonName : QStringList{given, surname}.join(u' ').trimmed();
        const bool anyNumber = std::any_of(numbers.cbegin(), numbers.cend(), [](const auto &n) { return !n.first.isEmpty(); });
        if (!named && name.isEmpty() && !anyNumber && anyPhone.isEmpty())
            continue; // nothing of an entry: an empty record, a version line
        if (anyNumber)
            addRecord(out, name, numbers);
        else
            out.rows.append(phonebookCandidate(ModuloConv::ControlsAsBlanks(name), anyPhone));
    }
    out.ok = true;
    return out;
}

} // namespace ImportExport
