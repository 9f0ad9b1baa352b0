#include "files/import_export/contact_csv_columns.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace ImportExport {

namespace {

using CsvKind = CardFields::NumberKind;

struct KnownCsvTitle {
    const char *title;  // lower case, UTF-8
    CsvRole role;
    CsvKind kind = CsvKind::Voice;
    bool own = false;   // a title of the program's own "Outlook Express (CSV)" export
};

// The titles of Outlook's, Google's and Thunderbird's exports, and of the
// program's own, that either import reads; every other title is read by
// neither.
constexpr KnownCsvTitle KnownCsvTitles[] = {
    // The program's own export, both forms (fixed Italian titles).
    {"nome completo", CsvRole::FullName, CsvKind::Voice, true},
    {"nome", CsvRole::GivenName, CsvKind::Voice, true},
    {"cognome", CsvRole::FamilyName, CsvKind::Voice, true},
    {"cellulare", CsvRole::Phone, CsvKind::Cell, true},
    {"telefono (ab.)", CsvRole::Phone, CsvKind::Home, true},
    {"telefono (uff.)", CsvRole::Phone, CsvKind::Work, true},
    {"fax (uff.):", CsvRole::Phone, CsvKind::Fax, true},
    {"indirizzo di posta elettronica", CsvRole::Email, CsvKind::Voice, true},
    {"via (ab.)", CsvRole::Street, CsvKind::Voice, true},
    {"citt\xc3\xa0 (ab.)", CsvRole::City, CsvKind::Voice, true},
    {"cap (ab.)", CsvRole::PostCode, CsvKind::Voice, true},
    {"paese (ab.)", CsvRole::Country, CsvKind::Voice, true},
    {"societ\xc3\xa0", CsvRole::Company, CsvKind::Voice, true},
    {"pagina web professionale", CsvRole::Web, CsvKind::Voice, true},
    // Names.
    {"name", CsvRole::FullName},
    {"display name", CsvRole::FullName},
    {"first name", CsvRole::GivenName},
    {"given name", CsvRole::GivenName},
    {"middle name", CsvRole::MiddleName},
    {"additional name", CsvRole::MiddleName},
    {"last name", CsvRole::FamilyName},
    {"family name", CsvRole::FamilyName},
    {"company", CsvRole::Company},
    {"organization", CsvRole::Company},
    {"organization name", CsvRole::Company},
    {"organization 1 - name", CsvRole::Company},
    // Outlook's numbers.
    {"home phone", CsvRole::Phone, CsvKind::Home},
    {"home phone 2", CsvRole::Phone, CsvKind::Home},
    {"business phone", CsvRole::Phone, CsvKind::Work},
    {"business phone 2", CsvRole::Phone, CsvKind::Work},
    {"company main phone", CsvRole::Phone, CsvKind::Work},
    {"mobile phone", CsvRole::Phone, CsvKind::Cell},
    {"primary phone", CsvRole::Phone},
    {"other phone", CsvRole::Phone},
    {"car phone", CsvRole::Phone},
    {"radio phone", CsvRole::Phone},
    {"callback", CsvRole::Phone},
    {"isdn", CsvRole::Phone},
    {"assistant's phone", CsvRole::Phone},
    {"tty/tdd phone", CsvRole::Phone},
    {"business fax", CsvRole::Phone, CsvKind::Fax},
    {"other fax", CsvRole::Phone, CsvKind::Fax},
    {"home fax", CsvRole::Phone, CsvKind::HomeFax},
    {"pager", CsvRole::Phone, CsvKind::Pager},
    // Thunderbird's numbers.
    {"work phone", CsvRole::Phone, CsvKind::Work},
    {"mobile number", CsvRole::Phone, CsvKind::Cell},
    {"fax number", CsvRole::Phone, CsvKind::Fax},
    {"pager number", CsvRole::Phone, CsvKind::Pager},
    // E-mail addresses.
    {"e-mail address", CsvRole::Email},
    {"e-mail 2 address", CsvRole::Email},
    {"e-mail 3 address", CsvRole::Email},
    {"primary email", CsvRole::Email},
    {"secondary email", CsvRole::Email},
    // Addresses: Outlook's (its "Home Address" is the whole address on
    // several lines, read by neither), Thunderbird's.
    {"home street", CsvRole::Street},
    {"business street", CsvRole::Street},
    {"other street", CsvRole::Street},
    {"home city", CsvRole::City},
    {"business city", CsvRole::City},
    {"other city", CsvRole::City},
    {"work city", CsvRole::City},
    {"home postal code", CsvRole::PostCode},
    {"business postal code", CsvRole::PostCode},
    {"other postal code", CsvRole::PostCode},
    {"home zipcode", CsvRole::PostCode},
    {"work zipcode", CsvRole::PostCode},
    {"home country", CsvRole::Country},
    {"home country/region", CsvRole::Country},
    {"business country", CsvRole::Country},
    {"business country/region", CsvRole::Country},
    {"other country", CsvRole::Country},
    {"other country/region", CsvRole::Country},
    {"work country", CsvRole::Country},
    // Further street lines and post-office boxes: Outlook's.
    {"home street 2", CsvRole::StreetMore},
    {"home street 3", CsvRole::StreetMore},
    {"home address po box", CsvRole::StreetMore},
    {"business street 2", CsvRole::StreetMore},
    {"business street 3", CsvRole::StreetMore},
    {"business address po box", CsvRole::StreetMore},
    {"other street 2", CsvRole::StreetMore},
    {"other street 3", CsvRole::StreetMore},
    {"other address po box", CsvRole::StreetMore},
    // Regions of the addresses: Outlook's, Thunderbird's.
    {"home state", CsvRole::Region},
    {"business state", CsvRole::Region},
    {"other state", CsvRole::Region},
    {"work state", CsvRole::Region},
    // What no field takes, or only with another: Google's, Outlook's and
    // Thunderbird's.
    {"birthday", CsvRole::Birthday},
    {"birth year", CsvRole::BirthYear},
    {"birth month", CsvRole::BirthMonth},
    {"birth day", CsvRole::BirthDay},
    {"notes", CsvRole::Note},
    {"department", CsvRole::Department},
    {"job title", CsvRole::JobTitle},
    {"nickname", CsvRole::Nickname},
    {"nick name", CsvRole::Nickname},
    // Web pages.
    {"web page", CsvRole::Web},
    {"web page 1", CsvRole::Web},
    {"web page 2", CsvRole::Web},
};

// Google's numbered columns: "Phone 1 - Value", "Address 2 - City" ...
// (the kind of value, its number, what of it).
const QRegularExpression &googleColumn()
{
    static const QRegularExpression re(QStringLiteral("^(.+) (\\d+) - (.+)$"));
    return re;
}

CsvRole roleOfGoogleColumn(const QString &what, const QString &part)
{
    if (part != u"value") {
        if (what == u"address") {
            if (part == u"street")
                return CsvRole::Street;
            if (part == u"city")
                return CsvRole::City;
            if (part == u"postal code")
                return CsvRole::PostCode;
            if (part == u"country")
                return CsvRole::Country;
            if (part == u"region")
                return CsvRole::Region;
            if (part == u"po box" || part == u"extended address")
                return CsvRole::StreetMore;
        }
        if (what == u"organization") {
            if (part == u"department")
                return CsvRole::Department;
            if (part == u"title")
                return CsvRole::JobTitle;
        }
        return CsvRole::Other;
    }
    if (what == u"phone")
        return CsvRole::Phone;
    if (what == u"e-mail")
        return CsvRole::Email;
    if (what == u"website")
        return CsvRole::Web;
    return CsvRole::Other;
}

QString csvTitleKey(const QString &title)
{
    return title.trimmed().toLower();
}

bool isAddressRole(CsvRole role)
{
    return role == CsvRole::Street || role == CsvRole::City || role == CsvRole::PostCode || role == CsvRole::Country
        || role == CsvRole::Region || role == CsvRole::StreetMore;
}

// The first value of the row's first column of `role` that holds one.
QString firstOfRole(const ContactCsvLayout &layout, const QStringList &fields, CsvRole role)
{
    for (int i = 0; i < layout.columns.size() && i < fields.size(); ++i)
        if (layout.columns[i].role == role)
            if (const QString v = listedValues(fields[i]).value(0).trimmed(); !v.isEmpty())
                return v;
    return QString();
}

} // namespace

