// The reader of the phone's folder listings: the phones' own documents and
// obexftpd's, names in several encodings, the awkward lines a phone or a
// server may send, and hostile listings, which are read in linear time and
// never yield a name that could leave its folder.

#include "core/debug_log.h"
#include "obex/folder_listing.h"
#include "test_support.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>

namespace {

// A missing fixture ends the whole run through qFatal. An empty document returned instead would
// only show up later as a wrong entry count.
QByteArray fixture(const char *name)
{
    QFile file(TestSupport::sourceFile(QStringLiteral("tests/obex/listings/") + QLatin1String(name)));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", name);
    return file.readAll();
}

// The entries as "F|name|size|modified|perm", one text each.
QStringList entries(const FolderListing &listing)
{
    QStringList out;
    for (int i = 0; i < listing.count(); ++i) {
        QStringList cells;
        // The cells follow the order of the Row enum, so the expected texts depend on that order.
        // An empty cell keeps its separator: a folder with only a name reads "D|b|||".
        for (int row = 0; row < FolderListing::RowCount; ++row)
            cells << listing.at(FolderListing::Row(row), i);
        out << cells.join(u'|');
    }
    return out;
}

// The parser's return value and the listing's own count must agree. If they differ, the single
// text returned here matches no expected list, so the caller's comparison fails and shows the
// cause.
QStringList parsed(const QByteArray &bytes)
{
    FolderListing listing;
    const int n = ModuloMMC::ParseFolderListing(bytes, listing);
    if (n != listing.count())
        return {QStringLiteral("count mismatch")};
    return entries(listing);
}

// Both end in CR LF, so replacing the line ends of a finished document also changes these. Head
// opens a folder-listing element, whose name starts like "folder" but which must never become an
// entry itself.
const QByteArray Head = "<?xml version=\"1.0\"?>\r\n<folder-listing version=\"1.0\">\r\n";
const QByteArray Tail = "</folder-listing>\r\n";

} // namespace

class tst_folder_listing : public QObject
{
    Q_OBJECT

private slots:
    void phonesOwnDocuments();
    void obexftpdDocument();
    void eachNameDecodedOnItsOwn();
    void hostileDocumentReadInLinearTime_data();
    void hostileDocumentReadInLinearTime();
    void awkwardLines_data();
    void awkwardLines();
    void unsafeNamesDropped_data();
    void unsafeNamesDropped();
    void droppedEntriesAreLogged();
    void outputClearedFirst();
    void toVariantHasFiveRows();
    void randomBytesNeverGiveUnsafeNames();
};

void tst_folder_listing::phonesOwnDocuments()
{
    // As the phones write them: CR LF, three blanks in front, group-perm, a
    // blank before "/>", no zone; folders without a size.
    QCOMPARE(parsed(fixture("phone_x55.xml")),
             (QStringList{QStringLiteral("D|Pictures||20040615T101600|RWD"),
                          QStringLiteral("D|SMS Archive||20040615T101800|RWD"),
                          QStringLiteral("F|Logo.bmp|1342|20040615T101900|RWD"),
                          QStringLiteral("F|Ringtone.mid|81|20040615T102000|RWD")}));
    // UTF-8 and an entity in a name, Cyrillic, a file without a size.
    QCOMPARE(parsed(fixture("phone_x65.xml")),
             (QStringList{QStringLiteral("D|Data||20040615T081500|RWD"),
                          QStringLiteral("F|Caf\u00e9 & Bar.jpg|1234|20040615T101500|RWD"),
                          QStringLiteral("F|\u0424\u043e\u0442\u043e.jpg||20040615T101600|RWD")}));
}

void tst_folder_listing::obexftpdDocument()
{
    // LF only, no indent, attributes in another order, more of them, a blank
    // before "/>", and "<" and "&" raw inside the quoted names.
    QCOMPARE(parsed(fixture("obexftpd.xml")),
             (QStringList{QStringLiteral("D|docs|4096|20240102T030405Z|RWD"),
                          QStringLiteral("F|a.txt|3000|20240102T030406Z|RW"),
                          QStringLiteral("F|Gr\u00f6\u00dfe <1>.txt|7|20240102T030407Z|RW"),
                          QStringLiteral("F|R&D notes.txt|9|20240102T030408Z|RW")}));
}

