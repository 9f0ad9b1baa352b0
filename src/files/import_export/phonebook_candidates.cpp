#include "files/import_export/phonebook_candidates.h"

#include "addressbook/card_fields.h"
#include "codecs/content_lines.h"
#include "codecs/conversions.h"
#include "files/csv_records.h"
#include "files/import_export/import_files.h"
#include "files/import_export/netscape_ldif.h"
#include "files/import_export/vcard_folder.h"
#include "phonebook/phone_numbers.h"

#include <QFileInfo>
#include <QStringList>

namespace ImportExport {

void addRecord(PhonebookCandidates &out, const QString &name, const QList<QPair<QString, QString>> &numbersAndTips)
{
    QStringList listed;
    int n = 1;
    for (const auto &[number, tip] : numbersAndTips) {
        if (number.isEmpty() || listed.contains(number))
            continue;
        PhonebookCandidate row;
        row.name = listed.isEmpty() ? name : name + QStringLiteral(" (") + QString::number(n) + u')';
        row.number = number;
        row.tip = tip;
        row.valid = Modulo1::IsValidPhoneNumber(number);
        out.rows.append(row);
        listed.append(number);
        ++n;
    }
}

namespace {

// A record's fields after its first (a separator that ends the record adds
// no empty field after it).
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
        const QStringList values = fieldsAfterFirst(record);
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
            for (const ContentLines::Line &line : card.lines) {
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
        // The record begins at its "cn" line (written in lower case); the
        // lines before it are passed over.
        qsizetype start = -1;
        for (qsizetype i = 0; i < record.size() && start < 0; ++i)
            if (record[i].name == u"cn")
                start = i;
        if (start < 0)
            continue;
        const QString name = record[start].value;
        QList<QPair<QString, QString>> numbers;
        QString anyPhone;
        for (qsizetype i = start + 1; i < record.size(); ++i) {
            const LdifLine &l = record[i];
            if (l.name == u"cellphone" || l.name == u"homephone" || l.name == u"telephonenumber")
                numbers.append({l.value, QString()});
            else if (l.name == u"xmozillaanyphone")
                anyPhone = l.value;
        }
        if (!numbers.isEmpty()) {
            addRecord(out, name, numbers);
        } else {
            PhonebookCandidate row;
            row.name = name;
            row.number = anyPhone;
            row.valid = Modulo1::IsValidPhoneNumber(anyPhone);
            out.rows.append(row);
        }
    }
    out.ok = true;
    return out;
}

} // namespace ImportExport