ContactCsvLayout contactCsvLayout(const QStringList &titles)
{
    static const QHash<QString, KnownCsvTitle> known = [] {
        QHash<QString, KnownCsvTitle> table;
        for (const KnownCsvTitle &t : KnownCsvTitles)
            table.insert(QString::fromUtf8(t.title), t);
        return table;
    }();
    ContactCsvLayout layout;
    QHash<QString, int> typeColumns;  // "phone 1" -> the column of its type
    for (int i = 0; i < titles.size(); ++i) {
        const QRegularExpressionMatch m = googleColumn().match(csvTitleKey(titles[i]));
        if (m.hasMatch() && (m.captured(3) == u"type" || m.captured(3) == u"label"))
            typeColumns.insert(m.captured(1) + u' ' + m.captured(2), i);
    }
    // Thunderbird's street is its "Home Address" (with "Home Address 2"),
    // where Outlook's "Home Address" is the whole address on several lines.
    const bool thunderbird = std::any_of(titles.cbegin(), titles.cend(), [](const QString &t) {
        return csvTitleKey(t) == u"home address 2" || csvTitleKey(t) == u"work address 2";
    });
    bool named = false, phoned = false, foreign = false;
    QStringList addresses;  // the key of each address met: "home", "address 1" ...
    for (const QString &title : titles) {
        CsvColumn column;
        column.title = title.trimmed();
        const QString k = csvTitleKey(title);
        QString address;
        if (thunderbird && (k == u"home address" || k == u"work address" || k == u"home address 2" || k == u"work address 2")) {
            column.role = k.endsWith(u" 2") ? CsvRole::StreetMore : CsvRole::Street;
            address = k.section(u' ', 0, 0);
            foreign = true;
        } else if (const auto t = known.constFind(k); t != known.cend()) {
            column.role = t->role;
            column.kind = t->kind;
            address = t->own ? QString() : k.section(u' ', 0, 0);
            foreign = foreign || !t->own;
        } else if (k == u"home address" || k == u"business address" || k == u"other address") {
            column.bookkeeping = true;  // Outlook's whole address, of the columns beside it
        } else if (const QRegularExpressionMatch m = googleColumn().match(k); m.hasMatch()) {
            column.role = roleOfGoogleColumn(m.captured(1), m.captured(3));
            column.bookkeeping = m.captured(3) == u"type" || m.captured(3) == u"label"
                              || (m.captured(1) == u"address" && m.captured(3) == u"formatted");
            foreign = foreign || column.role != CsvRole::Other;
            if (column.role == CsvRole::Phone)
                column.typeColumn = typeColumns.value(m.captured(1) + u' ' + m.captured(2), -1);
            address = m.captured(1) + u' ' + m.captured(2);
        }
        if (isAddressRole(column.role)) {
            if (!addresses.contains(address))
                addresses.append(address);
            column.address = int(addresses.indexOf(address));
        }
        named = named || column.role == CsvRole::FullName || column.role == CsvRole::GivenName
             || column.role == CsvRole::FamilyName;
        phoned = phoned || column.role == CsvRole::Phone;
        layout.columns.append(column);
    }
    layout.byRoles = named && phoned;
    layout.contactProgram = layout.byRoles && foreign;
    return layout;
}