void tst_folder_listing::eachNameDecodedOnItsOwn()
{
    // One name in another encoding (a Latin-1 byte that is no UTF-8) spoils
    // no other: the UTF-8 names stay as they are, Cyrillic included.
    const QByteArray body = QByteArray("<file name=\"Bilder_") + "\xc3\xa4" + ".jpg\" size=\"1\"/>\r\n"
        + "<file name=\"" + "\xd0\xa4\xd0\xbe\xd1\x82\xd0\xbe" + ".jpg\" size=\"2\"/>\r\n"
        + "<file name=\"Caf" + "\xe9" + ".jpg\" size=\"3\"/>\r\n";
    // The bytes C3 A4 are the UTF-8 form of U+00E4, and D0 A4 that of U+0424. E9 followed by a dot
    // is no valid UTF-8 sequence, so that name alone is read as Latin-1 and gives U+00E9. Decoding
    // the document as a whole would have to pick one encoding and damage the other names.
    QCOMPARE(parsed(Head + body + Tail),
             (QStringList{QStringLiteral("F|Bilder_\u00e4.jpg|1||"), QStringLiteral("F|\u0424\u043e\u0442\u043e.jpg|2||"),
                          QStringLiteral("F|Caf\u00e9.jpg|3||")}));
}

void tst_folder_listing::hostileDocumentReadInLinearTime_data()
{
    // A row describes a document as head, then the piece repeated, then tail. The piece is what
    // multiplies, so the cost of handling one piece must not depend on how much text follows it.
    QTest::addColumn<QByteArray>("piece");
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("tail");
    // One element with 200 000 quoted attributes and no "<" after them; the
    // same with values never closed; "&" after "&" in one value.
    QTest::newRow("many attributes") << QByteArray(" a=\"1\"") << QByteArray("<file name=\"x\"") << QByteArray("/>");
    QTest::newRow("values left open") << QByteArray(" a=\"<a") << QByteArray("<file") << QByteArray();
    QTest::newRow("many ampersands") << QByteArray("&") << QByteArray("<file name=\"") << QByteArray("\"/>");
}

void tst_folder_listing::hostileDocumentReadInLinearTime()
{
    QFETCH(QByteArray, piece);
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, tail);
    const QByteArray document = Head + head + piece.repeated(200000) + tail + "\r\n" + Tail;
    QElapsedTimer clock;
    // The clock starts after the document is built, so copying the repeated pieces is not counted.
    // The first row alone comes to about 1.2 MB: six bytes times 200000. The entries found are not
    // compared here, only the time.
    clock.start();
    FolderListing listing;
    ModuloMMC::ParseFolderListing(document, listing);
    // Read once it takes some tens of milliseconds; a reader that scans ahead
    // for every value takes tens of seconds.
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
}

