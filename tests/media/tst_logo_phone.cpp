// The logo slots of the older phones and the picture settings of the phones
// with a file system, against the simulated phone through the program's own
// link (a pseudo-terminal as the serial port, TCP as the IrDA bridge): a
// slot read into its local copy with its command, time-out and wait text;
// an empty slot; bitmaps written in blocks of 126 bytes and read back
// byte-identical, the largest block count's last block whole; the status
// percentages; files refused before anything is sent (no bitmap, a header
// that lies about the size, a PNG named .bmp); deleting a slot; the AT^SSET
// queries, sets and clears with the drive and the escaped separators of
// each family, paths refused before they are sent, a set the phone does
// not confirm; and the whole-file helpers.

#include "media_bench.h"
#include "picture_files.h"

#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/at_link.h"
#include "link/link_state.h"
#include "link/operation_stops.h"
#include "link/wait_window.h"
#include "media/binary_files.h"
#include "media/binary_slots.h"
#include "media/logo_slots.h"
#include "media/phone_pictures.h"
#include "phonesim/obex_front_end.h"
#include "phonesim/picture_commands.h"
#include "platform/user_prompts.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <QTest>

using LinkFixture::Kind;
using MediaBench::Bench;
using MediaBench::fileBytes;
using MediaBench::writeFile;

namespace {

// Runs the program's picture functions against a simulated phone and compares three things: the
// command lines the phone received, the phone's stored pictures, and the program's own globals and
// local files. A test builds a Bench, opens its link, sets up the phone's pictures or faults,
// calls the function and then checks all sides. The globals PhoneModel, LogoSlot, LogoLoaded and
// PhonePictureFiles steer the calls and carry their results, so init puts them back before each
// test.
constexpr int TickMs = 20;
// The escape character, expected before each slash of a path in an AT^SSET command.
const QString Esc = QString(QChar(27));

// A reference into the phone's live state: a test can change slots or set refusals through it
// while the link is open.
PhoneSim::SimPhonePictures &pictures(Bench &bench)
{
    return PhoneSim::phonePicturesOf(bench.link.phone);
}

// Records what an upload reports. The callbacks made by progress() hold a pointer to this object,
// so it must outlive them and must not be copied or moved in between.
struct Shown {
    QStringList texts;
    int blocks = 0;
    BinarySlots::UploadProgress progress()
    {
        BinarySlots::UploadProgress p;
        p.showText = [this](const QString &text) { texts << text; };
        p.start = [this](int n) { blocks = n; };
        return p;
    }
};

} // namespace

class TestLogoPhone : public QObject
{
    Q_OBJECT

    QTemporaryDir files;

    QString pcFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = files.filePath(name);
        writeFile(path, bytes);
        return path;
    }

