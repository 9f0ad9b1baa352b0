#include "files/import_export/netscape_ldif.h"

#include "addressbook/address_book.h"
#include "addressbook/card_fields.h"
#include "addressbook/written_birthdays.h"
#include "core/file_services.h"
#include "core/string_table.h"
#include "files/file_io.h"
#include "files/import_export/import_files.h"
#include "platform/cp1252.h"

#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

#include <algorithm>

namespace ImportExport {

namespace {

// "name: value", or "name:: base64" for a value that is not a safe string.
QByteArray attribute(const QString &name, const QString &value, bool blankAfterColon = true)
{
    if (isSafeLdifValue(value))
        return (name + (blankAfterColon ? QStringLiteral(": ") : QStringLiteral(":")) + value).toLatin1() + Crlf;
    return name.toLatin1() + ":: " + value.toUtf8().toBase64() + Crlf;
}

QByteArray dnLine(const QString &name)
{
    return attribute(QStringLiteral("dn"), QStringLiteral("cn=") + escapeDnValue(name));
}

QByteArray phonebookRecord(const PhoneRecord &r, const ExportRequest &request)
{
    QByteArray out = dnLine(r.name);
    out += attribute(QStringLiteral("cn"), r.name);
    out += attribute(QStringLiteral("givenname"), r.name);
    out += attribute(QStringLiteral("description"), QStringLiteral("Generato da ") + request.appName);
    if (request.home)
        out += attribute(QStringLiteral("homephone"), r.number);
    if (request.mobile)
        out += attribute(QStringLiteral("cellphone"), r.number);
    if (request.work)
        out += attribute(QStringLiteral("telephonenumber"), r.number);
    out += "objectclass: Top\r\nobjectclass: person\r\n\r\n";
    return out;
}

QByteArray contactRecord(const AddressBookEntry &c, bool irmc)
{
    // The first name and the last name, each without the blanks at its
    // ends, joined by a blank only when both are there: a contact with a
    // last name only is named by it, never after a blank. A contact
    // without a name (a company's) is named by its company, as address
    // programs name it: never a blank-only "cn", which reads back as a
    // first name " ".
    QStringList names;
    for (const QString &part : {c.Nome.trimmed(), c.Cognome.trimmed()})
        if (!part.isEmpty())
            names << part;
    QString full = names.join(u' ');
    // The company's units ("Acme;Sales"): the organisation, and its
    // department as the "ou" that Thunderbird writes and reads.
    const QString organisation = c.Ditta.section(u';', 0, 0);
    const QString department = c.Ditta.section(u';', 1).trimmed();
    if (full.isEmpty())
        full = organisation.trimmed();
    QByteArray out = dnLine(full);
    out += attribute(QStringLiteral("cn"), full, false);
    out += attribute(QStringLiteral("mail"), c.Email);
    out += attribute(QStringLiteral("givenname"), c.Nome);
    out += attribute(QStringLiteral("sn"), c.Cognome);
    out += attribute(QStringLiteral("o"), organisation);
    if (!department.isEmpty())
        out += attribute(QStringLiteral("ou"), department);
    out += attribute(QStringLiteral("locality"), c.Citta);
    if (c.VIP)
        out += "description: VIP\r\n";
    out += attribute(QStringLiteral("streetaddress"), c.Via);
    out += attribute(QStringLiteral("postalcode"), c.CAP);
    out += attribute(QStringLiteral("countryname"), c.Stato);
    out += attribute(QStringLiteral("homephone"), c.NumCasa);
    out += attribute(QStringLiteral("cellphone"), c.NumCell);
    out += attribute(QStringLiteral("mobile"), c.NumCell);
    out += attribute(QStringLiteral("telephonenumber"), c.NumLavoro);
    out += attribute(QStringLiteral("facsimiletelephonenumber"), c.NumFax);
    out += attribute(QStringLiteral("homeurl"), c.URL);
    // The birthday as Thunderbird keeps it (its import reads it back):
    // year, month and day, each on its own line; as the contact holds it,
    // whatever its year; one that is no date is named
    // (undatedBirthdaysNotWritten).
    if (const CardFields::WrittenBirthday birthday = CardFields::readHeldBirthday(c.Compleanno);
        birthday.kind == CardFields::WrittenBirthday::Kind::Date) {
        out += attribute(QStringLiteral("birthyear"), birthday.date.mid(0, 4));
        out += attribute(QStringLiteral("birthmonth"), birthday.date.mid(5, 2));
        out += attribute(QStringLiteral("birthday"), birthday.date.mid(8, 2));
    }
    if (irmc) {
        // The home fax under its own kind, never as a pager.
        out += attribute(QStringLiteral("homeFacsimileTelephoneNumber"), c.NumFax2);
        out += attribute(QStringLiteral("mozillaSecondEmail"), c.Email2);
        out += attribute(QStringLiteral("custom1"), c.NomeGruppo);
    }
    out += "objectclass: top\r\nobjectclass: person\r\n\r\n";
    return out;
}

// An attribute line passed over: too long for any field.
QString attributePassedOver(const QString &path, int line, const QString &attribute)
{
    constexpr int LinePassedOverText = 1024;
    return Txt(LinePassedOverText).arg(QFileInfo(path).fileName(), QString::number(line), attribute,
                                       QString::number(ImportFiles::MaxImportLineLength));
}

QString decodeBase64Value(const QByteArray &b64, bool &ok)
{
    const auto result = QByteArray::fromBase64Encoding(b64.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    ok = bool(result);
    if (!ok)
        return QString();
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(*result);
    return utf8.hasError() ? Cp1252::toUnicode(*result) : text;
}

} // namespace

QString LdifLine::type() const
{
    return name.trimmed().toLower();
}

QString LdifLine::baseType() const
{
    return name.section(u';', 0, 0).trimmed().toLower();
}

std::optional<CardFields::NumberKind> ldifNumberKind(const QString &type)
{
    using Kind = CardFields::NumberKind;
    static const QHash<QString, Kind> kinds{
        {QStringLiteral("homephone"), Kind::Home},
        {QStringLiteral("mozillahomephone"), Kind::Home},
        {QStringLiteral("telephonenumber"), Kind::Work},
        {QStringLiteral("cellphone"), Kind::Cell},
        {QStringLiteral("mobile"), Kind::Cell},
        {QStringLiteral("facsimiletelephonenumber"), Kind::Fax},
        {QStringLiteral("otherfacsimiletelephonenumber"), Kind::Fax},
        {QStringLiteral("homefacsimiletelephonenumber"), Kind::HomeFax},
        {QStringLiteral("pager"), Kind::Pager},
        {QStringLiteral("otherphone"), Kind::Voice},
        {QStringLiteral("primaryphone"), Kind::Voice},
        {QStringLiteral("companyphone"), Kind::Voice},
        {QStringLiteral("carphone"), Kind::Voice},
        {QStringLiteral("callbackphone"), Kind::Voice},
        {QStringLiteral("assistantphone"), Kind::Voice},
        {QStringLiteral("radio"), Kind::Voice},
        {QStringLiteral("isdnphonenumber"), Kind::Voice},
        {QStringLiteral("isdnphone"), Kind::Voice},
        {QStringLiteral("internationalisdnnumber"), Kind::Voice},
        {QStringLiteral("tty"), Kind::Voice},
        {QStringLiteral("xmozillaanyphone"), Kind::Voice}};
    const auto at = kinds.constFind(type);
    if (at == kinds.cend())
        return std::nullopt;
    return *at;
}

bool isGroupOfNames(const LdifRecord &record)
{
    return std::any_of(record.cbegin(), record.cend(), [](const LdifLine &l) {
        return l.type() == u"objectclass" && l.value.trimmed().compare(u"groupOfNames", Qt::CaseInsensitive) == 0;
    });
}

bool isSafeLdifValue(const QString &value)
{
    if (value.isEmpty())
        return true;
    const QChar first = value.front();
    if (first == u' ' || first == u':' || first == u'<' || value.back() == u' ')
        return false;
    for (const QChar c : value)
        if (c.unicode() == 0 || c == u'\r' || c == u'\n' || c.unicode() > 0x7F)
            return false;
    return true;
}

QString escapeDnValue(const QString &value)
{
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (QStringLiteral(",+\"\\<>;=").contains(c) || (i == 0 && (c == u'#' || c == u' '))
            || (i == value.size() - 1 && c == u' '))
            out += u'\\';
        out += c;
    }
    return out;
}

QByteArray netscapeLdif(const ExportRequest &request)
{
    QByteArray out;
    if (request.addressBook) {
        for (int index : contactIndexes(request))
            out += contactRecord(AddressBook[index], request.irmc);
        return out;
    }
    for (const PhoneRecord &r : phonebookRecords(request))
        out += phonebookRecord(r, request);
    return out;
}

bool ExportNetscapeLdif(const ExportRequest &request, QString *error)
{
    return WriteExportFile(request.path, netscapeLdif(request), error);
}

LdifFile readLdif(const QString &path)
{
    LdifFile out;
    // The file is bounded; its lines are each looked at below, once unfolded.
    const FileIo::TextFile file = FileIo::readText(path, ImportFiles::MaxImportFileSize);
    if (!file.ok) {
        out.problem = file.problem;
        return out;
    }
    // Unfold: a line that begins with one blank continues the one before.
    struct Physical { QString text; int number; };
    QList<Physical> lines;
    for (int i = 0; i < file.lines.size(); ++i) {
        const QString &l = file.lines[i];
        if (l.startsWith(u' ') && !lines.isEmpty() && !lines.last().text.isEmpty()) {
            lines.last().text += l.mid(1);
            continue;
        }
        lines.append({l, i + 1});
    }
    LdifRecord current;
    bool inRecord = false;
    bool versionOnly = false;  // the record so far is the leading "version" line alone
    bool commentsOnly = false; // the lines since the last empty one are comments
    bool first = true;
    // A change record says what to do to an entry held elsewhere, and is
    // none itself.
    const auto keep = [&out](const LdifRecord &record) {
        const bool change = std::any_of(record.cbegin(), record.cend(), [](const LdifLine &l) {
            return l.type() == u"changetype" && l.value.compare(u"add", Qt::CaseInsensitive) != 0;
        });
        if (!change)
            out.records.append(record);
    };
    for (const Physical &p : lines) {
        if (p.text.isEmpty()) {
            if (!versionOnly && !commentsOnly)
                keep(current);
            if (inRecord)
                first = false;
            current.clear();
            inRecord = false;
            versionOnly = false;
            commentsOnly = false;
            continue;
        }
        if (p.text.startsWith(u'#')) {
            commentsOnly = !inRecord;
            continue;
        }
        inRecord = true;
        commentsOnly = false;
        if (p.text.size() > ImportFiles::MaxImportLineLength) {
            // Too long for any field: passed over and named, the record reads on.
            const qsizetype colon = p.text.indexOf(u':');
            out.notRead << attributePassedOver(path, p.number, CardFields::shortValue(colon > 0 ? p.text.left(colon) : p.text));
            continue;
        }
        const qsizetype colon = p.text.indexOf(u':');
        if (colon < 0)
            continue;  // not an attribute: passed over
        LdifLine l;
        l.name = p.text.left(colon);
        l.line = p.number;
        const QString rest = p.text.mid(colon + 1);
        if (rest.startsWith(u':')) {
            bool ok = false;
            l.value = decodeBase64Value(rest.mid(1).toLatin1(), ok);
            if (!ok) {
                out.problem = ImportFiles::badBase64(path, p.number);
                out.records.clear();
                return out;
            }
        } else if (rest.startsWith(u'<')) {
            l.value.clear();  // outside content is never fetched
        } else {
            l.value = rest.trimmed();
        }
        if (first && current.isEmpty() && l.name.compare(u"version", Qt::CaseInsensitive) == 0) {
            versionOnly = true;
            continue;
        }
        versionOnly = false;
        current.append(l);
    }
    if (inRecord && !versionOnly)
        keep(current);
    out.ok = true;
    return out;
}

} // namespace ImportExport
