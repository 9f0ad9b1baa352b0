#pragma once
// The user-interface texts in four languages.
//
// Every visible text has a key K. Keys 0 to 999 are the numbered texts: the
// text in the language in use is the table entry LangBase + K, where LangBase
// is language x 1000 + 1: Italian 1, English 1001, French 2001, German 3001.
// Keys 1000 to 9999 are texts the language bands have no room for: they are
// looked up by key and by the language LangBase names, never as an entry.
// The table is read once, on first use, from the resource ":/strings.tsv"
// (resources/strings.tsv).
//
// Format of strings.tsv (UTF-8): one row per key,
//     key <TAB> Italian <TAB> English <TAB> French <TAB> German
// rows sorted by key. Lines that start with "#" and the header row
// ("key ...") are skipped. Inside a cell, "\n" is a line feed, "\r" a
// carriage return, "\t" a tab and "\\" one backslash; any other backslash
// stands for itself. Blanks at either end of a cell belong to the text.

#include <QString>
#include <QStringList>

// The entry of the current language's first text (see above). The start-up
// form sets it from the stored language; until then the texts are English.
inline int LangBase = 1001;

// Text K in the language in use: the entry LangBase + K, or for a key of
// 1000 or more its text in LangBase's language. A text that is not in the
// table reads "[K]", so a missing row shows on screen and in tests.
QString Txt(int key);

namespace StringTable {

enum Language { Italian = 0, English = 1, French = 2, German = 3 };
constexpr int LanguageCount = 4;
// The numbered texts fit a language band; keys from BandSize on are the
// texts that live beside the bands, up to LastKey.
constexpr int BandSize = 1000;
constexpr int LastKey = 9999;

// The table entry `entry` (= language x 1000 + 1 + key); "[key]" when missing.
QString Entry(int entry);
// Text K in a given language, without touching LangBase.
QString Text(int key, Language language);
// True when the table holds a row for `key` with a cell for `language`.
bool Has(int key, Language language);
// Every key the table holds, ascending.
QList<int> Keys();

// Lines a message names: the first `atMost` of `lines`, each after a CR LF,
// then, for the rest, "... and N more." (text 969) after one more.
QString ListedLines(const QStringList &lines, int atMost);

// Items a sentence names in its course: the first `atMost`, joined by ", ",
// then, for the rest, "and N more" (text 1710: no period, the sentence
// goes on).
QString ListedInline(const QStringList &items, int atMost);

// A text that counts `count` things of `total` ("%1 of the %2 messages
// were not moved."): the text `oneKey` (its singular) when `count` is 1,
// `manyKey` otherwise; %1 the count, %2 the total.
QString CountOfTotal(int manyKey, int oneKey, int count, int total);

// The entry base of a language: language x 1000 + 1.
constexpr int BaseOf(int language) { return language * 1000 + 1; }

// Tests: LangBase back to English.
void resetForTests();

} // namespace StringTable
