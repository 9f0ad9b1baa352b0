#pragma once
// What a user of one language would find in another language in a window:
// a text of the string table's other languages that this language's table
// does not hold (whole, or a row with numbers or names put into its
// "%1"), one of Qt's own texts (the buttons of message boxes and dialog
// button rows, the file dialog's captions) left in English where Qt's
// translation has it in this language, and a date picker or calendar
// whose dates are not written in this language's locale. Header only: for
// the tests that link the windows.

#include "core/interface_language.h"
#include "core/string_table.h"
#include "window_texts.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLibraryInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTranslator>

#include <memory>

namespace TestSupport {

// A text as compared: without access-key marks, trimmed, in lower case.
inline QString comparedText(const QString &text)
{
    return readText(text).trimmed().toLower();
}

// The texts of the string table in one language: whole texts, and the rows
// with "%1" as patterns (those with a few letters of their own).
struct LanguageTexts {
    QSet<QString> whole;
    QList<QRegularExpression> patterns;

    bool holds(const QString &compared) const
    {
        if (whole.contains(compared))
            return true;
        for (const QRegularExpression &p : patterns)
            if (p.match(compared).hasMatch())
                return true;
        return false;
    }
};

inline const LanguageTexts &tableTexts(int language)
{
    static QMap<int, LanguageTexts> made;
    if (!made.contains(language)) {
        LanguageTexts texts;
        const QRegularExpression placeholder(QStringLiteral("%\\d"));
        for (int key : StringTable::Keys()) {
            const QString text = comparedText(StringTable::Text(key, StringTable::Language(language)));
            if (text.isEmpty())
                continue;
            if (!text.contains(placeholder)) {
                texts.whole << text;
                continue;
            }
            QString own = text;
            own.remove(placeholder);
            if (own.count(QRegularExpression(QStringLiteral("\\p{L}"))) < 4)
                continue;
            QString pattern = QRegularExpression::escape(text);
            pattern.replace(QRegularExpression(QStringLiteral("%\\d")), QStringLiteral(".+"));
            texts.patterns << QRegularExpression(u'^' + pattern + u'$');
        }
        made.insert(language, texts);
    }
    return made[language];
}

// Qt's own texts that its windows show, by the context of Qt's translations.
inline const QList<std::pair<const char *, const char *>> &qtTexts()
{
    static const QList<std::pair<const char *, const char *>> texts{
        {"QPlatformTheme", "OK"},          {"QPlatformTheme", "Save"},       {"QPlatformTheme", "Open"},
        {"QPlatformTheme", "&Yes"},        {"QPlatformTheme", "&No"},        {"QPlatformTheme", "Yes to &All"},
        {"QPlatformTheme", "N&o to All"},  {"QPlatformTheme", "Abort"},      {"QPlatformTheme", "Retry"},
        {"QPlatformTheme", "Ignore"},      {"QPlatformTheme", "Close"},      {"QPlatformTheme", "Cancel"},
        {"QPlatformTheme", "Discard"},     {"QPlatformTheme", "Help"},       {"QPlatformTheme", "Apply"},
        {"QPlatformTheme", "Reset"},       {"QFileDialog", "Look in:"},      {"QFileDialog", "File &name:"},
        {"QFileDialog", "Files of type:"}, {"QFileDialog", "&Open"},         {"QFileDialog", "&Save"},
        {"QFileDialog", "Back"},           {"QFileDialog", "Forward"},       {"QFileDialog", "Parent Directory"},
        {"QFileDialog", "Create New Folder"}, {"QFileDialog", "List View"},  {"QFileDialog", "Detail View"},
        {"QFileDialog", "Directory:"},     {"QFileDialog", "&Choose"},       {"QFileDialog", "Recent Places"},
        {"QFileSystemModel", "Name"},      {"QFileSystemModel", "Size"},     {"QFileSystemModel", "Type"},
        {"QFileSystemModel", "Date Modified"},
    };
    return texts;
}

// Qt's English texts that Qt's translation of `language` has in other
// words, compared; empty for English. Reported in `missing` when Qt's
// translations are not installed.
inline QSet<QString> qtEnglishTexts(int language, QString *missing)
{
    if (language == StringTable::English)
        return {};
    QTranslator translator;
    if (!translator.load(InterfaceLanguage::LocaleOf(language), QStringLiteral("qt"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        *missing = QStringLiteral("Qt's translations for %1 are not installed").arg(language);
        return {};
    }
    QSet<QString> english;
    for (const auto &[context, source] : qtTexts()) {
        const QString translated = translator.translate(context, source);
        if (!translated.isEmpty() && comparedText(translated) != comparedText(QString::fromLatin1(source)))
            english << comparedText(QString::fromLatin1(source));
    }
    return english;
}

// The captions `window` shows: its title, and the captions and tooltips
// of its visible labels, buttons, group boxes and tabs.
inline QStringList shownCaptionsOf(QWidget *window)
{
    QStringList texts{window->windowTitle()};
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisible())
            continue;
        texts << w->toolTip();
        if (auto *l = qobject_cast<QLabel *>(w))
            texts << l->text();
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            texts << b->text();
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            texts << g->title();
        else if (auto *t = qobject_cast<QTabBar *>(w))
            for (int i = 0; i < t->count(); ++i)
                texts << t->tabText(i);
    }
    texts.removeAll(QString());
    return texts;
}

// The texts `window` shows: its captions, and the entries of its lists,
// combo boxes and headers.
inline QStringList shownTextsOf(QWidget *window)
{
    QStringList texts = shownCaptionsOf(window);
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisible())
            continue;
        if (auto *c = qobject_cast<QComboBox *>(w))
            for (int i = 0; i < c->count(); ++i)
                texts << c->itemText(i);
        if (auto *h = qobject_cast<QHeaderView *>(w); h && h->model())
            for (int s = 0; s < h->count(); ++s)
                texts << h->model()->headerData(s, h->orientation()).toString();
        if (auto *v = qobject_cast<QAbstractItemView *>(w); v && v->model() && !qobject_cast<QHeaderView *>(w)) {
            const QAbstractItemModel *m = v->model();
            for (int r = 0; r < qMin(m->rowCount(v->rootIndex()), 300); ++r)
                for (int c = 0; c < m->columnCount(v->rootIndex()); ++c) {
                    const QModelIndex index = m->index(r, c, v->rootIndex());
                    texts << index.data(Qt::DisplayRole).toString() << index.data(Qt::ToolTipRole).toString();
                }
        }
    }
    texts.removeAll(QString());
    return texts;
}

