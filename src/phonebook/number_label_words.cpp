/*
 * Sorts a lower-case word into a kind of phone number by exact look-up in one table, built on the
 * first call and kept for later ones. IsNumberLabel lowers its word and asks the same table, so a
 * word added there counts for both functions.
 */
#include "phonebook/number_label_words.h"

#include <QHash>

namespace Modulo1 {

NumberWord NumberWordOf(const QString &lowerWord)
{
    static const QHash<QString, NumberWord> words = [] {
        QHash<QString, NumberWord> table;
        const auto add = [&table](NumberWord kind, std::initializer_list<const char16_t *> list) {
            for (const char16_t *w : list)
                table.insert(QString::fromUtf16(w), kind);
        };
        // Entries must be in lower case, since the look-up does not fold case; a word listed under
        // two kinds would keep the one added last.
        add(NumberWord::Phone, {u"phone", u"phones", u"telephone", u"tel", u"t\u00e9l", u"t\u00e9l\u00e9phone", u"telefono",
                                u"telefoni", u"tel\u00e9fono", u"telefone", u"telefon", u"rufnummer"});
        add(NumberWord::Mobile, {u"mobile", u"mobil", u"cell", u"cellular", u"cellulare", u"handy", u"portable", u"natel",
                                 u"gsm", u"cellphone", u"mobilephone", u"mobiltelefon", u"handynummer", u"mobilnummer",
                                 u"smartphone"});
        add(NumberWord::Fax, {u"fax", u"telefax", u"faxnummer"});
        add(NumberWord::Home, {u"home", u"casa", u"privat", u"private", u"privato", u"domicile", u"abitazione", u"zuhause",
                               u"maison", u"personnel"});
        add(NumberWord::Work, {u"work", u"office", u"business", u"ufficio", u"lavoro", u"bureau", u"b\u00fcro",
                               u"gesch\u00e4ftlich", u"dienstlich", u"arbeit", u"travail", u"professionnel"});
        add(NumberWord::Other, {u"pager", u"voice", u"main", u"other", u"pref"});
        return table;
    }();
    return words.value(lowerWord, NumberWord::None);
}

bool IsNumberLabel(QStringView word)
{
    // (No word of the table is longer.)
    constexpr qsizetype LongestWord = 16;
    // The length test spares long words the copy and the look-up. A table word of 17 units or more
    // would need a larger limit, or it would be missed here.
    return word.size() <= LongestWord && NumberWordOf(word.toString().toLower()) != NumberWord::None;
}

} // namespace Modulo1
