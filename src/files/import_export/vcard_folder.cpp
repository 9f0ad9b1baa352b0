#include "files/import_export/vcard_folder.h"

#include "addressbook/address_book.h"
#include "addressbook/vcard_codec.h"
#include "codecs/conversions.h"
#include "core/file_services.h"
#include "platform/cp1252.h"
#include "sms/archive/archive_paths.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <optional>

namespace ImportExport {

namespace {

QByteArray cardLine(const QString &text)
{
    return text.toUtf8() + Crlf;
}

// The file name of `name` within one export: safe characters, and a
// number before ".vcf" when the name was written already.
QString uniqueFileName(const QString &name, QSet<QString> &used)
{
    QString base = name.trimmed();
    Modulo1::SafeFileName(base, true);
    QString file = base + QStringLiteral(".vcf");
    for (int n = 2; used.contains(file); ++n)
        file = base + QStringLiteral(" (%1).vcf").arg(n);
    used.insert(file);
    return file;
}

QString contactFileName(const AddressBookEntry &c)
{
    const QString name = (c.Nome + u' ' + c.Cognome).trimmed();
    if (!name.isEmpty())
        return name;
    if (!c.Ditta.trimmed().isEmpty())
        return c.Ditta;
    return QStringLiteral("contact %1").arg(c.Pos);
}

} // namespace

QByteArray phonebookVCard(const PhoneRecord &record, const ExportRequest &request)
{
    const QString name = oneLine(record.name);
    const QString number = oneLine(record.number);
    QByteArray out = cardLine(QStringLiteral("BEGIN:VCARD"));
    out += cardLine(QStringLiteral("VERSION:2.1"));
    out += cardLine(QStringLiteral("N:") + name + u';');
    out += cardLine(QStringLiteral("FN:") + name);
    out += cardLine(QStringLiteral("NOTE:Importato da ") + request.appName);
    if (request.home)
        out += cardLine(QStringLiteral("TEL;HOME;VOICE:") + number);
    if (request.mobile)
        out += cardLine(QStringLiteral("TEL;CELL;VOICE:") + number);
    if (request.work)
        out += cardLine(QStringLiteral("TEL;WORK;VOICE:") + number);
    out += cardLine(QStringLiteral("END:VCARD"));
    return out;
}

QByteArray contactVCardFile(int index)
{
    if (index < 0 || index >= AddressBook.size())
        return QByteArray(Crlf);
    const QString &hex = AddressBook[index].VCardHex;
    if (!hex.isEmpty())
        return QByteArray::fromHex(hex.toLatin1()) + Crlf;
    return Cp1252::fromUnicode(Modulo1::BuildVCard(qint16(index))) + Crlf;
}

bool ExportVCardFolder(const ExportRequest &request)
{
    const QFileInfo folder(request.path);
    if (request.path.isEmpty())
        return false;
    if (!folder.isDir() && !QDir().mkdir(request.path))
        return false;
    const QDir dir(request.path);
    QSet<QString> used;
    if (request.addressBook) {
        for (int index : contactIndexes(request)) {
            const QString file = uniqueFileName(contactFileName(AddressBook[index]), used);
            if (!Modulo1::WriteFileWhole(dir.filePath(file), contactVCardFile(index)))
                return false;
        }
        return true;
    }
    for (const PhoneRecord &r : phonebookRecords(request)) {
        const QString name = r.name.trimmed().isEmpty() ? r.number : r.name;
        const QString file = uniqueFileName(name, used);
        if (!Modulo1::WriteFileWhole(dir.filePath(file), phonebookVCard(r, request)))
            return false;
    }
    return true;
}

QStringList vCardFilesOf(const QString &folder)
{
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return {};
    QStringList files;
    for (const QString &name : dir.entryList({QStringLiteral("*.vcf")}, QDir::Files | QDir::Hidden, QDir::Name))
        files << dir.filePath(name);
    return files;
}

// --- Normalising a card of another program ---------------------------------

namespace {

struct Property {
    QString name;         // upper case, without group
    QSet<QString> types;  // upper case
    QString value;        // decoded
};

// "=XX" escapes read as bytes; UTF-8 sequences joined, other bytes kept as
// their Windows-1252 characters.
QString quotedPrintable(const QString &value)
{
    return ModuloConv::DecodificaQP(value, 1);
}

QString unescapeText(const QString &value, bool keepSemicolons)
{
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == u'\\' && i + 1 < value.size()) {
            const QChar n = value.at(i + 1);
            if (n == u'n' || n == u'N') {
                out += u' ';
                ++i;
                continue;
            }
            if (n == u',' || n == u'\\' || (n == u';' && !keepSemicolons)) {
                out += n;
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// The parts of a structured value, cut at every ";" that no backslash
// escapes; the escapes of ";" are resolved in the parts.
QStringList components(const QString &value)
{
    QStringList parts{QString()};
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == u'\\' && i + 1 < value.size() && value.at(i + 1) == u';') {
            parts.last() += u';';
            ++i;
        } else if (c == u';') {
            parts.append(QString());
        } else {
            parts.last() += c;
        }
    }
    return parts;
}

std::optional<Property> propertyOf(const QString &line)
{
    // The name part ends at the first ":" outside double quotes.
    qsizetype colon = -1;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line.at(i) == u'"')
            quoted = !quoted;
        else if (line.at(i) == u':' && !quoted) {
            colon = i;
            break;
        }
    }
    if (colon <= 0)
        return std::nullopt;
    const QStringList parts = line.left(colon).split(u';');
    Property p;
    p.name = parts.first().toUpper();
    if (const qsizetype dot = p.name.lastIndexOf(u'.'); dot >= 0)
        p.name = p.name.mid(dot + 1);
    bool qp = false;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString param = parts[i].trimmed();
        const qsizetype eq = param.indexOf(u'=');
        const QString key = eq < 0 ? QString() : param.left(eq).trimmed().toUpper();
        QString val = eq < 0 ? param : param.mid(eq + 1);
        val.remove(u'"');
        if (key == u"ENCODING" || (eq < 0 && val.compare(u"QUOTED-PRINTABLE", Qt::CaseInsensitive) == 0)) {
            qp = val.compare(u"QUOTED-PRINTABLE", Qt::CaseInsensitive) == 0;
        } else if (key == u"CHARSET") {
            // Quoted-printable values are taken as UTF-8, else Windows-1252.
        } else if (key.isEmpty() || key == u"TYPE") {
            for (const QString &t : val.split(u','))
                p.types.insert(t.trimmed().toUpper());
        }
    }
    const QString raw = line.mid(colon + 1);
    p.value = qp ? quotedPrintable(raw) : raw;
    return p;
}