// What in `window` is not in `language`, each described for a report.
inline QStringList foreignTextsOf(QWidget *window, int language)
{
    QStringList out;
    QString missing;
    const QSet<QString> qtEnglish = qtEnglishTexts(language, &missing);
    if (!missing.isEmpty())
        out << missing;
    const LanguageTexts &own = tableTexts(language);
    for (const QString &shown : shownTextsOf(window)) {
        const QString compared = comparedText(shown);
        if (compared.isEmpty())
            continue;
        if (qtEnglish.contains(compared)) {
            out << QStringLiteral("Qt's text \"%1\" in English").arg(shown);
            continue;
        }
        if (own.holds(compared))
            continue;
        for (int other = 0; other < StringTable::LanguageCount; ++other) {
            if (other != language && tableTexts(other).holds(compared)) {
                out << QStringLiteral("\"%1\" of language %2").arg(shown).arg(other);
                break;
            }
        }
    }
    // Dates in the language's locale: its day and month names.
    const QLocale locale = InterfaceLanguage::LocaleOf(language);
    for (QDateTimeEdit *edit : window->findChildren<QDateTimeEdit *>()) {
        const QString expected = locale.toString(edit->dateTime(), edit->displayFormat());
        if (edit->isVisible() && edit->text() != expected)
            out << QStringLiteral("date picker %1 shows \"%2\", not \"%3\"").arg(edit->objectName(), edit->text(), expected);
    }
    for (QCalendarWidget *calendar : window->findChildren<QCalendarWidget *>())
        if (calendar->isVisible() && calendar->locale().language() != locale.language())
            out << QStringLiteral("calendar %1 in %2").arg(calendar->objectName(), QLocale::languageToString(calendar->locale().language()));
    out.removeDuplicates();
    return out;
}

} // namespace TestSupport