QString joinedByComma(const QString &a, const QString &b)
{
    return a.isEmpty() || b.isEmpty() ? a + b : a + QStringLiteral(", ") + b;
}

QStringList listedValues(const QString &field)
{
    static const QString separator = QStringLiteral(" ::: ");
    if (!field.contains(separator))
        return field.trimmed().isEmpty() ? QStringList() : QStringList{field};
    QStringList values;
    for (const QString &value : field.split(separator))
        if (!value.trimmed().isEmpty())
            values.append(value.trimmed());
    return values;
}

std::optional<CardFields::NumberKind> kindOfType(const QString &type)
{
    QString t = type.trimmed().toLower();
    if (t.startsWith(u'*'))
        t = t.mid(1).trimmed();
    if (t.isEmpty())
        return std::nullopt;
    if (t.contains(u"pager"))
        return CsvKind::Pager;
    if (t.contains(u"fax"))
        return t.contains(u"home") ? CsvKind::HomeFax : CsvKind::Fax;
    if (t.contains(u"mobile"))
        return CsvKind::Cell;
    if (t == u"home")
        return CsvKind::Home;
    if (t == u"work")
        return CsvKind::Work;
    return CsvKind::Voice;
}

QList<CsvNumber> numbersOfRow(const ContactCsvLayout &layout, const QStringList &titles, const QStringList &fields)
{
    QList<CsvNumber> numbers;
    for (int i = 0; i < layout.columns.size() && i < fields.size(); ++i) {
        const CsvColumn &column = layout.columns[i];
        if (column.role != CsvRole::Phone)
            continue;
        CsvNumber n;
        n.source = titles.value(i);
        n.kind = column.kind;
        if (column.typeColumn >= 0) {
            const QString type = fields.value(column.typeColumn).trimmed();
            if (const auto kind = kindOfType(type)) {
                n.kind = *kind;
                n.source += QStringLiteral(" (") + (type.startsWith(u'*') ? type.mid(1).trimmed() : type) + u')';
            }
        }
        for (const QString &value : listedValues(fields[i])) {
            n.number = value.trimmed();
            numbers.append(n);
        }
    }
    return numbers;
}

