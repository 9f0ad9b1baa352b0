/*
 * Decides whether a stored interface language is usable, and switches the program to a language.
 */
#include "startup/language_choice.h"

#include "core/app_settings.h"
#include "core/interface_language.h"
#include "core/string_table.h"

namespace Startup {

namespace {

bool isLanguage(int language)
{
    return language >= 0 && language < StringTable::LanguageCount;
}

} // namespace

bool LanguageMustBeAsked()
{
    return !isLanguage(AppSettings.Language);
}

int PreselectedLanguage()
{
    const int stored = AppSettings.Language;
    return isLanguage(stored) ? stored : 0;
}

void StoreLanguage(int language)
{
    // An unknown number is recorded as language 0, so the next start does not have to ask.
    if (!isLanguage(language))
        language = 0;
    Modulo1::SaveAppSetting(SettingsKeys::General, QStringLiteral("Language"), QString::number(language));
    AppSettings.Language = quint8(language);
    LangBase = StringTable::BaseOf(language);
    InterfaceLanguage::Apply(language);
}

void ApplyStoredLanguage()
{
    // Language 2 gives 2001. The range is not checked here, so LanguageMustBeAsked() has to be
    // false beforehand.
    LangBase = AppSettings.Language * 1000 + 1;
    InterfaceLanguage::Apply(AppSettings.Language);
}

} // namespace Startup
