/*
 * Ties a string table language to a Qt locale, shows dates in it, and switches the default locale
 * and Qt's translator. Apply works from its argument, while Current and DateText follow LangBase,
 * which Apply leaves alone.
 */
#include "core/interface_language.h"

#include "core/string_table.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace InterfaceLanguage {

namespace {

// The translation installed for the language in use; none for English.
QPointer<QTranslator> &installed()
{
    // The application owns the translator as its parent; QPointer turns null if it is deleted
    // there, so Apply never deletes it twice.
    static QPointer<QTranslator> translator;
    return translator;
}

} // namespace

QLocale LocaleOf(int language)
{
    switch (language) {
    case StringTable::Italian: return QLocale(QLocale::Italian, QLocale::Italy);
    case StringTable::French: return QLocale(QLocale::French, QLocale::France);
    case StringTable::German: return QLocale(QLocale::German, QLocale::Germany);
    default: return QLocale(QLocale::English, QLocale::UnitedKingdom);
    }
}

QLocale Current()
{
    // A LangBase of 2001 gives language 2.
    return LocaleOf((LangBase - 1) / 1000);
}

QString DateText(const QDate &date)
{
    const QLocale locale = Current();
    // Without the test below, a format that has "yyyy" would end with eight letters, since replace
    // changes both of its "yy" pairs.
    QString format = locale.dateFormat(QLocale::ShortFormat);
    // A two-digit year ("dd.MM.yy") reads one birthday as another century's.
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return locale.toString(date, format);
}

bool Apply(int language)
{
    const QLocale locale = LocaleOf(language);
    QLocale::setDefault(locale);
    QCoreApplication *app = QCoreApplication::instance();
    // Without an application object there is nothing to install a translator in, so only the
    // default locale has changed.
    if (!app)
        return language == StringTable::English;
    if (QTranslator *before = installed()) {
        QCoreApplication::removeTranslator(before);
        delete before;
    }
    bool found = language == StringTable::English;
    if (!found) {
        // "qt_xx" gathers the translations of every Qt module.
        auto *translator = new QTranslator(app);
        found = translator->load(locale, QStringLiteral("qt"), QStringLiteral("_"),
                                 QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        if (found && QCoreApplication::installTranslator(translator))
            installed() = translator;
        else
            delete translator;
    }
    // Sent last, and handled before Apply returns, so receivers already see the new default
    // locale.
    QEvent changed(QEvent::LocaleChange);
    QCoreApplication::sendEvent(app, &changed);
    return found;
}

} // namespace InterfaceLanguage