QString nameOfRow(const ContactCsvLayout &layout, const QStringList &fields)
{
    QString full, company;
    QStringList given, middle, family;
    for (int i = 0; i < layout.columns.size() && i < fields.size(); ++i) {
        const QString value = fields[i].trimmed();
        if (value.isEmpty())
            continue;
        switch (layout.columns[i].role) {
        case CsvRole::FullName:
            if (full.isEmpty())
                full = value;
            break;
        case CsvRole::GivenName: given << value; break;
        case CsvRole::MiddleName: middle << value; break;
        case CsvRole::FamilyName: family << value; break;
        case CsvRole::Company:
            if (company.isEmpty())
                company = value;
            break;
        default: break;
        }
    }
    if (!full.isEmpty())
        return full;
    const QString joined = (given + middle + family).join(u' ');
    return joined.isEmpty() ? company : joined;
}

QList<CardFields::Address> addressesOfRow(const ContactCsvLayout &layout, const QStringList &fields,
                                          const QList<int> &except)
{
    QList<CardFields::Address> addresses;
    QList<int> numbers;
    for (int i = 0; i < layout.columns.size() && i < fields.size(); ++i) {
        const CsvColumn &column = layout.columns[i];
        if (column.address < 0 || except.contains(column.address) || column.role == CsvRole::Region
            || column.role == CsvRole::StreetMore)
            continue;
        qsizetype at = numbers.indexOf(column.address);
        if (at < 0) {
            numbers.append(column.address);
            addresses.append(CardFields::Address{});
            at = addresses.size() - 1;
        }
        CardFields::Address &a = addresses[at];
        QString *const part = column.role == CsvRole::Street ? &a.street
                            : column.role == CsvRole::City   ? &a.city
                            : column.role == CsvRole::PostCode ? &a.postcode
                                                               : &a.country;
        if (part->isEmpty())
            *part = listedValues(fields[i]).value(0).trimmed();
    }
    // The region with the city, the further street lines with the street,
    // as a card's address keeps them.
    for (qsizetype at = 0; at < addresses.size(); ++at) {
        addresses[at].city = joinedByComma(addresses[at].city, regionOfRow(layout, fields, numbers[at]));
        addresses[at].street = joinedByComma(addresses[at].street, streetMoreOfRow(layout, fields, numbers[at]));
    }
    addresses.removeIf([](const CardFields::Address &a) { return a.isEmpty(); });
    return addresses;
}

namespace {

// The values of the row's columns of `role` in address number `address`,
// in the order of the file, joined by ", ".
QString addressPartsOfRow(const ContactCsvLayout &layout, const QStringList &fields, int address, CsvRole role)
{
    QString joined;
    for (int i = 0; i < layout.columns.size() && i < fields.size(); ++i)
        if (layout.columns[i].role == role && layout.columns[i].address == address)
            joined = joinedByComma(joined, listedValues(fields[i]).value(0).trimmed());
    return joined;
}

} // namespace

QString regionOfRow(const ContactCsvLayout &layout, const QStringList &fields, int address)
{
    return addressPartsOfRow(layout, fields, address, CsvRole::Region);
}

QString streetMoreOfRow(const ContactCsvLayout &layout, const QStringList &fields, int address)
{
    return addressPartsOfRow(layout, fields, address, CsvRole::StreetMore);
}

