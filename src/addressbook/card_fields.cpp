#include "addressbook/card_fields.h"

#include "core/string_table.h"
#include "platform/user_prompts.h"

namespace CardFields {

namespace {

// Texts: a number, an address, an e-mail address not taken; a value not decoded.
constexpr int NumberNotTakenText = 757;
constexpr int AddressNotTakenText = 758;
constexpr int EmailNotTakenText = 759;
constexpr int UndecodedText = 760;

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

QString *NumberPlacer::own(NumberKind kind) const
{
    switch (kind) {
    case NumberKind::Home: return fields_.home;
    case NumberKind::Work: return fields_.work;
    case NumberKind::Cell: return fields_.cell;
    case NumberKind::Fax: return fields_.fax;
    case NumberKind::HomeFax: return fields_.homeFax;
    case NumberKind::Voice: break;
    }
    return nullptr;
}

void NumberPlacer::add(NumberKind kind, const QString &number)
{
    if (number.isEmpty())
        return;
    QString *field = own(kind);
    if (field && field->isEmpty())
        *field = number;
    else
        waiting_.append({kind, number});
}

QStringList NumberPlacer::finish()
{
    QStringList lost;
    for (const auto &[kind, number] : std::as_const(waiting_)) {
        const QList<QString *> candidates = isFaxKind(kind) ? QList<QString *>{fields_.fax, fields_.homeFax}
                                                        : QList<QString *>{fields_.home, fields_.work, fields_.cell};
        bool placed = false;
        for (QString *field : candidates) {
            if (field && field->isEmpty()) {
                *field = number;
                placed = true;
                break;
            }
        }
        if (!placed)
            lost.append(number);
    }
    waiting_.clear();
    return lost;
}

QString notTakenNumber(const QString &contact, const QString &number)
{
    return Txt(NumberNotTakenText).arg(contact, number);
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

void tell(const QStringList &lines, const QString &title)
{
    constexpr int Shown = 10;
    QStringList shown = lines.mid(0, Shown);
    if (lines.size() > Shown)
        shown << QStringLiteral("...");
    Prompts::MsgBox(shown.join(u'\n'), Prompts::Buttons::Ok, Prompts::Icon::Warning, title);
}

} // namespace CardFields
