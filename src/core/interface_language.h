#pragma once
// What the language of the user interface means beyond the string table:
// the texts Qt itself draws (the buttons of message boxes and dialog
// button rows, the file and print dialogs, the date pickers' popups) and
// the locale in which dates, day and month names and numbers are shown.
//
// Qt's texts come from Qt's own translations (Debian's
// qt6-translations-l10n, in Qt's translations folder); English is Qt's own
// language and needs none. A system without them shows Qt's texts in
// English and loses nothing else.

#include <QDate>
#include <QLocale>
#include <QString>

namespace InterfaceLanguage {

// The locale of a language of the string table (StringTable::Language):
// Italian of Italy, English of the United Kingdom, French of France,
// German of Germany.
QLocale LocaleOf(int language);

// The locale of the language in use (LangBase).
QLocale Current();

// A date as the user of the language in use reads it: its short form,
// with the whole year ("15.04.1980", "15/04/1980").
QString DateText(const QDate &date);

// Qt's texts and the default locale follow `language`, at start-up and on
// every change: the translation of the language before is removed, the new
// one installed (which tells every window to translate its Qt texts anew),
// and the windows are told that the locale changed (the ones that never
// set a locale of their own take the new default). True when Qt's
// translation was found (always for English).
bool Apply(int language);

} // namespace InterfaceLanguage
