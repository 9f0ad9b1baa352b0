#include "files/fields_not_written.h"

#include "addressbook/address_book.h"
#include "addressbook/card_fields.h"
#include "addressbook/written_birthdays.h"
#include "core/interface_language.h"
#include "core/string_table.h"
#include "files/address_book_printout.h"

#include <QDate>

namespace FieldsNotWritten {

namespace {

// 1460 the notice's first line, 1461 a contact and its fields.
constexpr int NoticeText = 1460;
constexpr int ContactFieldsText = 1461;
constexpr int NamedAtMost = 5;
// The captions of the fields, as the lists name them: "Fax", "e-mail",
// "URL", "VIP", "Birthday", "Group".
constexpr int FaxCaption = 137;
constexpr int EmailCaption = 143;
constexpr int WebCaption = 144;
constexpr int VipCaption = 145;
constexpr int BirthdayCaption = 564;
constexpr int GroupCaption = 653;

// A birthday ("yyyy-mm-dd") as the user reads dates; any other text as it is.
QString birthdayText(const QString &birthday)
{
    const QDate date = QDate::fromString(birthday.trimmed(), QStringLiteral("yyyy-MM-dd"));
    return date.isValid() ? InterfaceLanguage::DateText(date) : birthday;
}

// The field as the contact holds it, with its caption ("Fax (2): 0612");
// empty when the contact holds none.
QString heldField(const AddressBookEntry &c, Field field, bool irmc)
{
    const auto named = [](const QString &caption, const QString &value) {
        const QString v = CardFields::shortValue(value);
        return v.isEmpty() ? QString() : caption + QStringLiteral(": ") + v;
    };
    switch (field) {
    case Field::SecondFax: return named(Txt(FaxCaption) + QStringLiteral(" (2)"), c.NumFax2);
    case Field::SecondEmail: return named(Txt(EmailCaption) + QStringLiteral(" (2)"), c.Email2);
    case Field::Vip: return !irmc && c.VIP ? Txt(VipCaption) : QString();
    case Field::Group: return irmc && c.Gruppo != 0 ? named(Txt(GroupCaption), c.NomeGruppo) : QString();
    case Field::Birthday:
        return c.Compleanno == u"0000-00-00" ? QString() : named(Txt(BirthdayCaption), birthdayText(c.Compleanno));
    case Field::UndatedBirthday: {
        const CardFields::WrittenBirthday::Kind kind = CardFields::readHeldBirthday(c.Compleanno).kind;
        const bool date = kind == CardFields::WrittenBirthday::Kind::Date || kind == CardFields::WrittenBirthday::Kind::None;
        return date ? QString() : named(Txt(BirthdayCaption), c.Compleanno);
    }
    case Field::Web: return named(Txt(WebCaption), c.URL);
    }
    return QString();
}

} // namespace

QStringList lines(const QList<int> &contacts, const QList<Field> &fields, bool irmc)
{
    QStringList out;
    for (const int index : contacts) {
        if (index < 0 || index >= AddressBook.size())
            continue;
        const AddressBookEntry &c = AddressBook.at(index);
        QStringList held;
        for (const Field field : fields)
            if (const QString f = heldField(c, field, irmc); !f.isEmpty())
                held << f;
        if (!held.isEmpty())
            out << Txt(ContactFieldsText).arg(AddressBookPrintout::VoceRI(c).simplified(), held.join(QStringLiteral("; ")));
    }
    return out;
}

QString notice(const QStringList &lines)
{
    if (lines.isEmpty())
        return {};
    return Txt(NoticeText).arg(lines.size()) + StringTable::ListedLines(lines, NamedAtMost);
}

} // namespace FieldsNotWritten