void tst_folder_listing::awkwardLines_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("expected");
    const QString a = QStringLiteral("F|a.jpg|1234|20040615T101500Z|RWD");
    QTest::newRow("no blank before />") << QByteArray("<file name=\"a.jpg\" size=\"1234\" modified=\"20040615T101500Z\" user-perm=\"RWD\"/>\r\n")
                                        << QStringList{a};
    QTest::newRow("blank before />") << QByteArray("<file name=\"a.jpg\" size=\"1234\" modified=\"20040615T101500Z\" user-perm=\"RWD\" />\r\n")
                                     << QStringList{a};
    QTest::newRow("folder with three attributes")
        << QByteArray("<folder name=\"x\" modified=\"20040615T101500\" user-perm=\"RW\"/>\r\n")
        << QStringList{QStringLiteral("D|x||20040615T101500|RW")};
    // With no line end in the body, the closing tag from Tail follows on the same line. The entry
    // must come out the same, so the reader cannot rely on one element per line.
    QTest::newRow("last line without line end")
        << QByteArray("<file name=\"a.jpg\" size=\"1234\" modified=\"20040615T101500Z\" user-perm=\"RWD\"/>") << QStringList{a};
    QTest::newRow("tab indent")
        << QByteArray("\t<file name=\"a.jpg\" size=\"1234\" modified=\"20040615T101500Z\" user-perm=\"RWD\"/>\r\n") << QStringList{a};
    QTest::newRow("blanks around =")
        << QByteArray("<file name= \"a.jpg\" size =\"1234\" modified=  \"20040615T101500Z\" user-perm = \"RWD\"/>\n")
        << QStringList{a};
    QTest::newRow("attributes in another order, single quotes")
        << QByteArray("<file user-perm='RWD' modified='20040615T101500Z' name='a.jpg' size='1234'/>\n") << QStringList{a};
    // The CR stays alone in both passes of the test, since "<" follows it and the replacement only
    // touches CR LF pairs.
    QTest::newRow("two elements on one line, CR alone")
        << QByteArray("<folder name=\"b\"/><file name=\"c\" size=\"1\"/>\r")
        << QStringList{QStringLiteral("D|b|||"), QStringLiteral("F|c|1||")};
    // Both number forms are covered: decimal 65 is "A" and hexadecimal 42 is 66, "B". An unknown
    // entity stays as written. Decoding happens once, so "&amp;amp;" gives "&amp;" and not a bare
    // "&".
    QTest::newRow("entities")
        << QByteArray("<file name=\"&lt;1&gt; &quot;q&quot; &apos;s&apos; &#65;&#x42; &bogus; &amp;amp;\"/>\n")
        << QStringList{QStringLiteral("F|<1> \"q\" 's' AB &bogus; &amp;|||")};
    QTest::newRow("Latin-1 bytes that are not UTF-8")
        << QByteArray("<file name=\"Caf\xe9.jpg\" size=\"5\"/>\n") << QStringList{QStringLiteral("F|Caf\u00e9.jpg|5||")};
    QTest::newRow("> inside a quoted value")
        << QByteArray("<file name=\"a>b\" size=\"2\"/>\n") << QStringList{QStringLiteral("F|a>b|2||")};
    // The line end closes the open value, so the size is 12 and the folder on the next line is
    // still found. Running on to the next quote would swallow that folder's tag.
    QTest::newRow("value left open") << QByteArray("<file name=\"a.jpg\" size=\"12\n<folder name=\"b\"/>\n")
                                     << QStringList{QStringLiteral("F|a.jpg|12||"), QStringLiteral("D|b|||")};
    // The literal is split before the "e" because a hexadecimal escape takes every hex digit after
    // it: "\x9fe" would be read as one value too large for a char.
    QTest::newRow("< and & raw inside a quoted value")
        << QByteArray("<file name=\"Gr\xc3\xb6\xc3\x9f" "e <1>.txt\" size=\"7\"/>\n<file name=\"R&D <x> & y\" size=\"8\"/>\n")
        << QStringList{QStringLiteral("F|Gr\u00f6\u00dfe <1>.txt|7||"), QStringLiteral("F|R&D <x> & y|8||")};
    // Element names count as a whole. The second element begins with "folder" and even carries a
    // name, yet gives no entry.
    QTest::newRow("folder-listing and parent-folder are no entries")
        << QByteArray("<parent-folder/>\n<folder-listing-extra name=\"z\"/>\n") << QStringList{};
    // Tail comes right after the open value, so the text read is size="12</folder-listing>. The
    // expected 12 shows that the closing tag does not become part of the size.
    QTest::newRow("element cut off at the end")
        << QByteArray("<file name=\"a.jpg\" size=\"12") << QStringList{QStringLiteral("F|a.jpg|12||")};
    QTest::newRow("no element at all") << QByteArray("garbage without any tag\r\n") << QStringList{};
    QTest::newRow("comment") << QByteArray("<!-- <file name=\"hidden\"/> -->\n<file name=\"shown\"/>\n")
                             << QStringList{QStringLiteral("F|shown|||")};
}

void tst_folder_listing::awkwardLines()
{
    QFETCH(QByteArray, body);
    QFETCH(QStringList, expected);
    QCOMPARE(parsed(Head + body + Tail), expected);
    // The same entries whatever the line ends.
    QByteArray lf = Head + body + Tail;
    // Only CR LF pairs change. Rows already written with a bare LF get the second pass for Head
    // and Tail alone.
    lf.replace("\r\n", "\n");
    QCOMPARE(parsed(lf), expected);
}

void tst_folder_listing::unsafeNamesDropped_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("dot") << QByteArray(".");
    QTest::newRow("dot dot") << QByteArray("..");
    QTest::newRow("slash") << QByteArray("../etc/passwd");
    QTest::newRow("leading slash") << QByteArray("/tmp");
    QTest::newRow("backslash") << QByteArray("..\\..\\boot.ini");
    // The length is given because a QByteArray made from a plain C string stops at the first NUL
    // and would hold just "a".
    QTest::newRow("NUL byte") << QByteArray("a\0b", 3);
    // The entry goes as a whole. Cutting the name at the line feed would let a file "a" through,
    // which the phone never listed.
    QTest::newRow("newline") << QByteArray("a\nb");
    // The reference stands for ESC and looks harmless until it is decoded, so names have to be
    // checked after decoding. The two rows at the end do the same for "/" (hexadecimal 2F) and "\"
    // (decimal 92).
    QTest::newRow("control char reference") << QByteArray("a&#27;[2Jb");
    QTest::newRow("DEL") << QByteArray("a\x7f");
    QTest::newRow("slash as reference") << QByteArray("..&#x2F;x");
    QTest::newRow("backslash as reference") << QByteArray("..&#92;x");
}

void tst_folder_listing::unsafeNamesDropped()
{
    QFETCH(QByteArray, name);
    // The bad name appears as a file with a size, as a folder and as a file without a size, on
    // both sides of a good folder. Only "ok" may remain, so a dropped entry must neither stop the
    // reading nor shift the cells of its neighbour.
    const QByteArray body = "<file name=\"" + name + "\" size=\"1\"/>\r\n<folder name=\"ok\"/>\r\n<folder name=\"" + name
        + "\"/>\r\n<file name=\"" + name + "\"/>\r\n";
    QCOMPARE(parsed(Head + body + Tail), QStringList{QStringLiteral("D|ok|||")});
    // An entry without a name at all goes the same way.
    QCOMPARE(parsed(Head + "<file size=\"1\"/>\r\n" + Tail), QStringList{});
}

