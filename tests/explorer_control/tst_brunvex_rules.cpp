// The explorer control's rules that need no widget: MD5 cache names (one
// byte per character), the extension part, names refused as local paths,
// splitting at delimiter characters, the keys and lookups of the entry
// table (a reload's whole subtree going absent), the listing as the host
// passes it, the size and date texts, the layout in twips and the
// toolbar tooltip's states.

#include "bv_util.h"
#include "cache_names.h"
#include "entry_table.h"
#include "explorer_layout.h"
#include "tooltip_machine.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds an entry that is already present, as the lookups require. The parent index is narrowed to
// 16 bits, so it must lie between -1 for no parent and 32767. Without a key the entry cannot be
// looked up as a folder.
ExplorerEntry entry(const QString &name, QChar kind, int parent, const QString &key = QString())
{
    ExplorerEntry e;
    e.Name = name;
    e.Kind = kind;
    e.ParentIndex = qint16(parent);
    e.TreeKey = key;
    e.Present = true;
    return e;
}

} // namespace

// Tests of plain functions and value classes, each building its own objects, so they can run in
// any order. A function ending in _data supplies the rows for the test of the same name; column
// names and types must match the QFETCH lines there.
class tst_brunvex_rules : public QObject
{
    Q_OBJECT

private slots:
    void md5Digests_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("digest");
        QTest::newRow("abc") << "abc" << "900150983cd24fb0d6963f7d28e17f72";
        QTest::newRow("empty") << "" << "d41d8cd98f00b204e9800998ecf8427e";
        QTest::newRow("fox") << "The quick brown fox jumps over the lazy dog" << "9e107d9d372bb6826bd81d3542a419d6";
        // 56 characters: the length no longer fits the first block.
        QTest::newRow("two blocks") << QString(56, u'a') << "3b0c8ac703f828b04c6c197006d17218";
    }
    void md5Digests()
    {
        QFETCH(QString, text);
        QFETCH(QString, digest);
        QCOMPARE(ModuloMD5::MD5(text), digest);
    }

    void md5TakesTheLowByteOfEachCharacter()
    {
        // "é" is the byte E9 and "€" (U+20AC) the byte AC, not their UTF-8 forms.
        const auto md5Of = [](const QByteArray &bytes) {
            // Qt's own MD5 over bytes spelled out by the test serves as the independent reference.
            return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
        };
        QCOMPARE(ModuloMD5::MD5(QStringLiteral("caf\u00e9")), md5Of("caf\xe9"));
        QCOMPARE(ModuloMD5::MD5(QStringLiteral("\u20acuro.mid")), md5Of("\xac" "uro.mid"));
        // In UTF-8 "é" would be the two bytes C3 A9. This check fails if the text is ever
        // converted that way before hashing.
        QVERIFY(ModuloMD5::MD5(QStringLiteral("caf\u00e9")) != md5Of(QStringLiteral("caf\u00e9").toUtf8()));
    }

    void cacheFileNames_data()
    {
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("expected"); // digest input, then "|" and the extension part
        // The digest covers folder, name and date joined without separators; the extension part
        // then follows the digest in clear.
        QTest::newRow("photo") << "/Data/" << "photo.jpg" << "20050315T1510" << "/Data/photo.jpg20050315T1510|.jpg";
        // The blank date is 13 blanks, the width FitDate() produces, and it still goes into the
        // digest.
        QTest::newRow("no extension, blank date") << "/" << "README" << "             " << "/README             |";
        QTest::newRow("upper-case extension kept") << "/" << "X.JPG" << "20050315T1510" << "/X.JPG20050315T1510|.JPG";
        // Only what follows the last dot counts as the extension, so "archive.tar.gz" gives ".gz".
        QTest::newRow("last dot") << "/a/" << "archive.tar.gz" << "20050315T1510" << "/a/archive.tar.gz20050315T1510|.gz";
    }
    void cacheFileNames()
    {
        QFETCH(QString, parent);
        QFETCH(QString, name);
        QFETCH(QString, date);
        QFETCH(QString, expected);
        // The bar only separates the two halves of the expected value; the first is hashed here
        // and the second appended as it is.
        const QString hashed = expected.section(u'|', 0, 0);
        const QString part = expected.section(u'|', 1);
        const QString cache = QStringLiteral("/home/u/prog/cache/");
        QCOMPARE(CacheNames::CacheFileName(cache, parent, name, date, CacheNames::ExtensionOf(name)),
                 cache + ModuloMD5::MD5(hashed) + part);
    }

    // The date is part of the digest, so a file changed on the phone no longer matches its old
    // cached copy. One minute's difference is enough, while equal input gives the same name again.
    void aNewDateGivesANewName()
    {
        const QString a = CacheNames::CacheFileName("/c/", "/", "x.jpg", "20050315T1510", "jpg");
        QCOMPARE(CacheNames::CacheFileName("/c/", "/", "x.jpg", "20050315T1510", "jpg"), a);
        QVERIFY(CacheNames::CacheFileName("/c/", "/", "x.jpg", "20050315T1511", "jpg") != a);
    }

    void extensionParts_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("part");
        QTest::newRow("jpg") << "jpg" << ".jpg";
        QTest::newRow("empty") << "" << "";
        // An extension of nothing but blanks counts as none, so the name does not end in a dot and
        // blanks.
        QTest::newRow("blank") << "  " << "";
        // A dot that is already there is not doubled.
        QTest::newRow("starts with a dot") << ".gz" << ".gz";
    }
    void extensionParts()
    {
        QFETCH(QString, extension);
        QFETCH(QString, part);
        QCOMPARE(CacheNames::ExtensionPart(extension), part);
    }

    // Each name is judged twice: by IsSafeName() itself, and by whether CacheFileName() builds a
    // path from it.
    void namesFromThePhoneThatAreNoPath_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("safe");
        QTest::newRow("plain") << "photo.jpg" << true;
        // Two dots are refused only as the whole name, not inside a longer one.
        QTest::newRow("dots inside") << "a..b.txt" << true;
        QTest::newRow("hidden") << ".profile" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("dot dot") << ".." << false;
        QTest::newRow("slash") << "../../x" << false;
        QTest::newRow("backslash") << "..\\x" << false;
        QTest::newRow("slash in extension") << "a./../../etc/passwd" << false;
        QTest::newRow("line feed") << "a\nb" << false;
        // The length is given explicitly because the NUL would otherwise end the string after "a".
        QTest::newRow("nul") << QString::fromUtf16(u"a\0b", 3) << false;
        // The delete character lies above the printable range, so a test for codes below the blank
        // alone would let it through.
        QTest::newRow("delete") << "a\x7f" << false;
    }
    void namesFromThePhoneThatAreNoPath()
    {
        QFETCH(QString, name);
        QFETCH(bool, safe);
        QCOMPARE(CacheNames::IsSafeName(name), safe);
        const QString cache = CacheNames::CacheFileName("/c/", "/", name, "20050315T1510", CacheNames::ExtensionOf(name));
        if (safe) {
            QVERIFY(cache.startsWith(u"/c/"));
            // Skips the 3 characters of "/c/". No slash may follow, so the file lies directly in
            // the cache folder.
            QVERIFY(!cache.mid(3).contains(u'/'));
        } else {
            // A refused name gives an empty path, which callers have to check for before using it.
            QVERIFY(cache.isEmpty());
        }
    }

    void displayNamesShowControlCharacters()
    {
        // The line feed is replaced one for one by the replacement character U+FFFD, so the name
        // keeps its length. Letters outside ASCII stay as they are.
        QCOMPARE(CacheNames::DisplayName(QStringLiteral("a\nb")), QStringLiteral("a\uFFFDb"));
        QCOMPARE(CacheNames::DisplayName(QStringLiteral("caf\u00e9")), QStringLiteral("caf\u00e9"));
    }

    // Goes through a missing file, an empty one, one of a single byte and a folder. Only the file
    // with a byte in it counts.
    void holdsContentFromOneByte()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("x");
        QVERIFY(!CacheNames::HoldsContent(file));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(!CacheNames::HoldsContent(file));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("1");
        // Closing writes out the buffered byte; before that the file on disk could still be empty.
        f.close();
        QVERIFY(CacheNames::HoldsContent(file));
        // A folder can report a size above zero, so the size alone does not decide.
        QVERIFY(!CacheNames::HoldsContent(dir.path()));
    }

    // Every delimiter ends a part, so n delimiters give n + 1 parts, with empty ones kept at the
    // start, in the middle and at the end.
    void splitByChars_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("delimiters");
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("path") << "/a/b" << "/" << QStringList{"", "a", "b"};
        QTest::newRow("two bars first") << "||x" << "|" << QStringList{"", "", "x"};
        // Empty text gives one empty part, not an empty list.
        QTest::newRow("empty") << "" << "|" << QStringList{""};
        QTest::newRow("none") << "abc" << "|" << QStringList{"abc"};
        // The second argument is a set of characters: "," and ";" each split on their own.
        QTest::newRow("several delimiters") << "a,b;c" << ",;" << QStringList{"a", "b", "c"};
        QTest::newRow("trailing") << "a|" << "|" << QStringList{"a", ""};
    }
    void splitByChars()
    {
        QFETCH(QString, text);
        QFETCH(QString, delimiters);
        QFETCH(QStringList, parts);
        QCOMPARE(BV_Util::SplitByChars(text, delimiters), parts);
    }

    // The root and the home folder are refused however they are written; an existing folder below
    // them is accepted with or without a trailing slash.
    void usableFolders()
    {
        QTemporaryDir dir;
        QVERIFY(BV_Util::IsUsableFolder(dir.path()));
        QVERIFY(BV_Util::IsUsableFolder(dir.path() + u'/'));
        QVERIFY(!BV_Util::IsUsableFolder(QStringLiteral("/")));
        // This path climbs from the temporary folder to the root. Its text differs from "/", so it
        // has to be resolved before it is compared.
        QVERIFY(!BV_Util::IsUsableFolder(dir.path() + QStringLiteral("/../../../../../../../..")));
        QVERIFY(!BV_Util::IsUsableFolder(QDir::homePath()));
        QVERIFY(!BV_Util::IsUsableFolder(QDir::homePath() + u'/'));
        // An empty path must not be taken for the current folder.
        QVERIFY(!BV_Util::IsUsableFolder(QString()));
        QVERIFY(!BV_Util::IsUsableFolder(dir.filePath("missing")));
    }

    void leadingNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("digits") << "1536" << 1536;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("word") << "abc" << 0;
        QTest::newRow("trailing text") << "12 bytes" << 12;
        // The fraction is cut off, not rounded.
        QTest::newRow("fraction") << "12.7" << 12;
        // Blanks are skipped between digits as well as in front, so " 1 024" reads as 1024.
        QTest::newRow("blanks") << " 1 024" << 1024;
        // A number too large for 32 bits stops at the largest int instead of wrapping round to a
        // wrong or negative size.
        QTest::newRow("beyond 32 bits") << "99999999999" << 2147483647;
    }
    void leadingNumbers()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(BV_Util::LeadingNumber(text), value);
    }

    void sizeTexts_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("text");
        // The smallest text is "1 KB", even for an empty file.
        QTest::newRow("0") << 0 << "1 KB";
        QTest::newRow("1023") << 1023 << "1 KB";
        QTest::newRow("1024") << 1024 << "1 KB";
        // Halves go to the even neighbour: 1536 / 1024 is 1.5 and gives 2, 2560 / 1024 is 2.5 and
        // also gives 2, and 3584 / 1024 is 3.5 and gives 4. Ordinary rounding would show 3 for the
        // second.
        QTest::newRow("1536 half up to even") << 1536 << "2 KB";
        QTest::newRow("2560 half down to even") << 2560 << "2 KB";
        QTest::newRow("3584") << 3584 << "4 KB";
        QTest::newRow("10240") << 10240 << "10 KB";
        QTest::newRow("1048576 no grouping") << 1048576 << "1024 KB";
    }
    void sizeTexts()
    {
        QFETCH(int, size);
        QFETCH(QString, text);
        QCOMPARE(EntryTexts::SizeText(size), text);
    }

    void dateTexts()
    {
        // FitDate() always yields 13 characters: longer text is cut, here losing "00Z", and
        // shorter text is filled with blanks, 9 of them after "2005".
        QCOMPARE(EntryTexts::FitDate("20050315T151000Z"), QStringLiteral("20050315T1510"));
        QCOMPARE(EntryTexts::FitDate("2005"), QStringLiteral("2005         "));
        QCOMPARE(EntryTexts::DateText("20050315T1510"), QStringLiteral("15/03/2005 15.10"));
        // DateText() picks characters by position, so a blank date keeps its separators and shows
        // blanks between them. That relies on the fixed width FitDate() gives.
        QCOMPARE(EntryTexts::DateText(EntryTexts::FitDate("")), QStringLiteral("  /  /       .  "));
    }

    void keys()
    {
        QCOMPARE(EntryKeys::RootKey(), QStringLiteral("ROOT*"));
        QCOMPARE(EntryKeys::FolderKey(""), QStringLiteral("ROOT*"));
        // Each slash becomes a star and the result follows "ROOT*", which is why two stars stand
        // after ROOT: "ROOT*" and "*Data*Pictures".
        QCOMPARE(EntryKeys::FolderKey("/Data/Pictures"), QStringLiteral("ROOT**Data*Pictures"));
        QCOMPARE(EntryKeys::FolderKey("" + QStringLiteral("/a") + "/b"), QStringLiteral("ROOT**a*b"));
        // A row key is a letter, D or F, followed by the entry's index. Whatever does not give a
        // usable index yields -1.
        QCOMPARE(EntryKeys::IndexOfRowKey("F12"), 12);
        QCOMPARE(EntryKeys::IndexOfRowKey("D0"), 0);
        QCOMPARE(EntryKeys::IndexOfRowKey("D-1"), -1);
        QCOMPARE(EntryKeys::IndexOfRowKey("F"), -1);
        QCOMPARE(EntryKeys::IndexOfRowKey("ROOT**a"), -1);
    }

    void theTableStartsWithTheRoot()
    {
        EntryTable table;
        QCOMPARE(table.size(), 1);
        QCOMPARE(table.at(0).Name, QStringLiteral("/"));
        QCOMPARE(table.at(0).TreeKey, QStringLiteral("ROOT*"));
        QCOMPARE(table.at(0).ParentIndex, qint16(-1));
        QVERIFY(table.at(0).Present);
        // The root exists from the start, but its contents count as not loaded until a listing has
        // been read.
        QVERIFY(!table.at(0).Loaded);
        QCOMPARE(table.FindFolderIndex("ROOT*"), 0);
        QVERIFY(!table.IsFolderLoaded("ROOT*"));
        // An unknown folder answers like one that is not loaded, so false does not prove that the
        // folder exists.
        QVERIFY(!table.IsFolderLoaded("ROOT**nothing"));
        // Entries may carry an empty key, as entry() gives by default, but searching for one finds
        // nothing.
        QCOMPARE(table.FindFolderIndex(QString()), -1);
    }

    // Absent entries stay in the table, so the same key can occur twice. The lookup must pass over
    // the absent one and return its replacement.
    void lookupsTakeTheFirstPresentEntry()
    {
        EntryTable table;
        const int a1 = table.append(entry("a", u'D', 0, "ROOT**a"));
        table.append(entry("x", u'F', a1, "ROOT**a*x"));
        table.at(a1).Present = false;
        const int a2 = table.append(entry("a", u'D', 0, "ROOT**a"));
        QCOMPARE(table.FindFolderIndex("ROOT**a"), a2);
        QCOMPARE(table.CountChildren("ROOT*"), 1);
        // Children are found through the parent's index, not through their key. The file x is
        // still present, but it belongs to the absent a1, so the new folder has none.
        QCOMPARE(table.CountChildren("ROOT**a"), 0);
        // Removes everything but entry 0, so indexes obtained before this call are no longer
        // valid.
        table.truncateToRoot();
        QCOMPARE(table.size(), 1);
        QCOMPARE(table.FindFolderIndex("ROOT**a"), -1);
    }

    // The tree is a with b and f, b with c, and c with g; z lies beside a and must not be touched.
    void markingASubtreeReachesEveryLevel()
    {
        EntryTable table;
        const int a = table.append(entry("a", u'D', 0, "ROOT**a"));
        const int b = table.append(entry("b", u'D', a, "ROOT**a*b"));
        const int f = table.append(entry("f", u'F', a, "ROOT**a*f"));
        const int c = table.append(entry("c", u'D', b, "ROOT**a*b*c"));
        const int g = table.append(entry("g", u'F', c, "ROOT**a*b*c*g"));
        const int other = table.append(entry("z", u'F', 0, "ROOT**z"));
        // The returned list holds only the folders directly below the start. The folder c is
        // marked absent too but is not in the list, and neither is the file f.
        QCOMPARE(table.MarkSubtreeAbsent(a), QList<int>{b});
        for (const int i : {b, f, c, g})
            QVERIFY2(!table.at(i).Present, qPrintable(table.at(i).Name));
        // The starting folder itself remains present; only what lies below it goes.
        QVERIFY(table.at(a).Present);
        QVERIFY(table.at(other).Present);
        QCOMPARE(table.FindFolderIndex("ROOT**a*b*c"), -1);
    }

    // The root takes index 0, so 32767 more entries fit, and the last index, 32767, is the largest
    // that the 16-bit ParentIndex can hold.
    void theTableHoldsAtMost32768Entries()
    {
        EntryTable table;
        for (int i = 1; i < EntryTable::MaxEntries; ++i)
            QCOMPARE(table.append(entry("f", u'F', 0)), i);
        // A full table refuses the entry with -1 and does not grow, so callers must check the
        // returned index.
        QCOMPARE(table.append(entry("f", u'F', 0)), -1);
        QCOMPARE(table.size(), 32768);
    }

    // A listing is stored by attribute: one row each for kind, name, size, time and permissions.
    // An item is made of the values at the same position in each row.
    void listings_data()
    {
        QTest::addColumn<QVariant>("listing");
        QTest::addColumn<QStringList>("items"); // kind|name|size|time|perm
        const QStringList two{"D|a||20050315T1510|RWD", "F|x.jpg|10|20050315T1511|RW"};
        QTest::newRow("text rows") << QVariant(QVariantList{QStringList{"D", "F"}, QStringList{"a", "x.jpg"},
                                                            QStringList{"", "10"},
                                                            QStringList{"20050315T1510", "20050315T1511"},
                                                            QStringList{"RWD", "RW"}})
                                   << two;
        // The number 10 must read the same as the text "10".
        QTest::newRow("variant rows") << QVariant(QVariantList{QVariantList{"D", "F"}, QVariantList{"a", "x.jpg"},
                                                               QVariantList{"", 10},
                                                               QVariantList{"20050315T1510", "20050315T1511"},
                                                               QVariantList{"RWD", "RW"}})
                                      << two;
        // With one kind and two names there are two items; missing values and missing rows are
        // read as empty text.
        QTest::newRow("short rows") << QVariant(QVariantList{QStringList{"F"}, QStringList{"x", "y"}})
                                    << QStringList{"F|x|||", "|y|||"};
        QTest::newRow("not a listing") << QVariant(QStringLiteral("F x.jpg")) << QStringList{};
        QTest::newRow("nothing") << QVariant() << QStringList{};
        // Kinds without a row of names give no items at all.
        QTest::newRow("one row") << QVariant(QVariantList{QStringList{"F"}}) << QStringList{};
    }
    void listings()
    {
        QFETCH(QVariant, listing);
        QFETCH(QStringList, items);
        QStringList read;
        for (const ListingItem &item : ReadFolderListing(listing))
            read << QStringList{item.kind, item.name, item.size, item.modified, item.permissions}.join(u'|');
        QCOMPARE(read, items);
    }

    void layoutInTwips()
    {
        // Deliberately odd values, so that a toolbar left in place can be told from one that was
        // calculated.
        const QRect toolbarNow(11, 22, 33, 44);
        const ExplorerLayout::Placement tree = ExplorerLayout::Place(1, 8000, 5000, 400, toolbarNow);
        QVERIFY(tree.treeVisible);
        // The tree is 2925 wide and a gap of 70 puts the right side at 2995, leaving 8000 - 2995 =
        // 5005. The list starts 30 below the 400-high toolbar, at 430, leaving 5000 - 430 = 4570.
        QCOMPARE(tree.tree, QRect(0, 0, 2925, 5000));
        QCOMPARE(tree.toolbar, QRect(2995, 0, 5005, 400));
        QCOMPARE(tree.list, QRect(2995, 430, 5005, 4570));
        // Any mode other than 0 is the tree-and-list mode.
        QCOMPARE(ExplorerLayout::Place(7, 8000, 5000, 400, toolbarNow).list, tree.list);

        const ExplorerLayout::Placement list = ExplorerLayout::Place(0, 8000, 5000, 400, toolbarNow);
        QVERIFY(!list.treeVisible);
        // Without the tree the list takes the whole area, and the toolbar's rectangle is handed
        // back unchanged.
        QVERIFY(!list.toolbarMoved);
        QCOMPARE(list.toolbar, toolbarNow);
        QCOMPARE(list.list, QRect(0, 0, 8000, 5000));

        // Here the subtraction would go below zero, 1000 - 2995 across and 200 - 430 down, so both
        // sizes must stop at 0.
        const ExplorerLayout::Placement tiny = ExplorerLayout::Place(1, 1000, 200, 400, toolbarNow);
        QCOMPARE(tiny.toolbar.width(), 0);
        QCOMPARE(tiny.list.height(), 0);
        // An inch has 1440 twips, so at 96 dots per inch a pixel is 15 twips and 2925 / 15 = 195.
        QCOMPARE(ExplorerLayout::ToPixels(2925, 96), 195);
        QCOMPARE(ExplorerLayout::ToTwips(195, 96), 2925);
    }

    void tooltipStates()
    {
        // A button is its left edge, its width and its text, in twips. The third has no text and
        // is the separator.
        const QList<TooltipMachine::Button> buttons{{0, 345, "Refresh"}, {345, 345, "Reload"}, {690, 120, ""},
                                                    {810, 345, "Open"}};
        TooltipMachine tip;
        QCOMPARE(tip.state(), TooltipMachine::State::None);
        QCOMPARE(tip.tick(), TooltipMachine::Tick::Nothing);
        // Outside every button, on the separator, and in the last 10 twips: nothing.
        QCOMPARE(tip.pointerMoved(700, buttons), 0);
        // The last button ends at 810 + 345 = 1155, so 1150 lies in the dead strip that begins at
        // 1145.
        QCOMPARE(tip.pointerMoved(1150, buttons), 0);
        // Position 0 is the left edge of the first button, and the edge itself does not count as
        // inside.
        QCOMPARE(tip.pointerMoved(0, buttons), 0);
        QCOMPARE(tip.state(), TooltipMachine::State::None);

        // The second button runs from 345 to 690. The result is its number counted from 1, since 0
        // means that no new tip is due.
        QCOMPARE(tip.pointerMoved(400.7, buttons), 2);
        QCOMPARE(tip.state(), TooltipMachine::State::WaitShow);
        QVERIFY(tip.timerEnabled());
        QCOMPARE(tip.shownButton(), 2);
        // The same button again: it is the one put up, nothing changes.
        QCOMPARE(tip.pointerMoved(410, buttons), 0);

        // The timer drives the tip: the first tick shows the box, the second only moves on to
        // waiting, and the third hides it and stops the timer.
        QCOMPARE(tip.tick(), TooltipMachine::Tick::ShowBox);
        QCOMPARE(tip.state(), TooltipMachine::State::Show);
        QCOMPARE(tip.tick(), TooltipMachine::Tick::Nothing);
        QCOMPARE(tip.state(), TooltipMachine::State::WaitHide);
        // The button is forgotten while the box is still up. Without that, pointing at the same
        // button again would count as no change and bring no new tip.
        QCOMPARE(tip.shownButton(), 0);
        QCOMPARE(tip.tick(), TooltipMachine::Tick::HideBox);
        QCOMPARE(tip.state(), TooltipMachine::State::Hide);
        QVERIFY(!tip.timerEnabled());
        QCOMPARE(tip.tick(), TooltipMachine::Tick::Nothing);

        // After the tip went away the same button puts it up again.
        QCOMPARE(tip.pointerMoved(410, buttons), 2);
        QCOMPARE(tip.tick(), TooltipMachine::Tick::ShowBox);
        // Another button while one is up starts over.
        QCOMPARE(tip.pointerMoved(900, buttons), 4);
        QCOMPARE(tip.state(), TooltipMachine::State::WaitShow);
    }
};

// Runs with a core application only, so no display is needed. A test that creates a widget cannot
// be added here without changing this macro.
QTEST_GUILESS_MAIN(tst_brunvex_rules)
#include "tst_brunvex_rules.moc"
