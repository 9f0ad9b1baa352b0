#include "addressbook/card_fields.h"

#include "addressbook/written_birthdays.h"
#include "codecs/content_lines.h"
#include "core/interface_language.h"
#include "core/string_table.h"
#include "phonebook/same_line.h"
#include "platform/user_prompts.h"

#include <QHash>
#include <QSet>

#include <optional>

namespace CardFields {

namespace {

// Texts: a number, an address, an e-mail address not taken; a value not decoded.
constexpr int NumberNotTakenText = 757;
constexpr int NumbersNotTakenText = 1022;
constexpr int AddressNotTakenText = 758;
constexpr int EmailNotTakenText = 759;
constexpr int UndecodedText = 760;
// Texts: a pager number and a birthday not taken; a group passed over.
constexpr int PagerNotTakenText = 206;
constexpr int BirthdayNotTakenText = 207;
constexpr int GroupPassedOverText = 208;
constexpr int YearlessBirthdayText = 209;
// Texts: a number stored as another kind; properties no field takes.
constexpr int StoredAsAnotherKindText = 273;
constexpr int FieldsNotTakenText = 278;
// The captions of the fields no contact has: "Title", "Nickname", "Note", "URL".
constexpr int JobTitleText = 946;
constexpr int NicknameText = 949;
constexpr int NoteCaptionText = 113;
constexpr int WebCaptionText = 144;
// The caption of a contact's caller group, "Group".
constexpr int GroupCaptionText = 653;
// Captions of the number fields: home, office, mobile, fax.
constexpr int HomeCaption = 134;
constexpr int WorkCaption = 135;
constexpr int CellCaption = 136;
constexpr int FaxCaption = 137;
// The longest value a message quotes whole.
constexpr qsizetype ShortValueLength = 60;

QString joinedGiven(const QStringList &parts)
{
    QStringList given;
    for (const QString &part : parts)
        if (!part.trimmed().isEmpty())
            given.append(part);
    return given.join(QStringLiteral(", "));
}

bool isFaxKind(NumberKind kind)
{
    return kind == NumberKind::Fax || kind == NumberKind::HomeFax;
}

// A number as a message names it: with the kind of its own its file gives
// it, "+39 06 5550102 (Main)".
QString numberShown(const QString &number, const QString &label)
{
    return label.isEmpty() ? number : number + QStringLiteral(" (") + label + u')';
}

} // namespace

QString Address::text() const
{
    return joinedGiven({street, city, postcode, country});
}

Address addressOf(const QStringList &parts)
{
    Address a;
    a.street = joinedGiven({parts.value(2), parts.value(1), parts.value(0)});
    a.city = joinedGiven({parts.value(3), parts.value(4)});
    a.postcode = parts.value(5);
    a.country = parts.value(6);
    return a;
}

NumberKind numberKindOf(const QStringList &types)
{
    if (types.contains(QStringLiteral("PAGER")))
        return NumberKind::Pager;
    const bool home = types.contains(QStringLiteral("HOME"));
    if (types.contains(QStringLiteral("FAX")))
        return home ? NumberKind::HomeFax : NumberKind::Fax;
    if (types.contains(QStringLiteral("CELL")))
        return NumberKind::Cell;
    if (types.contains(QStringLiteral("WORK")))
        return NumberKind::Work;
    if (home)
        return NumberKind::Home;
    return NumberKind::Voice;
}

QStringList typesOf(const QString &nameWithParameters)
{
    QString line = nameWithParameters;
    if (!line.endsWith(u':'))
        line += u':';
    const std::optional<ContentLines::Line> parsed = ContentLines::parse(line);
    if (!parsed)
        return {};
    QStringList types = parsed->types();
    // vCard 4.0 may carry the types as a quoted list with blanks.
    for (QString &t : types)
        t = t.trimmed();
    return types;
}

namespace {

// Apple's own form of a label: "_$!<Mobile>!$_"; the text inside, else
// nothing.
QString appleLabelName(const QString &label)
{
    if (label.startsWith(u"_$!<") && label.endsWith(u">!$_") && label.size() > 8)
        return label.mid(4, label.size() - 8);
    return QString();
}

// The kind of number Apple's label of a usual kind gives; none for its
// others ("Other", "Main", "HomePage").
std::optional<NumberKind> appleLabelKind(const QString &label)
{
    const QString name = appleLabelName(label).toLower();
    if (name == u"mobile" || name == u"iphone")
        return NumberKind::Cell;
    if (name == u"home")
        return NumberKind::Home;
    if (name == u"work")
        return NumberKind::Work;
    if (name == u"homefax")
        return NumberKind::HomeFax;
    if (name == u"workfax" || name == u"otherfax")
        return NumberKind::Fax;
    if (name == u"pager")
        return NumberKind::Pager;
    return std::nullopt;
}

// Apple's standard labels in the user's language: of its numbers' other
// kinds ("Other", "Main", "School"), of a person's relations ("Spouse",
// "Child" ...), of dates ("Anniversary") and web pages ("HomePage",
// "Home", "Work"); any other label as Apple wrote it.
QString appleLabelShown(const QString &name)
{
    static const QHash<QString, int> texts{
        {QStringLiteral("other"), 1029},     {QStringLiteral("main"), 1027},     {QStringLiteral("school"), 1028},
        {QStringLiteral("home"), 166},       {QStringLiteral("work"), 167},      {QStringLiteral("anniversary"), 1140},
        {QStringLiteral("spouse"), 1321},    {QStringLiteral("child"), 1322},    {QStringLiteral("mother"), 1323},
        {QStringLiteral("father"), 1324},    {QStringLiteral("parent"), 1325},   {QStringLiteral("brother"), 1326},
        {QStringLiteral("sister"), 1327},    {QStringLiteral("friend"), 1328},   {QStringLiteral("partner"), 1329},
        {QStringLiteral("assistant"), 1330}, {QStringLiteral("manager"), 1331}, {QStringLiteral("homepage"), 1332}};
    const int text = texts.value(name.toLower());
    return text ? Txt(text) : name;
}

} // namespace

QHash<QString, QString> groupLabels(const QList<ContentLines::Line> &lines)
{
    QHash<QString, QString> labels;
    for (const ContentLines::Line &line : lines) {
        if (line.name != u"X-ABLABEL" || line.group.isEmpty())
            continue;
        const QString label = ContentLines::textOf(line).trimmed();
        if (!label.isEmpty())
            labels.insert(line.group.toUpper(), label);
    }
    return labels;
}

namespace {

// The kind of its own a TEL type names (upper case), in the language in
// use; empty for a type of a usual kind and for the types that name none
// (PREF, VOICE, MSG ...). ISDN and BBS are the same word in every language.
QString typeLabelShown(const QString &type)
{
    // 1027 "Main", 1029 "Other", 1830 "Car", 1831 "Video", 1832 "Modem".
    static const QHash<QString, int> texts{{QStringLiteral("MAIN"), 1027}, {QStringLiteral("MAIN-NUMBER"), 1027},
                                           {QStringLiteral("OTHER"), 1029}, {QStringLiteral("CAR"), 1830},
                                           {QStringLiteral("VIDEO"), 1831}, {QStringLiteral("MODEM"), 1832}};
    if (const int text = texts.value(type))
        return Txt(text);
    if (type == u"ISDN" || type == u"BBS")
        return type;
    return QString();
}

} // namespace

QString numberLabelOf(const ContentLines::Line &tel, const QHash<QString, QString> &groupLabels)
{
    for (const auto &[key, value] : tel.params)
        if (key == u"TYPE" && value.startsWith(u"X-", Qt::CaseInsensitive) && value.size() > 2)
            return value.mid(2).trimmed();
    const QString label = groupLabels.value(tel.group.toUpper());
    // Apple's labels of the usual kinds are kinds (telKindOf); its others
    // ("_$!<Other>!$_") are kinds of their own, by the name inside.
    if (appleLabelKind(label))
        return QString();
    if (const QString apple = appleLabelName(label); !apple.isEmpty())
        return appleLabelShown(apple);
    if (!label.isEmpty())
        return label;
    // A type of a kind no field is for ("TEL;TYPE=MAIN", Outlook's
    // "TEL;CAR;VOICE"), on a line of no usual kind.
    QStringList types = tel.types();
    for (QString &t : types)
        t = t.trimmed().toUpper();
    if (numberKindOf(types) != NumberKind::Voice)
        return QString();
    for (const QString &type : std::as_const(types))
        if (const QString shown = typeLabelShown(type); !shown.isEmpty())
            return shown;
    return QString();
}

NumberKind telKindOf(const ContentLines::Line &tel, const QHash<QString, QString> &groupLabels)
{
    QStringList types = tel.types();
    // vCard 4.0 may carry the types as a quoted list with blanks.
    for (QString &t : types)
        t = t.trimmed();
    const NumberKind kind = numberKindOf(types);
    if (kind != NumberKind::Voice)
        return kind;
    return appleLabelKind(groupLabels.value(tel.group.toUpper())).value_or(NumberKind::Voice);
}

bool namesVip(const QString &categories)
{
    for (const QString &category : ContentLines::splitValue(categories, u','))
        if (category.trimmed().compare(u"VIP", Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool isGroupKind(const QString &propertyName, const QString &value)
{
    const QString name = propertyName.trimmed().toUpper();
    return (name == u"KIND" || name == u"X-ADDRESSBOOKSERVER-KIND")
        && value.trimmed().compare(u"group", Qt::CaseInsensitive) == 0;
}

QString birthdayOf(const QString &value, const QString &omittedYear)
{
    const WrittenBirthday read = readBirthday(value, DayMonthOrder::Unknown, omittedYear);
    return read.kind == WrittenBirthday::Kind::Date ? read.date : QString();
}

QString *NumberPlacer::own(NumberKind kind) const
{
    switch (kind) {
    case NumberKind::Home: return fields_.home;
    case NumberKind::Work: return fields_.work;
    case NumberKind::Cell: return fields_.cell;
    case NumberKind::Fax: return fields_.fax;
    case NumberKind::HomeFax: return fields_.homeFax;
    case NumberKind::Voice:
    case NumberKind::Pager: break;
    }
    return nullptr;
}

QString NumberPlacer::captionOf(const QString *field) const
{
    if (field == fields_.home)
        return Txt(HomeCaption);
    if (field == fields_.work)
        return Txt(WorkCaption);
    if (field == fields_.cell)
        return Txt(CellCaption);
    if (field == fields_.fax)
        return Txt(FaxCaption);
    return Txt(FaxCaption) + QStringLiteral(" (2)");
}

void NumberPlacer::add(NumberKind kind, const QString &number, const QString &label)
{
    if (number.isEmpty())
        return;
    if (kind == NumberKind::Pager) {
        pagers_.append(number);
        return;
    }
    QString *field = own(kind);
    if (field && field->isEmpty())
        *field = number;
    else
        waiting_.append({kind, number, label});
}

QStringList fieldCaptionsFor(NumberKind kind, bool homeFax)
{
    if (isFaxKind(kind))
        return homeFax ? QStringList{Txt(FaxCaption), Txt(FaxCaption) + QStringLiteral(" (2)")} : QStringList{Txt(FaxCaption)};
    return {Txt(HomeCaption), Txt(WorkCaption), Txt(CellCaption)};
}

QList<LostNumber> NumberPlacer::finish()
{
    QList<LostNumber> lost;
    for (const Waiting &w : std::as_const(waiting_)) {
        // A typed number waits only when its own field is taken.
        QString *ownField = own(w.kind);
        const QList<QString *> candidates = isFaxKind(w.kind) ? QList<QString *>{fields_.fax, fields_.homeFax}
                                                              : QList<QString *>{fields_.home, fields_.work, fields_.cell};
        QString *placed = nullptr;
        for (QString *field : std::as_const(candidates)) {
            // The mobile field takes a mobile number only: one of that
            // kind, or one the number library reads as a mobile line.
            if (field && field->isEmpty()
                && (field != fields_.cell || w.kind == NumberKind::Cell || Modulo1::IsMobileLine(w.number))) {
                placed = field;
                break;
            }
        }
        if (!placed) {
            QStringList fields = fieldCaptionsFor(w.kind, fields_.homeFax != nullptr);
            // (A free mobile field is no field of a number that is no mobile.)
            if (!isFaxKind(w.kind) && fields_.cell && fields_.cell->isEmpty())
                fields.removeAll(Txt(CellCaption));
            lost.append({w.number, fields, w.label});
            continue;
        }
        *placed = w.number;
        // A voice number without a label has no kind to lose.
        if (!w.label.isEmpty() || ownField)
            moves_.append({w.number, w.label.isEmpty() ? captionOf(ownField) : w.label, captionOf(placed)});
    }
    waiting_.clear();
    return lost;
}

QString notTakenNumber(const QString &contact, const QString &number, const QStringList &fields)
{
    return Txt(NumberNotTakenText).arg(contact, number, fields.join(QStringLiteral(", ")));
}

QString notTakenNumber(const QString &contact, const LostNumber &lost)
{
    return notTakenNumber(contact, numberShown(lost.number, lost.label), lost.fields);
}

QStringList notTakenNumbers(const QString &contact, const QList<LostNumber> &lost, QStringList *details)
{
    // The lost numbers by the fields of their kind, in the card's order.
    QList<QStringList> kinds;
    QList<QStringList> numbers;
    for (const LostNumber &l : lost) {
        const qsizetype at = kinds.indexOf(l.fields);
        if (at < 0) {
            kinds.append(l.fields);
            numbers.append({numberShown(l.number, l.label)});
        } else {
            numbers[at].append(numberShown(l.number, l.label));
        }
    }
    QStringList told;
    for (qsizetype k = 0; k < kinds.size(); ++k) {
        const QStringList &these = numbers.at(k);
        if (these.size() == 1) {
            told << notTakenNumber(contact, these.first(), kinds.at(k));
            continue;
        }
        const auto toldWith = [&](const QString &listed) {
            return Txt(NumbersNotTakenText).arg(contact, QString::number(these.size()), kinds.at(k).join(QStringLiteral(", ")), listed);
        };
        if (these.size() <= NumbersListed) {
            told << toldWith(these.join(QStringLiteral(", ")));
            continue;
        }
        told << toldWith(these.mid(0, NumbersListed).join(QStringLiteral(", ")) + QStringLiteral(", ") + QChar(0x2026));
        if (details)
            details->append(toldWith(QString()).trimmed() + u'\n' + these.join(u'\n'));
    }
    return told;
}

QString notTakenAddress(const QString &contact, const QString &address)
{
    return Txt(AddressNotTakenText).arg(contact, address);
}

QString notTakenEmail(const QString &contact, const QString &email)
{
    return Txt(EmailNotTakenText).arg(contact, email);
}

QString undecodedValue(const QString &contact, const QString &charset)
{
    return Txt(UndecodedText).arg(contact, charset);
}

QString notTakenPager(const QString &contact, const QString &number)
{
    return Txt(PagerNotTakenText).arg(contact, number);
}

QString storedAsAnotherKind(const QString &contact, const NumberMove &move)
{
    return Txt(StoredAsAnotherKindText).arg(contact, move.number, move.kind, move.field);
}

QString notTakenFields(const QString &contact, const QStringList &namesAndValues)
{
    return Txt(FieldsNotTakenText).arg(contact, namesAndValues.join(QStringLiteral("; ")));
}

QString notTakenBirthday(const QString &contact, const QString &birthday)
{
    // A date the program holds ("1980-04-15") in the user's own form.
    const QDate date = QDate::fromString(birthday, Qt::ISODate);
    return Txt(BirthdayNotTakenText).arg(contact, date.isValid() ? InterfaceLanguage::DateText(date) : birthday);
}

QString notTakenYearlessBirthday(const QString &contact, const QString &birthday)
{
    return Txt(YearlessBirthdayText).arg(contact, birthday);
}

QString groupPassedOver(const QString &name)
{
    return Txt(GroupPassedOverText).arg(name);
}

void tell(const QStringList &lines, const QString &title, const QStringList &details)
{
    constexpr int Shown = 10;
    // "... and %1 more."
    constexpr int MoreText = 969;
    QStringList shown = lines.mid(0, Shown);
    if (lines.size() > Shown)
        shown << Txt(MoreText).arg(lines.size() - Shown);
    // The details: every line when the box does not show them all, and
    // the whole lists, each after a blank line; as much of them as a
    // quarter of a million numbers take (the box opens at once), and how
    // many lines are left out.
    constexpr qsizetype DetailsShown = 4 * 1024 * 1024;
    const QStringList parts = lines.size() > Shown ? QStringList{lines.join(u'\n')} + details : details;
    QString whole = parts.join(QStringLiteral("\n\n"));
    if (whole.size() > DetailsShown) {
        const qsizetype cut = whole.lastIndexOf(u'\n', DetailsShown);
        const qsizetype left = QStringView(whole).mid(cut + 1).count(u'\n') + 1;
        whole.truncate(cut + 1);
        whole += Txt(MoreText).arg(left);
    }
    Prompts::MsgBoxWithDetails(shown.join(u'\n'), whole, Prompts::Buttons::Ok, Prompts::Icon::Warning, title);
}

} // namespace CardFields

namespace CardFields {

QString shortValue(const QString &value)
{
    const QString v = ContentLines::oneLine(value).trimmed();
    return v.size() <= ShortValueLength ? v : v.left(ShortValueLength) + QChar(0x2026);
}

QString fieldCaption(UnplacedField field)
{
    switch (field) {
    case UnplacedField::Title: return Txt(JobTitleText);
    case UnplacedField::Nickname: return Txt(NicknameText);
    case UnplacedField::Note: return Txt(NoteCaptionText);
    case UnplacedField::Web: return Txt(WebCaptionText);
    }
    return QString();
}

bool UnplacedFields::take(const ContentLines::Line &line)
{
    static const QHash<QString, UnplacedField> named{{QStringLiteral("TITLE"), UnplacedField::Title},
                                                     {QStringLiteral("NICKNAME"), UnplacedField::Nickname},
                                                     {QStringLiteral("NOTE"), UnplacedField::Note}};
    // Android writes a nickname as "X-ANDROID-CUSTOM:vnd.android.cursor.item/nickname;Ayse;1;;;".
    if (line.name == u"X-ANDROID-CUSTOM") {
        const QStringList parts = ContentLines::partsOf(line);
        if (parts.value(0).trimmed() != u"vnd.android.cursor.item/nickname")
            return false;
        if (const QString nickname = shortValue(parts.value(1)); !nickname.isEmpty())
            names_.append(fieldCaption(UnplacedField::Nickname) + QStringLiteral(": ") + nickname);
        return true;
    }
    const bool web = line.name == u"URL";
    if (!web && !named.contains(line.name))
        return false;
    const QString value = shortValue(ContentLines::textOf(line));
    if (value.isEmpty())
        return true;
    // The first web address is the contact's own.
    if (web && !std::exchange(webAddress_, true))
        return false;
    names_.append(fieldCaption(web ? UnplacedField::Web : named.value(line.name)) + QStringLiteral(": ") + value);
    return true;
}

namespace {

// A property of a card as the windows would name its field, in the
// language in use: the common ones by a caption (an instant messenger's
// own property with its service: "Instant messaging (SKYPE)"), any other
// by its own name as the card writes it.
QString propertyCaption(const QString &name)
{
    // 1140 the anniversary, 1141 the gender, 1142 the language, 1143 a
    // related person, 1144 the role, 1145 instant messaging, 1146 the
    // geographic position, 1147 the time zone, 1148 a social profile, 1333
    // a date (Apple's, with its label: "Date (Anniversary)").
    static const QHash<QString, int> captions{
        {QStringLiteral("ANNIVERSARY"), 1140}, {QStringLiteral("X-ANNIVERSARY"), 1140},
        {QStringLiteral("X-MS-ANNIVERSARY"), 1140}, {QStringLiteral("X-EVOLUTION-ANNIVERSARY"), 1140},
        {QStringLiteral("GENDER"), 1141}, {QStringLiteral("X-GENDER"), 1141}, {QStringLiteral("LANG"), 1142},
        {QStringLiteral("RELATED"), 1143}, {QStringLiteral("X-ABRELATEDNAMES"), 1143}, {QStringLiteral("ROLE"), 1144},
        {QStringLiteral("IMPP"), 1145}, {QStringLiteral("GEO"), 1146}, {QStringLiteral("TZ"), 1147},
        {QStringLiteral("X-SOCIALPROFILE"), 1148}, {QStringLiteral("TITLE"), JobTitleText},
        {QStringLiteral("NICKNAME"), NicknameText}, {QStringLiteral("X-ABDATE"), 1333}};
    static const QSet<QString> messengers{
        QStringLiteral("X-AIM"), QStringLiteral("X-ICQ"), QStringLiteral("X-JABBER"), QStringLiteral("X-MSN"),
        QStringLiteral("X-YAHOO"), QStringLiteral("X-SKYPE"), QStringLiteral("X-SKYPE-USERNAME"), QStringLiteral("X-GOOGLE-TALK"),
        QStringLiteral("X-GTALK"), QStringLiteral("X-QQ"), QStringLiteral("X-GADUGADU"), QStringLiteral("X-TWITTER")};
    constexpr int MessagingText = 1145;
    if (messengers.contains(name))
        return Txt(MessagingText) + QStringLiteral(" (") + name.mid(2) + u')';
    const int key = captions.value(name);
    return key ? Txt(key) : name;
}

} // namespace

void UnplacedFields::nameCategories(const QStringList &categories)
{
    for (const QString &category : categories) {
        const QString c = shortValue(category);
        if (!c.isEmpty() && c.compare(u"VIP", Qt::CaseInsensitive) != 0 && c.compare(u"myContacts", Qt::CaseInsensitive) != 0)
            names_.append(Txt(GroupCaptionText) + QStringLiteral(": ") + c);
    }
}

void UnplacedFields::nameUnkept(const ContentLines::Line &line, const QHash<QString, QString> &groupLabels)
{
    // What says nothing of the person: the card's version, identity, stamps
    // and kind, its writer's bookkeeping, the labels of its lines (read with
    // them), the address's print label, the members of a group card; and
    // the pictures, sounds and keys the reading passed over and named.
    static const QSet<QString> bookkeeping{
        QStringLiteral("BEGIN"), QStringLiteral("END"), QStringLiteral("VERSION"), QStringLiteral("PRODID"),
        QStringLiteral("REV"), QStringLiteral("UID"), QStringLiteral("X-ABUID"), QStringLiteral("SORT-STRING"),
        QStringLiteral("X-ABSHOWAS"), QStringLiteral("CLASS"), QStringLiteral("SOURCE"), QStringLiteral("NAME"),
        QStringLiteral("PROFILE"), QStringLiteral("KIND"), QStringLiteral("X-ADDRESSBOOKSERVER-KIND"),
        QStringLiteral("X-ADDRESSBOOKSERVER-MEMBER"), QStringLiteral("MEMBER"), QStringLiteral("X-IRMC-LUID"),
        QStringLiteral("X-EVOLUTION-FILE-AS"), QStringLiteral("X-MOZILLA-HTML"), QStringLiteral("X-MS-OL-DEFAULT-POSTAL-ADDRESS"),
        QStringLiteral("X-MS-OL-DESIGN"), QStringLiteral("X-ABLABEL"), QStringLiteral("X-ABADR"), QStringLiteral("LABEL"),
        QStringLiteral("MAILER"), QStringLiteral("PHOTO"), QStringLiteral("LOGO"), QStringLiteral("SOUND"),
        QStringLiteral("KEY"), QStringLiteral("X-MS-CARDPICTURE"), QStringLiteral("AGENT")};
    if (bookkeeping.contains(line.name))
        return;
    if (line.name == u"CATEGORIES") {
        nameCategories(ContentLines::partsOf(line, u','));
        return;
    }
    QString value = shortValue(ContentLines::textOf(line));
    QString name = propertyCaption(line.name);
    // Android's own kinds of data: "vnd.android.cursor.item/relation;Anna;1;..."
    // is the relation "Anna".
    if (line.name == u"X-ANDROID-CUSTOM") {
        const QStringList parts = ContentLines::partsOf(line);
        name += QStringLiteral(" (") + shortValue(parts.value(0).section(u'/', -1)) + u')';
        value = shortValue(parts.value(1));
    }
    if (value.isEmpty())
        return;
    const QString label = groupLabels.value(line.group.toUpper());
    if (!label.isEmpty()) {
        const QString apple = appleLabelName(label);
        name += QStringLiteral(" (") + shortValue(apple.isEmpty() ? label : appleLabelShown(apple)) + u')';
    }
    names_.append(name + QStringLiteral(": ") + value);
}

} // namespace CardFields