CsvBirthday birthdayOfRow(const ContactCsvLayout &layout, const QStringList &fields)
{
    CsvBirthday b;
    QString v = firstOfRole(layout, fields, CsvRole::Birthday);
    if (v.isEmpty()) {
        // Thunderbird's three columns, as a date of its own form.
        const QString year = firstOfRole(layout, fields, CsvRole::BirthYear);
        const QString month = firstOfRole(layout, fields, CsvRole::BirthMonth);
        const QString day = firstOfRole(layout, fields, CsvRole::BirthDay);
        if (month.isEmpty() && day.isEmpty())
            return b;
        v = (year.isEmpty() ? QStringLiteral("-") : year) + u'-' + month.rightJustified(2, u'0') + u'-'
          + day.rightJustified(2, u'0');
    }
    b.date = CardFields::birthdayOf(v);
    if (!b.date.isEmpty())
        return b;
    // "--06-21", "--0621": a day of the year without the year.
    if (v.startsWith(QStringLiteral("--"))) {
        b.yearless = v;
        return b;
    }
    // "4/15/1980" (month first, as Outlook's English export writes it, unless
    // the first number cannot be a month), "15.04.1980" (day first).
    static const QRegularExpression dated(QStringLiteral("^(\\d{1,2})([/.-])(\\d{1,2})\\2(\\d{2,4})$"));
    const QRegularExpressionMatch m = dated.match(v);
    if (!m.hasMatch())
        return b;
    int first = m.captured(1).toInt(), second = m.captured(3).toInt();
    const int year = m.captured(4).toInt();
    // Outlook's "0/0/00": no birthday.
    if (first == 0 && second == 0)
        return b;
    const bool dayFirst = m.captured(2) != u"/" || first > 12;
    const QDate date = dayFirst ? QDate(year, second, first) : QDate(year, first, second);
    if (m.captured(4).size() == 4 && date.isValid())
        b.date = date.toString(QStringLiteral("yyyy-MM-dd"));
    else
        b.yearless = v;
    return b;
}

QString departmentOfRow(const ContactCsvLayout &layout, const QStringList &fields)
{
    return firstOfRole(layout, fields, CsvRole::Department);
}

namespace {

// A value a contact program writes in a column for "none".
bool meansNone(const QString &title, const QString &value)
{
    static const QHash<QString, QString> noneOf = {
        {QStringLiteral("gender"), QStringLiteral("unspecified")},
        {QStringLiteral("sensitivity"), QStringLiteral("normal")},
        {QStringLiteral("priority"), QStringLiteral("normal")},
        {QStringLiteral("private"), QStringLiteral("false")},
        {QStringLiteral("group membership"), QStringLiteral("* mycontacts")},
        {QStringLiteral("labels"), QStringLiteral("* mycontacts")},
    };
    const QString v = value.trimmed().toLower();
    return v == u"0/0/00" || noneOf.value(csvTitleKey(title)) == v;
}

} // namespace

QStringList unplacedOfRow(const ContactCsvLayout &layout, const QStringList &fields, const QList<int> &columnFields)
{
    QStringList named;
    for (int i = 0; i < layout.columns.size() && i < fields.size(); ++i) {
        const CsvColumn &column = layout.columns[i];
        QString caption;
        switch (column.role) {
        case CsvRole::Note: caption = CardFields::fieldCaption(CardFields::UnplacedField::Note); break;
        case CsvRole::JobTitle: caption = CardFields::fieldCaption(CardFields::UnplacedField::Title); break;
        case CsvRole::Nickname: caption = CardFields::fieldCaption(CardFields::UnplacedField::Nickname); break;
        case CsvRole::Other:
        case CsvRole::MiddleName:
            if (!column.bookkeeping && columnFields.value(i, -1) < 0)
                caption = column.title;
            break;
        default: break;
        }
        if (caption.isEmpty())
            continue;
        for (const QString &value : listedValues(fields[i]))
            if (const QString v = CardFields::shortValue(value); !v.isEmpty() && !meansNone(column.title, value))
                named << caption + QStringLiteral(": ") + v;
    }
    return named;
}

int fieldOfColumn(const CsvColumn &column)
{
    switch (column.role) {
    case CsvRole::FamilyName: return 0;
    case CsvRole::GivenName: return 1;
    case CsvRole::Phone:
        switch (column.kind) {
        case CsvKind::Home:
        case CsvKind::Voice: return 2;
        case CsvKind::Work: return 3;
        case CsvKind::Cell: return 4;
        case CsvKind::Fax:
        case CsvKind::HomeFax: return 5;
        case CsvKind::Pager: return -1;
        }
        return -1;
    case CsvRole::Street: return 6;
    case CsvRole::City: return 7;
    case CsvRole::PostCode: return 8;
    case CsvRole::Country: return 9;
    case CsvRole::Company: return 10;
    case CsvRole::Email: return 11;
    case CsvRole::Web: return 12;
    case CsvRole::Other:
    case CsvRole::FullName:
    case CsvRole::MiddleName:
    case CsvRole::Region:
    case CsvRole::StreetMore:
    case CsvRole::Birthday:
    case CsvRole::BirthYear:
    case CsvRole::BirthMonth:
    case CsvRole::BirthDay:
    case CsvRole::Department:
    case CsvRole::Note:
    case CsvRole::JobTitle:
    case CsvRole::Nickname: break;
    }
    return -1;
}

} // namespace ImportExport