private slots:
    // The model and slot are set after the resets, so they hold whatever the resets leave in these
    // globals. The local copy is a file and would outlast a test: without its removal a read that
    // stored nothing could still find the right bytes from an earlier one.
    void init()
    {
        TestSupport::resetProgramState();
        LinkFixture::resetLinkLayer(TickMs);
        PhoneModel = 5; // S45
        LogoSlot = 0;
        LogoLoaded = false;
        PhonePictureFiles = {};
        QFile::remove(LogoSlots::localFile());
    }

    void readSlot_data() { LinkFixture::addKindRows(); }
    void readSlot()
    {
        QFETCH(Kind, kind);
        Bench bench(kind);
        QVERIFY(bench.link.open());
        const QByteArray logo = pictures(bench).bitmaps.value(0);
        // 798 = 6 * 126 + 42, so the last part is a short one and the reply must be joined from
        // all seven.
        QCOMPARE(logo.size(), 798); // seven blocks

        QVERIFY(Modulo1::ReadLogoFromPhone());

        // One command brings every part; a second line here would mean that the read was repeated.
        QCOMPARE(bench.lines(), QStringList{"AT^SBNR=bmp,0"});
        QCOMPARE(bench.sent.first().timeout, 10);
        QCOMPARE(bench.sent.first().waitMessage, Txt(367));
        // The window was up while the command went out, as the recorded message shows, and must be
        // gone once the read returns.
        QVERIFY(!WaitWindow::IsShown());
        QCOMPARE(fileBytes(LogoSlots::localFile()), logo);
        QVERIFY(LogoLoaded);
    }

    // Slot 2 of the simulated S45 holds nothing. That is a final answer, so the read ends after
    // one command, and the earlier copy must survive because it is replaced only by an object that
    // arrived.
    void emptySlotKeepsTheLocalCopy()
    {
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        writeFile(LogoSlots::localFile(), "earlier");
        LogoSlot = 2;
        QVERIFY(!Modulo1::ReadLogoFromPhone());
        QCOMPARE(bench.lines(), QStringList{"AT^SBNR=bmp,2"}); // no second attempt
        QCOMPARE(fileBytes(LogoSlots::localFile()), QByteArray("earlier"));
        QVERIFY(!LogoLoaded);
    }

    // Unlike an empty slot, a slot number outside the phone's range makes the read repeat the same
    // command; the comparison demands exactly fifteen lines, no more and no fewer.
    void refusedReadsAreTriedFifteenTimes()
    {
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        LogoSlot = 7; // the S45 has slots 0 to 3: every read is refused
        QVERIFY(!Modulo1::ReadLogoFromPhone());
        QCOMPARE(bench.lines(), QStringList(15, QStringLiteral("AT^SBNR=bmp,7")));
        QVERIFY(!LogoLoaded);
    }

    // A file of 1086 bytes goes in nine blocks, the last of 78 bytes, and
    // comes back whole.
    void writeAndReadBack_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("blocks");
        for (Kind kind : {Kind::Serial, Kind::Socket}) {
            const char *name = LinkFixture::nameOf(kind);
            // Each size less the 62-byte header must be a multiple of 4, since bitmapOfSize builds
            // whole rows: 250 - 62 = 188, or 47 rows. In blocks, 250 is 126 + 124.
            QTest::addRow("%s 250", name) << kind << 250 << 2;
            QTest::addRow("%s 1086", name) << kind << 1086 << 9;
        }
        // 290 = 2 * 126 + 38. Three blocks are the case whose percentages do not divide evenly,
        // checked in the test below.
        QTest::addRow("serial 3 blocks") << Kind::Serial << 290 << 3;
    }
    void writeAndReadBack()
    {
        QFETCH(Kind, kind);
        QFETCH(int, size);
        QFETCH(int, blocks);
        Bench bench(kind);
        QVERIFY(bench.link.open());
        LogoSlot = 1;
        const QByteArray bmp = PictureFiles::bitmapOfSize(size);
        QCOMPARE(bmp.size(), size);
        Shown shown;
        BinarySlots::UploadProgress progress = shown.progress();
        QVERIFY(Modulo1::SendLogoToPhone(pcFile("sent.bmp", bmp), progress));

        // Block number 0 without a count empties the slot, the same command a deletion sends. The
        // data blocks then count from 1, each with the total.
        QStringList expected{"AT^SBNW=bmp,1,0"};
        for (int b = 1; b <= blocks; ++b)
            expected << QStringLiteral("AT^SBNW=bmp,1,%1,%2").arg(b).arg(blocks);
        QCOMPARE(bench.lines(), expected);
        for (const auto &sent : bench.sent)
            QCOMPARE(sent.timeout, 10);
        const QList<QByteArray> data = bench.link.phone.receivedData();
        QCOMPARE(data.size(), blocks);
        // The phone gets two upper-case digits for each byte, so a full block is 252 characters.
        for (int b = 0; b < blocks; ++b)
            QCOMPARE(data.at(b), bmp.mid(b * 126, 126).toHex().toUpper());
        // The last block is not padded: for 1086 bytes it is 2 * (1086 - 126 * 8) = 156 digits.
        QCOMPARE(data.last().size(), 2 * (size - 126 * (blocks - 1)));
        QCOMPARE(shown.blocks, blocks);
        // The percentage is rounded down, 2 of 3 giving 66, and a text for 0% comes before the
        // first block, so three blocks show four texts.
        if (blocks == 3)
            QCOMPARE(shown.texts, (QStringList{"0%", "33%", "66%", "100%"}));
        QCOMPARE(pictures(bench).bitmaps.value(1), bmp);

        bench.sent.clear();
        // LogoSlot is still 1, so this reads the slot just written.
        QVERIFY(Modulo1::ReadLogoFromPhone());
        QCOMPARE(fileBytes(LogoSlots::localFile()), bmp);
    }

    void hexDigitsOfBytes()
    {
        // 62 bytes of header and two rows of 4. Bytes 66 and 67 open the second row, inside the
        // first block. The 10 must become 0A: with its leading zero lost, every later digit would
        // shift by one.
        QByteArray bmp = PictureFiles::bitmapOfSize(70);
        bmp[66] = char(10);
        bmp[67] = char(255);
        QVERIFY(BinarySlots::hexBlocksOf(bmp).first().contains(QStringLiteral("0AFF")));
    }

    // What goes into a slot that the send empties first: a sound bitmap,
    // nothing else; nothing is sent for the others.
    void refusedFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray lying = PictureFiles::bitmap(10, 10);
        // Byte 2 is the low byte of the file size in the header. The file has 54 + 10 * 32 = 374
        // bytes, and the header now claims 414.
        lying[2] = char(lying.at(2) + 40);
        QByteArray outside = PictureFiles::bitmap(10, 10);
        // Bytes 10 and 11 are the low half of the offset to the pixels, low byte first: 0x7FF0 =
        // 32752, far past the end of a 374-byte file.
        outside[10] = char(0xF0);
        outside[11] = char(0x7F);
        QTest::newRow("png named bmp") << QByteArray::fromHex("89504E470D0A1A0A0000000D49484452");
        QTest::newRow("gif") << PictureFiles::animatedGif({10});
        QTest::newRow("size that lies") << lying;
        QTest::newRow("pixels outside") << outside;
        // Six bytes whose size field claims 16, ending before the rest of the header.
        QTest::newRow("header cut") << QByteArray("BM\x10\x00\x00\x00", 6);
        QTest::newRow("empty") << QByteArray();
        // 62 + 32080 = 32142 bytes, 12 more than the 255 blocks of 126 bytes, 32130, that an
        // object may have. The bitmap itself is well formed, so length alone must refuse it.
        QTest::newRow("too long") << PictureFiles::bitmapOfSize(62 + 4 * 8020);
    }
    void refusedFiles()
    {
        QFETCH(QByteArray, bytes);
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        const QByteArray before = pictures(bench).bitmaps.value(0);
        Shown shown;
        BinarySlots::UploadProgress progress = shown.progress();
        // Every row goes out under a .bmp name, so the refusal has to come from the content.
        QVERIFY(!Modulo1::SendLogoToPhone(pcFile("picture.bmp", bytes), progress));
        // The check has to run before the first command, because that command already empties the
        // slot.
        QVERIFY(bench.lines().isEmpty());
        QCOMPARE(pictures(bench).bitmaps.value(0), before);
        QVERIFY(!LogoSlots::bitmapFault(bytes).isEmpty());
    }

    // The send stops at the refused second block: the third is never offered. The slot was emptied
    // by the first command, so a failed send leaves it without the old logo too.
    void refusedBlockFailsTheSend()
    {
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        pictures(bench).refuseDataOfPart = 2;
        Shown shown;
        BinarySlots::UploadProgress progress = shown.progress();
        QVERIFY(!Modulo1::SendLogoToPhone(pcFile("sent.bmp", PictureFiles::bitmapOfSize(290)), progress));
        QCOMPARE(bench.lines(), (QStringList{"AT^SBNW=bmp,0,0", "AT^SBNW=bmp,0,1,3", "AT^SBNW=bmp,0,2,3"}));
        QVERIFY(!pictures(bench).bitmaps.contains(0));
    }

    // A deletion is the upload's emptying command on its own, with a time-out of 6 in place of 10.
    // It also clears LogoLoaded, set beforehand to make the change visible, and a later read finds
    // the slot empty.
    void deleteSlot()
    {
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        LogoLoaded = true;
        QVERIFY(LogoSlots::DeleteSlot());
        QCOMPARE(bench.lines(), QStringList{"AT^SBNW=bmp,0,0"});
        QCOMPARE(bench.sent.first().timeout, 6);
        QVERIFY(!LogoLoaded);
        QVERIFY(!pictures(bench).bitmaps.contains(0));
        QVERIFY(!Modulo1::ReadLogoFromPhone());
    }

    // --- picture settings of the phones with a file system ---------------

    void queryAndSet_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("logo");
        QTest::addColumn<QString>("setPath");
        QTest::addColumn<QString>("sentPath");
        QTest::addColumn<QString>("stored");
        // The S55 path gains the drive A: and a leading slash, and is stored with that slash but
        // without drive or escapes. The S65 path is sent with a leading slash and no drive, and
        // stored just as it was given.
        QTest::newRow("S55") << "s55" << 11 << "Pictures/Logo.bmp" << "Pictures/Sunset.bmp"
                             << "A:" + Esc + "/Pictures" + Esc + "/Sunset.bmp" << "/Pictures/Sunset.bmp";
        QTest::newRow("S65") << "s65" << 22 << "/Data/Pictures/Logo.bmp" << "Data/Pictures/Wallpaper.bmp"
                             << Esc + "/Data" + Esc + "/Pictures" + Esc + "/Wallpaper.bmp"
                             << "Data/Pictures/Wallpaper.bmp";
    }
    void queryAndSet()
    {
        QFETCH(QString, model);
        QFETCH(int, index);
        QFETCH(QString, logo);
        QFETCH(QString, setPath);
        QFETCH(QString, sentPath);
        QFETCH(QString, stored);
        // The model name shapes the simulated phone and PhoneModel tells the program which family
        // it faces; the two must match, or the program would send the other family's path form.
        Bench bench(Kind::Serial, model);
        QVERIFY(bench.link.open());
        PhoneModel = quint8(index);

        QCOMPARE(Modulo1::GetPhonePicture(102), logo);
        QCOMPARE(PhonePictureFiles.logo, logo);
        QCOMPARE(Modulo1::GetPhonePicture(101), QString());
        // The first number is the action: 2 asks, 1 sets and 0 clears. The last one picks the
        // picture: 101 is the screensaver, 102 the logo and 103 the wallpaper.
        QCOMPARE(bench.lines(), (QStringList{"AT^SSET=2,1,102", "AT^SSET=2,1,101"}));
        QCOMPARE(bench.sent.first().timeout, 6);

        bench.sent.clear();
        QVERIFY(Modulo1::SetPhonePicture(101, setPath));
        QCOMPARE(bench.lines(), QStringList{"AT^SSET=1,1,101,\"" + sentPath + '"'});
        QCOMPARE(PhonePictureFiles.screensaver, stored);
        QVERIFY(!Modulo1::GetPhonePicture(101).isEmpty());

        bench.sent.clear();
        // A path of spaces counts as none: the clear command goes out without a path, while the
        // program's field takes the three spaces as they are.
        QVERIFY(Modulo1::SetPhonePicture(101, QStringLiteral("   ")));
        QCOMPARE(bench.lines(), QStringList{"AT^SSET=0,1,101"});
        QCOMPARE(PhonePictureFiles.screensaver, QStringLiteral("   "));
        QCOMPARE(Modulo1::GetPhonePicture(101), QString());
    }

    // A set the phone refuses, or does not answer, keeps the path.
    void unconfirmedSets_data()
    {
        QTest::addColumn<bool>("silent");
        QTest::newRow("silence") << true;
        QTest::newRow("error") << false;
    }
    void unconfirmedSets()
    {
        QFETCH(bool, silent);
        Bench bench(Kind::Serial, QStringLiteral("s55"));
        QVERIFY(bench.link.open());
        PhoneModel = 11;
        // A path already in place, so that a set or clear that changed the field without the
        // phone's consent would show.
        PhonePictureFiles.wallpaper = QStringLiteral("/Pictures/Sunset.bmp");
        (silent ? pictures(bench).silentSets : pictures(bench).refuseSets) = true;
        QVERIFY(!Modulo1::SetPhonePicture(103, QStringLiteral("/Pictures/Logo.bmp")));
        // An empty path is the clearing form, and it needs the phone's confirmation just as a set
        // does.
        QVERIFY(!Modulo1::SetPhonePicture(103, QString()));
        QCOMPARE(PhonePictureFiles.wallpaper, QStringLiteral("/Pictures/Sunset.bmp"));
    }

    // A file the phone does not have is refused by the phone.
    void missingFileRefusedByThePhone()
    {
        Bench bench(Kind::Serial, QStringLiteral("s55"));
        QVERIFY(bench.link.open());
        PhoneModel = 11;
        // The path has an allowed form, so pathFault is not what stops it; the set fails on the
        // phone's answer and the field stays empty.
        QVERIFY(!Modulo1::SetPhonePicture(102, QStringLiteral("/Pictures/None.gif")));
        QCOMPARE(PhonePictureFiles.logo, QString());
    }

    void unsafePathsAreNotSent_data()
    {
        // The path goes between quotes in one command line: a quote would end it early, a CR would
        // end the command, and Esc is the mark the program itself puts before slashes. An
        // underscore is refused as well, although it is plain ASCII.
        QTest::addColumn<QString>("path");
        QTest::newRow("quote") << "/Pictures/a\".gif";
        QTest::newRow("quote and command") << "/Pictures/a.gif\";+CFUN=0;\"";
        QTest::newRow("CR") << "/Pictures/a.gif\rAT+CFUN=0";
        QTest::newRow("LF") << "/Pictures/a\n.gif";
        QTest::newRow("ESC") << "/Pictures/a" + Esc + ".gif";
        QTest::newRow("backslash") << "\\Pictures\\a.gif";
        QTest::newRow("not in the alphabet") << QString::fromUtf8("/Pictures/€uro✓.gif");
        QTest::newRow("underscore") << "/Pictures/my_logo.gif";
    }
    void unsafePathsAreNotSent()
    {
        QFETCH(QString, path);
        Bench bench(Kind::Serial, QStringLiteral("s55"));
        QVERIFY(bench.link.open());
        PhoneModel = 11;
        QVERIFY(!PhonePictures::pathFault(path).isEmpty());
        QVERIFY(!Modulo1::SetPhonePicture(102, path));
        // The link is open and working, so an empty list shows that the path was stopped in the
        // program.
        QVERIFY(bench.lines().isEmpty());
    }

    void answersOfQueries_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("path");
        // The bare prefix has seven characters and gives no path. With eight there is one, and its
        // last character is cut off, the place where a closing quote stands in a full answer.
        QTest::newRow("seven characters") << "^SSET: " << "";
        QTest::newRow("eight without a quote") << "abcdefgh" << "abcdefg";
        // What follows the opening quote loses the drive A:, both escapes, the leading slash and
        // the closing quote.
        QTest::newRow("drive removed") << "^SSET: 102,\"A:" + Esc + "/Pictures" + Esc + "/sun.jpg\""
                                       << "Pictures/sun.jpg";
        QTest::newRow("error") << "ERRORE" << "";
    }
    void answersOfQueries()
    {
        QFETCH(QString, answer);
        QFETCH(QString, path);
        QCOMPARE(PhonePictures::pathOfAnswer(answer), path);
    }

    void readFlexPicturesWithoutPictures()
    {
        Bench bench(Kind::Serial, QStringLiteral("s55"));
        QVERIFY(bench.link.open());
        PhoneModel = 11;
        // With no settings, all three queries come back without a path. Nothing is downloaded, so
        // no further commands follow, and the pictures still count as read.
        pictures(bench).pictures.clear();
        QVERIFY(Modulo1::ReadFlexPictures());
        QCOMPARE(bench.lines(), (QStringList{"AT^SSET=2,1,102", "AT^SSET=2,1,103", "AT^SSET=2,1,101"}));
        QVERIFY(LogoLoaded);
    }

    void readFlexPictures()
    {
        Bench bench(Kind::Serial, QStringLiteral("s55"));
        QVERIFY(bench.link.open());
        PhoneModel = 11;
        // The phone has no screensaver set, so this copy must come through untouched.
        writeFile(PhonePictures::localFile(PhonePictures::Kind::Screensaver), "kept");
        // On this model the logo read takes the AT^SSET route for all three pictures, not the
        // AT^SBNR slots.
        QVERIFY(Modulo1::ReadLogoFromPhone());
        // Only the first three lines are compared, since the downloads that follow add lines of
        // their own.
        QCOMPARE(bench.lines().mid(0, 3), (QStringList{"AT^SSET=2,1,102", "AT^SSET=2,1,103", "AT^SSET=2,1,101"}));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(bench.sent.at(i).waitMessage, Txt(367));
        QCOMPARE(PhonePictureFiles.logo, QStringLiteral("Pictures/Logo.bmp"));
        QCOMPARE(PhonePictureFiles.wallpaper, QStringLiteral("Pictures/Sunset.bmp"));
        QCOMPARE(PhonePictureFiles.screensaver, QString());
        // The two files, byte for byte, over OBEX; the link back in AT mode.
        PhoneSim::PhoneFileSystem &phoneFiles = PhoneSim::ObexFrontEnd::of(bench.link.phone).files();
        const QByteArray logo = phoneFiles.find({"Pictures", "Logo.bmp"})->data;
        const QByteArray sunset = phoneFiles.find({"Pictures", "Sunset.bmp"})->data;
        // fileBytes gives an empty array for a missing file, so empty originals would make the
        // comparisons below pass without any download.
        QVERIFY(!logo.isEmpty() && !sunset.isEmpty());
        QCOMPARE(fileBytes(PhonePictures::localFile(PhonePictures::Kind::Logo)), logo);
        QCOMPARE(fileBytes(PhonePictures::localFile(PhonePictures::Kind::Wallpaper)), sunset);
        QCOMPARE(fileBytes(PhonePictures::localFile(PhonePictures::Kind::Screensaver)), QByteArray("kept"));
        QVERIFY(!ObexMode);
        QVERIFY(LogoLoaded);
        QVERIFY(!WaitWindow::IsShown());
    }

    void readFlexPicturesWithADownloadRefused()
    {
        // The phone refuses the wallpaper's download (an OBEX error, no
        // Cancel): the logo is read, the wallpaper's copy and path stay as
        // they were, and the pictures are neither marked read nor told read.
        Prompts::ScriptedPrompts prompts;
        Bench bench(Kind::Serial, QStringLiteral("s55"));
        QVERIFY(bench.link.open());
        PhoneModel = 11;
        writeFile(PhonePictures::localFile(PhonePictures::Kind::Wallpaper), "kept");
        // OBEX names are UTF-16 with the high byte first, so S travels as 00 53.
        QByteArray sunset; // the file's name as its Name header carries it
        for (char c : QByteArray("Sunset.bmp"))
            sunset += QByteArray(1, '\0') + c;
        // Matching on the name confines the fault to requests for the wallpaper, and the logo's
        // download goes through. 0xC3 is the OBEX answer Forbidden with its final bit set.
        PhoneSim::ObexFrontEnd::of(bench.link.phone)
            .addFault({PhoneSim::ObexFrontEnd::FaultKind::Refuse,
                       [sunset](const QByteArray &request) { return request.contains(sunset); }, -1, QByteArray(1, char(0xC3))});

        QVERIFY(!Modulo1::ReadFlexPictures());

        QVERIFY(!LogoLoaded);
        const QByteArray logo = PhoneSim::ObexFrontEnd::of(bench.link.phone).files().find({"Pictures", "Logo.bmp"})->data;
        QCOMPARE(fileBytes(PhonePictures::localFile(PhonePictures::Kind::Logo)), logo);
        QCOMPARE(PhonePictureFiles.logo, QStringLiteral("Pictures/Logo.bmp"));
        QCOMPARE(fileBytes(PhonePictures::localFile(PhonePictures::Kind::Wallpaper)), QByteArray("kept"));
        // The phone did report a path for the wallpaper, but it is kept only once its file has
        // arrived; the logo's path above is there because its download succeeded.
        QCOMPARE(PhonePictureFiles.wallpaper, QString());
        // Told in part, and not as cancelled.
        QCOMPARE(prompts.messages().size(), 1);
        QVERIFY(prompts.messages().first().startsWith(Txt(OperationStop::NotAllReadText)));
        QVERIFY(!prompts.messages().first().contains(OperationStop::Reason(OperationStop::Why::Cancelled)));
        QVERIFY(!ObexMode);
        QVERIFY(!WaitWindow::IsShown());
    }

    // --- whole files -------------------------------------------------------

    void binaryFiles()
    {
        const QString path = files.filePath("whole.bin");
        QVERIFY(Modulo1::WriteBinaryFile(path, QByteArray(20, 'a')));
        // Shorter than the first write on purpose: if the old content were not cut off, ten bytes
        // of a would follow the ten of b.
        QVERIFY(Modulo1::WriteBinaryFile(path, QByteArray(10, 'b')));
        QCOMPARE(fileBytes(path), QByteArray(10, 'b'));
        QByteArray read("kept");
        QVERIFY(Modulo1::ReadBinaryFile(path, read));
        QCOMPARE(read, QByteArray(10, 'b'));
        writeFile(files.filePath("empty.bin"), {});
        read = "kept";
        // An empty file counts as a failed read, like a missing one, and neither may touch the
        // caller's bytes.
        QVERIFY(!Modulo1::ReadBinaryFile(files.filePath("empty.bin"), read));
        QVERIFY(!Modulo1::ReadBinaryFile(files.filePath("missing.bin"), read));
        QCOMPARE(read, QByteArray("kept"));
        // Folders are not created on the way, so a path through missing ones fails.
        QVERIFY(!Modulo1::WriteBinaryFile(files.filePath("no/such/folder/x.bin"), "x"));
    }
};

QTEST_MAIN(TestLogoPhone)
#include "tst_logo_phone.moc"
