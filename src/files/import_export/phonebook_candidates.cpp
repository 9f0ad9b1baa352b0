#include "files/import_export/phonebook_candidates.h"

#include "codecs/conversions.h"
#include "files/import_export/import_files.h"
#include "files/import_export/netscape_ldif.h"
#include "files/import_export/vcard_folder.h"
#include "phonebook/phone_numbers.h"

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

// The fields after the first separator: each runs to the next separator
// or the line's end; splitting stops when no separator follows or when the
// next one is the line's last character. Fields enclosed in double quotes
// lose them.
QStringList fieldsAfterFirst(const QString &line, QChar sep, qsizetype first)
{
    QStringList fields;
    qsizetype start = first + 1;
    while (true) {
        const qsizetype next = line.indexOf(sep, start);
        fields.append(line.mid(start, next < 0 ? -1 : next - start));
        if (next < 0 || next == line.size() - 1)
            break;
        start = next + 1;
    }
    return fields;
}

QString unquoted(const QString &field)
{
    if (field.size() >= 2 && field.startsWith(u'"') && field.endsWith(u'"'))
        return field.mid(1, field.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return field;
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
    QChar sep;
    if (header.contains(u','))
        sep = u',';
    else if (header.contains(u';'))
        sep = u';';
    else
        return out;
    QStringList titles = fieldsAfterFirst(header, sep, header.indexOf(sep));
    for (QString &t : titles)
        t = unquoted(t);
    for (qsizetype i = 1; i < file.lines.size(); ++i) {
        const QString &line = file.lines[i];
        const qsizetype first = line.indexOf(sep);
        if (first < 0)
            return out;
        const QStringList values = fieldsAfterFirst(line, sep, first);
        if (values.size() < titles.size())
            return out;
        QList<QPair<QString, QString>> numbers;
        for (qsizetype c = 0; c < titles.size(); ++c)
            numbers.append({unquoted(values[c]), titles[c]});
        addRecord(out, unquoted(line.left(first)), numbers);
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
        QString name;
        QList<QPair<QString, QString>> numbers;
        QStringList lines;
        for (const QString &l : file.lines) {
            // A folded line continues the one before it.
            if (!lines.isEmpty() && (l.startsWith(u' ') || l.startsWith(u'\t')))
                lines.last() += l.mid(1);
            else
                lines.append(l);
        }
        for (const QString &line : lines) {
            const qsizetype semicolon = line.indexOf(u';');
            const qsizetype cut = semicolon >= 0 ? semicolon : line.indexOf(u':');
            if (cut < 1)
                continue;
            const QString property = line.left(cut).toUpper();
            const qsizetype colon = line.indexOf(u':');
            const QString value = colon < 0 ? QString() : line.mid(colon + 1);
            if (property == u"FN")
                name = value.trimmed();
            else if (property == u"N")
                name = QString(value).replace(u';', u' ').trimmed();
            else if (property == u"TEL")
                numbers.append({value.trimmed(), QString()});
            if (line.startsWith(QStringLiteral("N:")))
                name = line.mid(2).replace(u';', u' ').trimmed();
        }
        addRecord(out, ModuloConv::DecodificaQP(name, 1), numbers);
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
