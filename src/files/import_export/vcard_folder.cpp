#include "files/import_export/vcard_folder.h"

#include "addressbook/address_book.h"
#include "addressbook/caller_groups.h"
#include "addressbook/card_fields.h"
#include "addressbook/vcard_codec.h"
#include "addressbook/written_birthdays.h"
#include "codecs/content_lines.h"
#include "codecs/conversions.h"
#include "core/file_name_bounds.h"
#include "core/file_services.h"
#include "core/model_tables.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <optional>

namespace ImportExport {

namespace {

// The kinds of card a UID names (withUid).
const QString PhonebookUidKind = QStringLiteral("phonebook");
const QString ContactUidKind = QStringLiteral("contact");

QByteArray cardLine(const QString &text)
{
    return ContentLines::line(text).toUtf8();
}

// A name as a file name: every character the system takes kept ("Sarah
// O'Connor", "AT&T: Kundendienst"), only "/" and control characters (NUL
// included), which no file name should hold, as "#".
QString fileNameOf(const QString &name)
{
    QString base = name.trimmed();
    for (QChar &c : base)
        if (c == u'/' || c.category() == QChar::Other_Control)
            c = u'#';
    return base;
}

// The file name of `name` within one export: as fileNameOf, a number
// before ".vcf" when the name was written already, and no longer than the
// system takes with both (VCardFileNameOctets). With ".vcf" after it, no
// name is "." or "..".
QString uniqueFileName(const QString &name, QSet<QString> &used)
{
    const QString base = fileNameOf(name);
    for (int n = 1;; ++n) {
        const QString end = (n == 1 ? QString() : QStringLiteral(" (%1)").arg(n)) + QStringLiteral(".vcf");
        const QString file =
            Modulo1::Utf8Prefix(base, VCardFileNameOctets - int(end.toUtf8().size())).trimmed() + end;
        if (!used.contains(file)) {
            used.insert(file);
            return file;
        }
    }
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
    // The whole name is the family name; a vCard 2.1 escapes only a ";" in it.
    out += cardLine(QStringLiteral("N:") + ContentLines::escapePart(name, ContentLines::Escapes::Separator) + u';');
    // A peer lists a card by its FN: an entry without a name by its number.
    out += cardLine(QStringLiteral("FN:") + (name.trimmed().isEmpty() ? number.trimmed() : name));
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

QByteArray withUid(const QByteArray &card, const QString &kind, const QString &identity)
{
    static const QRegularExpression uidLine(QStringLiteral("(^|\n)UID[;:]"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (QString::fromLatin1(card).contains(uidLine))
        return card;
    static const QRegularExpression endLine(QStringLiteral("(^|\n)END:VCARD"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch end = endLine.match(QString::fromLatin1(card));
    if (!end.hasMatch())
        return card;
    const QByteArray uid = "UID:marentix-" + kind.toUtf8() + '-'
                           + QCryptographicHash::hash(identity.toUtf8(), QCryptographicHash::Md5).toHex() + "\r\n";
    QByteArray out = card;
    out.insert(end.capturedStart() + end.capturedLength(1), uid);
    return out;
}

namespace {

// A text as one part of a structured value of a vCard 3.0 (N, ADR, ORG):
// "\\", "\,", "\;" and a line break "\n" escaped.
QString part30(const QString &text)
{
    return ContentLines::escapeText(text);
}

// The units of a company as the contact keeps them ("Acme;Sales"), each a
// unit of ORG: the organisation first, its department after it.
QString organisationValue(const QString &company)
{
    QStringList units = company.split(u';');
    for (QString &unit : units)
        unit = part30(ContentLines::oneLine(unit).trimmed());
    while (units.size() > 1 && units.last().isEmpty())
        units.removeLast();
    return units.join(u';');
}

// The name a desktop program lists the contact by: given and family name,
// else the company, else its first number or e-mail address.
QString fullNameOf(const AddressBookEntry &c)
{
    const QString names = ContentLines::oneLine(c.Nome.trimmed() + u' ' + c.Cognome.trimmed()).trimmed();
    if (!names.isEmpty())
        return names;
    const QString company = ContentLines::oneLine(c.Ditta).section(u';', 0, 0).trimmed();
    if (!company.isEmpty())
        return company;
    for (const QString &other : {c.NumCell, c.NumCasa, c.NumLavoro, c.NumFax, c.NumFax2, c.Email, c.Email2})
        if (!other.trimmed().isEmpty())
            return ContentLines::oneLine(other).trimmed();
    return QStringLiteral("-");
}

} // namespace

QByteArray contactVCard(const AddressBookEntry &contact, bool irmc, const QString &groupName)
{
    // No value holds a control character, which would make the file no
    // text for any reader (a NUL in a name): each is a blank, the line
    // breaks the street keeps aside.
    const auto clean = [](const QString &value) {
        QString v = value;
        for (QChar &ch : v)
            if (ch.category() == QChar::Other_Control && ch != u'\r' && ch != u'\n')
                ch = u' ';
        return v;
    };
    AddressBookEntry c = contact;
    for (QString *field : {&c.Nome, &c.Cognome, &c.Ditta, &c.Via, &c.Citta, &c.CAP, &c.Stato, &c.NumCasa, &c.NumLavoro,
                           &c.NumCell, &c.NumFax, &c.NumFax2, &c.Email, &c.Email2, &c.URL})
        *field = clean(*field);
    QString card = QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\n");
    const auto add = [&card](const QString &head, const QString &value) {
        if (!value.trimmed().isEmpty())
            card += ContentLines::fold(head + u':' + value);
    };
    // A number, an e-mail or a web address as it stands, on one line.
    const auto addValue = [&add](const QString &head, const QString &value) {
        add(head, ContentLines::oneLine(value).trimmed());
    };
    card += ContentLines::fold(QStringLiteral("FN:") + part30(fullNameOf(c)));
    card += ContentLines::fold(QStringLiteral("N:") + part30(ContentLines::oneLine(c.Cognome)) + u';'
                               + part30(ContentLines::oneLine(c.Nome)) + QStringLiteral(";;;"));
    add(QStringLiteral("ORG"), organisationValue(c.Ditta));
    // The street keeps its line breaks; the other parts are one line each.
    if (!(c.Via + c.Citta + c.CAP + c.Stato).trimmed().isEmpty())
        card += ContentLines::fold(QStringLiteral("ADR:;;") + part30(c.Via) + u';' + part30(ContentLines::oneLine(c.Citta))
                                   + u';' + u';' + part30(ContentLines::oneLine(c.CAP)) + u';'
                                   + part30(ContentLines::oneLine(c.Stato)));
    addValue(QStringLiteral("TEL;TYPE=HOME,VOICE"), c.NumCasa);
    addValue(QStringLiteral("TEL;TYPE=WORK,VOICE"), c.NumLavoro);
    addValue(QStringLiteral("TEL;TYPE=CELL,VOICE"), c.NumCell);
    addValue(QStringLiteral("TEL;TYPE=WORK,FAX"), c.NumFax);
    addValue(QStringLiteral("TEL;TYPE=HOME,FAX"), c.NumFax2);
    // E-mail and web addresses escaped as 3.0 text: a "," in a web address
    // is no list of two for a reader (vobject).
    const auto addText = [&add](const QString &head, const QString &value) {
        add(head, part30(ContentLines::oneLine(value).trimmed()));
    };
    addText(QStringLiteral("EMAIL;TYPE=INTERNET,PREF"), c.Email);
    // The second address is the home one, as the phones' cards have it.
    addText(QStringLiteral("EMAIL;TYPE=INTERNET,HOME"), c.Email2);
    addText(QStringLiteral("URL"), c.URL);
    // The birthday as the contact holds it, whatever its year; one that is
    // no date is named (undatedBirthdaysNotWritten).
    if (const CardFields::WrittenBirthday birthday = CardFields::readHeldBirthday(c.Compleanno);
        birthday.kind == CardFields::WrittenBirthday::Kind::Date)
        card += ContentLines::fold(QStringLiteral("BDAY:") + birthday.date);
    // The caller group (the IrMC models) and the VIP mark as categories;
    // the group also as the phones' own property, which the import reads.
    QStringList categories;
    const QString group = ContentLines::oneLine(clean(groupName)).trimmed();
    if (irmc && !group.isEmpty())
        categories << part30(group);
    if (c.VIP)
        categories << QStringLiteral("VIP");
    add(QStringLiteral("CATEGORIES"), categories.join(u','));
    if (irmc)
        add(QStringLiteral("X-ESI-CATEGORIES"), part30(group));
    card += QStringLiteral("END:VCARD\r\n");
    return card.toUtf8();
}

QByteArray contactVCardFile(int index)
{
    if (index < 0 || index >= AddressBook.size())
        return QByteArray(Crlf);
    const AddressBookEntry &c = AddressBook[index];
    const bool irmc = Modulo1::UsesIrMC();
    // A contact in no group (group 0) has no category: the name the lists
    // give "no group" is no group's.
    QString group;
    if (irmc && c.Gruppo != 0)
        group = c.Gruppo < CallerGroups.size() ? CallerGroups[c.Gruppo].Nome : c.NomeGruppo;
    return contactVCard(c, irmc, group);
}

namespace {

// One file of the export: its name, its card, and whom it holds (for the
// user, when it cannot be written).
struct CardFile {
    QString name;
    QByteArray card;
    QString holder;
};

QList<CardFile> cardFilesOf(const ExportRequest &request)
{
    QList<CardFile> files;
    QSet<QString> used;
    if (request.addressBook) {
        for (int index : contactIndexes(request)) {
            const QString file = uniqueFileName(contactFileName(AddressBook[index]), used);
            const QString holder = Modulo1::DisplayNameOf(AddressBook[index]);
            files.append({file, withUid(contactVCardFile(index), ContactUidKind, file), holder.isEmpty() ? file : holder});
        }
        return files;
    }
    for (const PhoneRecord &r : phonebookRecords(request)) {
        const QString name = r.name.trimmed().isEmpty() ? r.number : r.name;
        const QString file = uniqueFileName(name, used);
        files.append({file, withUid(phonebookVCard(r, request), PhonebookUidKind, file + u'\n' + r.number),
                      oneLine(name)});
    }
    return files;
}

} // namespace

bool isVCardFilePath(const QString &path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && !info.isDir() && !path.endsWith(u'/')
        && info.suffix().compare(u"vcf", Qt::CaseInsensitive) == 0;
}

bool ExportVCardFolder(const ExportRequest &request, QStringList *unwritten)
{
    if (unwritten)
        unwritten->clear();
    if (request.path.isEmpty())
        return false;
    const QList<CardFile> files = cardFilesOf(request);
    if (isVCardFilePath(request.path)) {
        QByteArray all;
        for (const CardFile &f : files)
            all += f.card;
        return WriteExportFile(request.path, all);
    }
    if (!QFileInfo(request.path).isDir() && !QDir().mkdir(request.path))
        return false;
    // A file that cannot be written is named, and the others still go.
    const QDir dir(request.path);
    bool all = true;
    for (const CardFile &f : files) {
        QString why;
        if (Modulo1::WriteFileWhole(dir.filePath(f.name), f.card, Modulo1::FileAccess::Usual, &why))
            continue;
        all = false;
        if (unwritten)
            *unwritten << f.holder + QStringLiteral(" (") + why + u')';
    }
    return all;
}

QStringList vCardFilesOf(const QString &folder)
{
    if (QFileInfo(folder).isFile())
        return {folder};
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

// A TEXT value on one line, unescaped by its card's version.
QString dialectValue(const ContentLines::Line &line)
{
    return oneLine(ContentLines::textOf(line));
}

// A text as one part of a structured value of the dialect, escaped as a
// vCard 3.0 escapes it ("\\", "\,", "\;", a line break "\n"), which the
// parser reads by the VERSION the dialect's card declares: a street of two
// lines stays so (the names and the company the parser puts on one line).
QString dialectPart(const QString &text)
{
    return ContentLines::escapePart(text, ContentLines::Escapes::Full);
}

// The parts of a structured value, unescaped by the card's version, each
// as a part of the dialect.
QStringList dialectParts(const ContentLines::Line &line)
{
    QStringList parts = ContentLines::partsOf(line);
    for (QString &part : parts)
        part = dialectPart(part);
    return parts;
}

// The TEL name of the dialect for a number of `kind`, with the kind of its
// own the card names as an X- type ("TEL;X-Google Voice:"), which the
// parser tells where the number goes.
QString dialectTelName(CardFields::NumberKind kind, QString label)
{
    QString name = QStringLiteral("TEL");
    switch (kind) {
    case CardFields::NumberKind::Home: name += QStringLiteral(";HOME"); break;
    case CardFields::NumberKind::Work: name += QStringLiteral(";WORK"); break;
    case CardFields::NumberKind::Cell: name += QStringLiteral(";CELL"); break;
    case CardFields::NumberKind::Fax: name += QStringLiteral(";FAX"); break;
    case CardFields::NumberKind::HomeFax: name += QStringLiteral(";FAX;HOME"); break;
    case CardFields::NumberKind::Pager: name += QStringLiteral(";PAGER"); break;
    case CardFields::NumberKind::Voice: break;
    }
    // Nothing of the label may end the type or the name.
    for (const QChar c : {u';', u':', u'=', u',', u'"'})
        label.replace(c, u' ');
    label = ContentLines::oneLine(label).trimmed();
    if (!label.isEmpty())
        name += QStringLiteral(";X-") + label;
    return name + u':';
}

} // namespace

// One card of another program in the dialect (see vcard_folder.h).
ForeignCard normalisedCard(const ContentLines::Object &object)
{
    ForeignCard card;
    card.ended = object.ended;
    QStringList out;
    bool company = false, web = false, birthday = false;
    const QHash<QString, QString> labels = CardFields::groupLabels(object.lines);
    CardFields::UnplacedFields unplaced;
    // Inside the card itself the depth is 1 (from its BEGIN line on).
    int depth = object.lines.isEmpty() || object.lines.first().name != u"BEGIN" ? 1 : 0;
    for (const ContentLines::Line &line : object.lines) {
        // The lines of a card nested in it (a 2.1 AGENT) are not its own.
        const int level = line.name == u"BEGIN" ? ++depth : depth;
        if (line.name == u"END")
            --depth;
        if (level != 1)
            continue;
        const QString &v = line.value;
        bool taken = true;
        if (unplaced.take(line)) {
            // named (below), no field takes it
        } else if (line.name == u"BEGIN") {
            out << QStringLiteral("BEGIN:") + v.trimmed().toUpper();
        } else if (line.name == u"END") {
            out << QStringLiteral("END:") + v.trimmed().toUpper();
        } else if (line.name == u"N") {
            // Family and given name; the parser reads everything after the
            // first ";" as the given name, so the further parts stay out.
            const QStringList parts = dialectParts(line);
            out << QStringLiteral("N:") + parts.mid(0, 2).join(u';');
        } else if (line.name == u"FN") {
            out << QStringLiteral("FN:") + dialectPart(ContentLines::textOf(line));
        } else if (line.name == u"ADR") {
            out << QStringLiteral("ADR:") + dialectParts(line).join(u';');
        } else if (line.name == u"ORG" && !company) {
            company = true;
            // The company is one text: the organisation and its units
            // ("Acme;Sales").
            out << QStringLiteral("ORG:") + dialectPart(ContentLines::joinedParts(line));
        } else if (line.name == u"TEL") {
            // A tel: URI stays whole: the import cleans it for the phone,
            // reading its context and its extension.
            const QString number = dialectValue(line).trimmed();
            out << dialectTelName(CardFields::telKindOf(line, labels), CardFields::numberLabelOf(line, labels)) + number;
        } else if (line.name == u"EMAIL") {
            out << QStringLiteral("EMAIL;INTERNET:") + dialectValue(line).trimmed();
        } else if (line.name == u"URL" && !web) {
            web = true;
            out << QStringLiteral("URL:") + dialectValue(line).trimmed();
        } else if (line.name == u"CATEGORIES") {
            // A comma list ("Family,VIP"): VIP is kept, every other category named.
            if (CardFields::namesVip(v))
                out << QStringLiteral("CATEGORIES:VIP");
            unplaced.nameUnkept(line, labels);
        } else if (line.name == u"BDAY" && !birthday) {
            birthday = true;
            // As the contact keeps it, "yyyy-mm-dd"; a date without its year
            // (vCard 4.0 "--0115", Apple's stand-in year) is told.
            const QString date = CardFields::birthdayOf(v, line.param(QStringLiteral("X-APPLE-OMIT-YEAR")));
            if (!date.isEmpty())
                out << QStringLiteral("BDAY:") + date;
            else if (!v.trimmed().isEmpty())
                card.yearlessBirthday = oneLine(v.trimmed());
        } else if (CardFields::isGroupKind(line.name, v)) {
            card.group = true;
        } else if (line.name == u"X-ESI-CATEGORIES") {
            out << QStringLiteral("X-ESI-CATEGORIES:") + dialectPart(ContentLines::textOf(line));
        } else {
            // Every other property with a value is named: no field keeps it.
            unplaced.nameUnkept(line, labels);
            taken = false;
        }
        if (taken && !line.undecoded.isEmpty() && !card.undecoded.contains(line.undecoded))
            card.undecoded.append(line.undecoded);
    }
    // The escapes the dialect's values carry, declared after BEGIN.
    out.insert(!out.isEmpty() && out.constFirst().startsWith(u"BEGIN:") ? 1 : 0, QStringLiteral("VERSION:3.0"));
    card.card = out.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    card.unplaced = unplaced.names();
    return card;
}

} // namespace ImportExport
