#include "outlook/contact_cards.h"

#include "codecs/content_lines.h"

namespace ContactCards {

using ContentLines::escapeText;
using ContentLines::fold;

namespace {

QString structured(const QStringList &parts, QChar separator)
{
    QStringList escaped;
    for (const QString &part : parts)
        escaped.append(escapeText(part));
    return escaped.join(separator);
}

void addLine(QString &card, const QString &head, const QString &value)
{
    if (!value.isEmpty())
        card += fold(head + u':' + escapeText(value));
}

QString fullNameOf(const OutlookContact &c)
{
    if (!c.FullName.trimmed().isEmpty())
        return c.FullName;
    const QString names = (c.FirstName + u' ' + c.LastName).trimmed();
    if (!names.isEmpty())
        return names;
    if (!c.CompanyName.trimmed().isEmpty())
        return c.CompanyName.trimmed();
    for (const QString &n : {c.MobileTelephoneNumber, c.HomeTelephoneNumber, c.BusinessTelephoneNumber,
                             c.BusinessFaxNumber, c.HomeFaxNumber, c.Email1Address})
        if (!n.trimmed().isEmpty())
            return n.trimmed();
    return QStringLiteral("-");
}

} // namespace

QString cardOf(const OutlookContact &c, const QString &uid)
{
    QString card = QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\n");
    card += fold(QStringLiteral("UID:") + uid);
    card += fold(QStringLiteral("FN:") + escapeText(fullNameOf(c)));
    card += fold(QStringLiteral("N:") + structured({c.LastName, c.FirstName, QString(), QString(), QString()}, u';'));
    if (!c.CompanyName.isEmpty())
        card += fold(QStringLiteral("ORG:") + escapeText(c.CompanyName));
    if (!(c.BusinessAddressStreet + c.BusinessAddressCity + c.BusinessAddressPostalCode + c.BusinessAddressCountry)
             .isEmpty())
        card += fold(QStringLiteral("ADR;TYPE=WORK:")
                     + structured({QString(), QString(), c.BusinessAddressStreet, c.BusinessAddressCity, QString(),
                                   c.BusinessAddressPostalCode, c.BusinessAddressCountry},
                                  u';'));
    addLine(card, QStringLiteral("TEL;TYPE=HOME,VOICE"), c.HomeTelephoneNumber);
    addLine(card, QStringLiteral("TEL;TYPE=WORK,VOICE"), c.BusinessTelephoneNumber);
    addLine(card, QStringLiteral("TEL;TYPE=CELL,VOICE"), c.MobileTelephoneNumber);
    addLine(card, QStringLiteral("TEL;TYPE=WORK,FAX"), c.BusinessFaxNumber);
    addLine(card, QStringLiteral("TEL;TYPE=HOME,FAX"), c.HomeFaxNumber);
    addLine(card, QStringLiteral("EMAIL;TYPE=INTERNET,PREF"), c.Email1Address);
    addLine(card, QStringLiteral("EMAIL;TYPE=INTERNET"), c.Email2Address);
    addLine(card, QStringLiteral("URL"), c.WebPage);
    addLine(card, QStringLiteral("CATEGORIES"), c.User1);
    card += QStringLiteral("END:VCARD\r\n");
    return card;
}

std::optional<OutlookContact> contactOf(const QString &text, QString *error)
{
    const QList<ContentLines::Line> all = ContentLines::parseAll(text);
    // The lines of the first card.
    QList<ContentLines::Line> lines;
    bool inside = false, ended = false;
    for (const ContentLines::Line &line : all) {
        if (line.name == u"BEGIN" && line.value.trimmed().compare(u"VCARD", Qt::CaseInsensitive) == 0) {
            inside = true;
            continue;
        }
        if (inside && line.name == u"END" && line.value.trimmed().compare(u"VCARD", Qt::CaseInsensitive) == 0) {
            ended = true;
            break;
        }
        if (inside)
            lines.append(line);
    }
    if (!ended) {
        if (error)
            *error = inside ? QStringLiteral("the card has no end") : QStringLiteral("no vCard in the file");
        return std::nullopt;
    }

    OutlookContact c;
    bool haveN = false;
    const ContentLines::Line *plainAddress = nullptr;
    const ContentLines::Line *workAddress = nullptr;
    QStringList prefEmails, emails;
    QList<const ContentLines::Line *> untypedPhones;
    for (const ContentLines::Line &line : lines) {
        const QString value = ContentLines::textOf(line);
        if (line.name == u"N" && !haveN) {
            const QStringList parts = ContentLines::partsOf(line);
            c.LastName = parts.value(0);
            c.FirstName = parts.value(1);
            haveN = true;
        } else if (line.name == u"FN" && c.FullName.isEmpty()) {
            c.FullName = value;
        } else if (line.name == u"ORG" && c.CompanyName.isEmpty()) {
            // The organisation and its units as one text.
            c.CompanyName = ContentLines::joinedParts(line);
        } else if (line.name == u"ADR") {
            if (line.hasType(QStringLiteral("WORK")) && !workAddress)
                workAddress = &line;
            else if (line.types().isEmpty() && !plainAddress)
                plainAddress = &line;
        } else if (line.name == u"TEL") {
            QStringList types = line.types();
            // vCard 4.0 may carry the types as a quoted list with blanks.
            for (QString &t : types)
                t = t.trimmed();
            const bool fax = types.contains(u"FAX"), home = types.contains(u"HOME"),
                       work = types.contains(u"WORK"), cell = types.contains(u"CELL");
            QString *target = nullptr;
            if (cell && c.MobileTelephoneNumber.isEmpty())
                target = &c.MobileTelephoneNumber;
            else if (fax && home && c.HomeFaxNumber.isEmpty())
                target = &c.HomeFaxNumber;
            else if (fax && !home && c.BusinessFaxNumber.isEmpty())
                target = &c.BusinessFaxNumber;
            else if (!fax && home && c.HomeTelephoneNumber.isEmpty())
                target = &c.HomeTelephoneNumber;
            else if (!fax && work && c.BusinessTelephoneNumber.isEmpty())
                target = &c.BusinessTelephoneNumber;
            else if (!fax && !home && !work && !cell)
                untypedPhones.append(&line);
            if (target)
                *target = ContentLines::telNumber(value);
        } else if (line.name == u"EMAIL") {
            (line.hasType(QStringLiteral("PREF")) || !line.param(QStringLiteral("PREF")).isEmpty() ? prefEmails : emails)
                .append(value);
        } else if (line.name == u"URL" && c.WebPage.isEmpty()) {
            c.WebPage = value;
        } else if (line.name == u"CATEGORIES" && c.User1.isEmpty()) {
            c.User1 = ContentLines::partsOf(line, u',').value(0).trimmed();
        }
    }
    for (const ContentLines::Line *line : untypedPhones) {
        if (!c.HomeTelephoneNumber.isEmpty())
            break;
        c.HomeTelephoneNumber = ContentLines::telNumber(ContentLines::textOf(*line));
    }
    if (const ContentLines::Line *adr = workAddress ? workAddress : plainAddress) {
        const QStringList parts = ContentLines::partsOf(*adr);
        c.BusinessAddressStreet = parts.value(2);
        c.BusinessAddressCity = parts.value(3);
        c.BusinessAddressPostalCode = parts.value(5);
        c.BusinessAddressCountry = parts.value(6);
    }
    const QStringList ordered = prefEmails + emails;
    c.Email1Address = ordered.value(0);
    c.Email2Address = ordered.value(1);
    if (!haveN && c.FirstName.isEmpty() && c.LastName.isEmpty())
        c.LastName = c.FullName;
    return c;
}

} // namespace ContactCards
