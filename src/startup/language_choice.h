#pragma once
// The language of the user interface as the language dialog records it.

namespace Startup {

// The language stored when nothing was ever chosen.
constexpr int LanguageNeverChosen = 99;

// True when the stored language is none of the four: never chosen (99),
// or a value no language has, which would leave every text unreadable.
bool LanguageMustBeAsked();

// The language the dialog offers first: the stored one (0 to 3), else Italian.
int PreselectedLanguage();

// Records the choice: stored as text under "General", "Language" of the
// current model's title, kept in the settings, and LangBase, Qt's own texts
// and the locale of dates and numbers follow it (core/interface_language.h).
void StoreLanguage(int language);

// LangBase, Qt's texts and the locale from the stored language (the
// start-up sets them once the language is known).
void ApplyStoredLanguage();

} // namespace Startup