// Joins folded lines and quoted-printable soft line breaks.
QStringList logicalLines(const QString &text)
{
    QString normal = text;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QStringList lines;
    bool softBreak = false;
    for (const QString &l : normal.split(u'\n')) {
        if (!lines.isEmpty() && softBreak) {
            lines.last().chop(1);
            lines.last() += l;
        } else if (!lines.isEmpty() && (l.startsWith(u' ') || l.startsWith(u'\t'))) {
            lines.last() += l.mid(1);
        } else {
            lines.append(l);
        }
        const QString &last = lines.last();
        softBreak = last.endsWith(u'=') && last.left(last.indexOf(u':')).contains(QStringLiteral("QUOTED-PRINTABLE"), Qt::CaseInsensitive);
    }
    return lines;
}

} // namespace

QString normalisedCard(const QString &text)
{
    QStringList out;
    // Per card: the number kinds already given, the untyped numbers, the
    // e-mail addresses, and whether an address, a company and a web
    // address were given.
    QSet<QString> kinds;
    QStringList untyped;
    int emails = 0;
    bool address = false, company = false, web = false;
    const auto flushUntyped = [&] {
        for (const QString &number : untyped)
            for (const char *kind : {"HOME", "CELL", "WORK"})
                if (!kinds.contains(QLatin1String(kind))) {
                    kinds.insert(QLatin1String(kind));
                    out << QStringLiteral("TEL;%1:").arg(QLatin1String(kind)) + number;
                    break;
                }
        untyped.clear();
    };
    for (const QString &line : logicalLines(text)) {
        const std::optional<Property> p = propertyOf(line);
        if (!p)
            continue;
        const QString &v = p->value;
        if (p->name == u"BEGIN") {
            kinds.clear();
            untyped.clear();
            emails = 0;
            address = company = web = false;
            out << QStringLiteral("BEGIN:") + v.trimmed().toUpper();
        } else if (p->name == u"END") {
            flushUntyped();
            out << QStringLiteral("END:") + v.trimmed().toUpper();
        } else if (p->name == u"N") {
            // Family and given name; the parser reads everything after the
            // first ";" as the given name, so the further parts stay out.
            const QStringList parts = components(unescapeText(v, true));
            out << QStringLiteral("N:") + parts.mid(0, 2).join(u';');
        } else if (p->name == u"ADR" && !address) {
            address = true;
            out << (p->types.contains(QStringLiteral("HOME")) ? QStringLiteral("ADR;HOME:") : QStringLiteral("ADR:"))
                    + unescapeText(v, true);
        } else if (p->name == u"ORG" && !company) {
            company = true;
            // Only the organisation's name, not its units.
            out << QStringLiteral("ORG:") + components(unescapeText(v, true)).value(0);
        } else if (p->name == u"TEL") {
            const QString number = unescapeText(v, false).trimmed();
            const QSet<QString> &t = p->types;
            QString kind;
            if (t.contains(QStringLiteral("FAX")))
                kind = t.contains(QStringLiteral("HOME")) ? QStringLiteral("FAX;HOME") : QStringLiteral("FAX");
            else if (t.contains(QStringLiteral("CELL")))
                kind = QStringLiteral("CELL");
            else if (t.contains(QStringLiteral("WORK")))
                kind = QStringLiteral("WORK");
            else if (t.contains(QStringLiteral("HOME")))
                kind = QStringLiteral("HOME");
            if (kind.isEmpty())
                untyped << number;
            else if (!kinds.contains(kind)) {
                kinds.insert(kind);
                out << QStringLiteral("TEL;") + kind + u':' + number;
            }
        } else if (p->name == u"EMAIL" && emails < 2) {
            ++emails;
            out << QStringLiteral("EMAIL;INTERNET:") + unescapeText(v, false).trimmed();
        } else if (p->name == u"URL" && !web) {
            web = true;
            out << QStringLiteral("URL:") + unescapeText(v, false).trimmed();
        } else if (p->name == u"CATEGORIES" && v.trimmed() == u"VIP") {
            out << QStringLiteral("CATEGORIES:VIP");
        } else if (p->name == u"X-ESI-CATEGORIES") {
            out << QStringLiteral("X-ESI-CATEGORIES:") + v;
        }
    }
    flushUntyped();
    return out.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

} // namespace ImportExport