void tst_folder_listing::droppedEntriesAreLogged()
{
    // Other tests here drop entries too, so the old log is removed first. Otherwise a line from an
    // earlier test could satisfy the check below.
    QFile::remove(Debug::LogFilePath());
    parsed(Head + "<file name=\"../x\u001b\"/>\r\n" + Tail);
    QFile log(Debug::LogFilePath());
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    // The name has two faults, a slash and an ESC, and the separator is the reason given. The ESC
    // is written out as the four characters \x1b, so the phone's control characters do not reach
    // the log raw.
    QVERIFY2(text.contains("entry dropped (path separator): \"../x\\x1b\""), text.constData());
}

void tst_folder_listing::outputClearedFirst()
{
    FolderListing listing;
    // The same listing object is used for both calls. It must really hold four entries first, or
    // finding it empty afterwards would prove nothing.
    QCOMPARE(ModuloMMC::ParseFolderListing(fixture("phone_x55.xml"), listing), 4);
    // A listing that does not read leaves nothing of the previous folder.
    QCOMPARE(ModuloMMC::ParseFolderListing("\xff\xfe garbage", listing), 0);
    QVERIFY(listing.isEmpty());
    for (const QStringList &row : listing.rows)
        QVERIFY(row.isEmpty());
}

void tst_folder_listing::toVariantHasFiveRows()
{
    FolderListing listing;
    ModuloMMC::ParseFolderListing(fixture("phone_x55.xml"), listing);
    const QVariantList rows = listing.toVariant().toList();
    // The variant is ordered by row, not by entry: five lists, each with one cell per entry. Index
    // 0 is the kind, 1 the name and 2 the size, so position 2 in each list belongs to the third
    // entry, Logo.bmp with 1342 bytes.
    QCOMPARE(rows.size(), 5);
    QCOMPARE(rows.at(0).toStringList(), (QStringList{"D", "D", "F", "F"}));
    QCOMPARE(rows.at(1).toStringList().at(2), QStringLiteral("Logo.bmp"));
    QCOMPARE(rows.at(2).toStringList().at(2), QStringLiteral("1342"));
}

void tst_folder_listing::randomBytesNeverGiveUnsafeNames()
{
    // Mutations of a real listing with hostile pieces spliced in: whatever
    // comes out is a safe name.
    const QByteArray base = fixture("phone_x55.xml") + fixture("obexftpd.xml");
    const QList<QByteArray> pieces = {"/", "\\", "..", "&#0;", "&#x2f;", "\n", "\"", "'", "<", ">", "=", "<file name=\"",
                                      "\0", "\x1b", "&amp;", "/>"};
    // The fixed seed gives the same mutations on every run, so a failure can be repeated.
    QRandomGenerator random(24);
    int entries = 0;
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes = base;
        // One to eight edits a round: an insertion, a removal of one to six bytes, or one byte
        // overwritten. The offset is drawn from the current size each time, because earlier edits
        // have moved the end.
        const int edits = 1 + int(random.bounded(8));
        for (int e = 0; e < edits; ++e) {
            const qsizetype at = random.bounded(int(bytes.size()));
            switch (random.bounded(3)) {
            case 0:
                bytes.insert(at, pieces.at(random.bounded(int(pieces.size()))));
                break;
            case 1:
                bytes.remove(at, 1 + random.bounded(6));
                break;
            default:
                bytes[at] = char(random.bounded(256));
            }
        }
        FolderListing listing;
        ModuloMMC::ParseFolderListing(bytes, listing);
        for (const QString &name : listing.rows[FolderListing::Name]) {
            // The reader's own rule is the judge here; it returns an empty text for an acceptable
            // name. This loop therefore shows that no path through the parser skips the rule,
            // while the rule itself is tested by the fixed names in unsafeNamesDropped.
            QVERIFY2(FolderListingReader::UnsafeNameReason(name).isEmpty(), qPrintable(name));
            ++entries;
        }
        // An index means the same entry in every row only while all rows are equally long. An
        // entry dropped halfway must not leave a cell behind.
        for (const QStringList &row : listing.rows)
            QCOMPARE(row.size(), listing.count());
    }
    // Without this floor the test would also pass if the parser returned nothing at all, since the
    // name check would then never run.
    QVERIFY(entries > 1000); // the mutations left most entries readable
}

QTEST_GUILESS_MAIN(tst_folder_listing)
#include "tst_folder_listing.moc"
