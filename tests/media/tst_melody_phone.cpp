// The custom melody slots and the ring-tone commands against the simulated
// phone, through the program's own link (a pseudo-terminal as the serial
// port, TCP as the IrDA bridge): the reading of the ring-tone range and
// setting and of every slot with its commands, time-outs, local copies and
// table; empty slots and replies cut short that keep a good copy; uploads
// in blocks of 126 bytes byte for byte, with the status percentages, the
// largest file, and what is refused before anything is sent (too long, no
// MIDI file, no file) or by the phone; a melody written and read back
// byte-identical and read by an independent MIDI reader (python3-mido,
// skipped when missing) with the same tracks and events; deleting a slot;
// alert mode, vibration, preview and storing of the ring tone.

#include "media_bench.h"

#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/at_link.h"
#include "link/link_state.h"
#include "link/phone_identity.h"
#include "link/wait_window.h"
#include "media/binary_slots.h"
#include "media/melody_slots.h"
#include "media/ring_tones.h"
#include "platform/user_prompts.h"
#include "debian_python.h"
#include "test_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using LinkFixture::Kind;
using MediaBench::Bench;
using MediaBench::fileBytes;
using MediaBench::writeFile;

namespace {

constexpr int TickMs = 20;

QString slotFile(int slot)
{
    return MelodySlots::localFile(slot);
}

// What the status bar and the progress bar were shown during an upload.
struct Shown {
    QStringList texts;
    int blocks = 0;
    QList<int> steps;
    BinarySlots::UploadProgress progress()
    {
        BinarySlots::UploadProgress p;
        p.showText = [this](const QString &text) { texts << text; };
        p.start = [this](int n) { blocks = n; };
        p.step = [this](int b) { steps << b; };
        return p;
    }
};

} // namespace

class TestMelodyPhone : public QObject
{
    Q_OBJECT

    QTemporaryDir files;

    QString pcFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = files.filePath(name);
        writeFile(path, bytes);
        return path;
    }

    // The S45 as the identification leaves it: four custom slots.
    void asS45()
    {
        PhoneModel = 5;
        MelodieCustom = Identity::MelodySlotsOf(5, 5);
        Modulo1::ResetMelodySlots();
    }

private slots:
    void init()
    {
        TestSupport::resetProgramState();
        LinkFixture::resetLinkLayer(TickMs);
        Identity::resetForTests();
        RingTones::resetForTests();
        asS45();
    }

    void readEverySlot_data() { LinkFixture::addKindRows(); }
    void readEverySlot()
    {
        QFETCH(Kind, kind);
        Bench bench(kind);
        QVERIFY(bench.link.open());
        const QByteArray chime = bench.media().melodies.value(3);
        const QByteArray scale = bench.media().melodies.value(1);
        QCOMPARE(chime.size(), 85);
        QCOMPARE(scale.size(), 373); // three parts

        QCOMPARE(Modulo1::ReadMelodiesFromPhone(), qint16(2));

        QCOMPARE(bench.lines(), (QStringList{"AT^SRTC=?", "AT^SRTC?", "AT^SBNR=mid,0", "AT^SBNR=mid,1",
                                             "AT^SBNR=mid,2", "AT^SBNR=mid,3"}));
        const QList<int> timeouts{6, 6, 30, 30, 30, 30};
        for (int i = 0; i < bench.sent.size(); ++i) {
            QCOMPARE(bench.sent.at(i).timeout, timeouts.at(i));
            QCOMPARE(bench.sent.at(i).waitMessage, Txt(368));
        }
        QVERIFY(!WaitWindow::IsShown());
        QCOMPARE(RingTones::ToneSlider.max, 41);
        QCOMPARE(RingTones::VolumeSlider.max, 4);
        QCOMPARE(MelodieTotali, qint16(41));
        QCOMPARE(RingTones::ToneSlider.value, 5);
        QCOMPARE(RingTones::VolumeSlider.value, 3);
        // Phone index 1 is slot 3, index 3 slot 1; the empty ones have no copy.
        QCOMPARE(MelodySlotTable, (QList<bool>{false, true, false, true}));
        QCOMPARE(fileBytes(slotFile(1)), chime);
        QCOMPARE(fileBytes(slotFile(3)), scale);
        QVERIFY(!QFile::exists(slotFile(2)));
        QVERIFY(!QFile::exists(slotFile(4)));
    }

    void emptySlotKeepsTheEarlierCopy()
    {
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        writeFile(slotFile(4), "earlier copy");
        MelodySlotTable[0] = true;

        Modulo1::ReadMelodiesFromPhone();

        QVERIFY(!MelodySlotTable.at(0));
        QCOMPARE(fileBytes(slotFile(4)), QByteArray("earlier copy"));
    }

    void replyCutShortKeepsTheGoodCopy_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("stops");
        const QByteArray part = "\r\n^SBNR: \"mid\",1,1,3\r\n" + QByteArray(252, 'A') + "\r\n";
        // The phone falls silent after the first of three parts: the read
        // stops there (the next would only wait on the same silence), and
        // says so.
        QTest::newRow("silence") << part << true;
        // It ends with OK after the first of three parts.
        QTest::newRow("parts missing") << part + "\r\nOK\r\n" << false;
        // The line of the last part is cut, the count is right.
        QTest::newRow("last part cut") << QByteArray("\r\n^SBNR: \"mid\",1,1,1\r\n4D54686\r\n\r\nOK\r\n") << false;
    }
    void replyCutShortKeepsTheGoodCopy()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, stops);
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        Prompts::ScriptedPrompts prompts;
        writeFile(slotFile(3), "good copy");
        bench.link.phone.script("AT^SBNR=mid,1", reply);
        if (stops)
            bench.link.phone.fallSilentAfterAnswering("AT^SBNR=mid,1");

        QCOMPARE(Modulo1::ReadMelodiesFromPhone(), qint16(stops ? 0 : 1));

        QCOMPARE(MelodySlotTable, (QList<bool>{false, false, false, !stops}));
        QCOMPARE(fileBytes(slotFile(3)), QByteArray("good copy"));
        if (stops) {
            QVERIFY(bench.lines().endsWith(QStringLiteral("AT^SBNR=mid,1")));
            QCOMPARE(prompts.messages(), QStringList{Txt(958) + QStringLiteral("\n\n") + Txt(895)});
        } else {
            // The slots after it are read all the same.
            QVERIFY(bench.lines().endsWith(QStringLiteral("AT^SBNR=mid,3")));
            QVERIFY(prompts.messages().isEmpty());
        }
    }

    void noCustomSlots()
    {
        Bench bench(Kind::Serial, QStringLiteral("s35"));
        QVERIFY(bench.link.open());
        PhoneModel = 1;
        MelodieCustom = 0;
        Modulo1::ResetMelodySlots();

        QCOMPARE(Modulo1::ReadMelodiesFromPhone(), qint16(0));

        QCOMPARE(bench.lines(), (QStringList{"AT^SRTC=?", "AT^SRTC?"}));
        QCOMPARE(MelodySlotTable, QList<bool>{false});
        QCOMPARE(MelodieTotali, qint16(31));
    }

    void uploadInBlocks_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("252 bytes, serial") << Kind::Serial << 252 << QStringList{"0%", "50%", "100%"};
        QTest::newRow("253 bytes, serial") << Kind::Serial << 253 << QStringList{"0%", "33%", "66%", "100%"};
        QTest::newRow("253 bytes, socket") << Kind::Socket << 253 << QStringList{"0%", "33%", "66%", "100%"};
    }
    void uploadInBlocks()
    {
        QFETCH(Kind, kind);
        QFETCH(int, bytes);
        QFETCH(QStringList, texts);
        Bench bench(kind);
        QVERIFY(bench.link.open());
        const QByteArray midi = MediaBench::midiOfSize(bytes);
        QCOMPARE(midi.size(), bytes);
        Shown shown;
        BinarySlots::UploadProgress progress = shown.progress();

        QVERIFY(Modulo1::SendMelodyToPhone(pcFile(QStringLiteral("tune.mid"), midi), progress, 2));

        const int blocks = int(texts.size()) - 1;
        QStringList expected{"AT^SBNW=mid,2,0"};
        for (int b = 1; b <= blocks; ++b)
            expected << QStringLiteral("AT^SBNW=mid,2,%1,%2").arg(b).arg(blocks);
        QCOMPARE(bench.lines(), expected);
        QCOMPARE(bench.sent.first().timeout, 10);
        for (int i = 1; i < bench.sent.size(); ++i)
            QCOMPARE(bench.sent.at(i).timeout, 6);
        // Each block's digits, upper case, 252 to a block.
        const QList<QByteArray> data = bench.link.phone.receivedData();
        QCOMPARE(data.size(), blocks);
        for (int b = 0; b < blocks; ++b)
            QCOMPARE(data.at(b), midi.mid(b * 126, 126).toHex().toUpper());
        QCOMPARE(bench.media().melodies.value(2), midi);
        QCOMPARE(shown.texts, texts);
        QCOMPARE(shown.blocks, blocks);
        QCOMPARE(shown.steps.size(), blocks);
        // An upload leaves the table as it was.
        QCOMPARE(MelodySlotTable, QList<bool>(4, false));
    }

    void largestFile()
    {
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        const QByteArray midi = MediaBench::midiOfSize(32130);
        Shown shown;
        BinarySlots::UploadProgress progress = shown.progress();

        QVERIFY(Modulo1::SendMelodyToPhone(pcFile(QStringLiteral("long.mid"), midi), progress, 0));

        QCOMPARE(bench.lines().size(), 1 + 255);
        QCOMPARE(bench.lines().last(), QStringLiteral("AT^SBNW=mid,0,255,255"));
        QCOMPARE(bench.media().melodies.value(0), midi);
        QCOMPARE(shown.texts.last(), QStringLiteral("100%"));
    }

    void refusedBeforeAnythingIsSent_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // empty: no file at all
        QTest::newRow("one byte too long") << MediaBench::midiOfSize(32131);
        QTest::newRow("no MIDI file") << QByteArray("RIFF\x24\x00\x00\x00WAVEfmt ", 16);
        QTest::newRow("empty file") << QByteArray("");
        QTest::newRow("no file") << QByteArray();
    }
    void refusedBeforeAnythingIsSent()
    {
        QFETCH(QByteArray, bytes);
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        const QByteArray before = bench.media().melodies.value(3);
        const QString path = bytes.isNull() ? files.filePath(QStringLiteral("missing.mid"))
                                            : pcFile(QStringLiteral("file.mid"), bytes);
        Shown shown;
        BinarySlots::UploadProgress progress = shown.progress();

        QVERIFY(!Modulo1::SendMelodyToPhone(path, progress, 3));

        QVERIFY(bench.lines().isEmpty());
        QCOMPARE(bench.media().melodies.value(3), before);
        QCOMPARE(shown.texts, QStringList{"0%"});
        QCOMPARE(shown.blocks, 0);
    }

    void refusedByThePhone_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("refusedPart");
        QTest::addColumn<QStringList>("lines");
        // The phone takes no data for the second block.
        QTest::newRow("block refused") << 2 << 2
                                       << QStringList{"AT^SBNW=mid,2,0", "AT^SBNW=mid,2,1,3", "AT^SBNW=mid,2,2,3"};
        // A slot the phone does not have: no prompt.
        QTest::newRow("no prompt") << 7 << 0 << QStringList{"AT^SBNW=mid,7,0", "AT^SBNW=mid,7,1,3"};
    }
    void refusedByThePhone()
    {
        QFETCH(int, index);
        QFETCH(int, refusedPart);
        QFETCH(QStringList, lines);
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        bench.media().refuseDataOfPart = refusedPart;
        Shown shown;
        BinarySlots::UploadProgress progress = shown.progress();

        QVERIFY(!Modulo1::SendMelodyToPhone(pcFile(QStringLiteral("tune.mid"), MediaBench::midiOfSize(300)), progress,
                                            index));

        QCOMPARE(bench.lines(), lines);
        QVERIFY(!bench.media().melodies.contains(index));
    }

    void phoneSilentAfterTheDataFails()
    {
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        Shown shown;
        BinarySlots::UploadProgress progress = shown.progress();
        // The prompt, then nothing after the block's Ctrl-Z.
        bench.link.phone.script("AT^SBNW=mid,2,1,1", "\r\n> ");

        QVERIFY(!Modulo1::SendMelodyToPhone(pcFile(QStringLiteral("tune.mid"), MediaBench::midiOfSize(100)), progress,
                                            2));
        QVERIFY(shown.steps.isEmpty());
    }

    void writtenAndReadBackByAnIndependentReader()
    {
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        const QByteArray tune = MediaBench::tuneMidi();
        QVERIFY(tune.size() > 2 * 126); // three blocks
        const QString original = pcFile(QStringLiteral("tune.mid"), tune);
        Shown shown;
        BinarySlots::UploadProgress progress = shown.progress();

        QVERIFY(Modulo1::SendMelodyToPhone(original, progress, 2));
        Modulo1::ReadMelodiesFromPhone();

        // Phone index 2 is slot 2.
        QVERIFY(MelodySlotTable.at(2));
        QCOMPARE(fileBytes(slotFile(2)), tune);

        PYTHON_WITH_OR_SKIP(python, "mido");
        QProcess reader;
        reader.start(python,
                     {TestSupport::sourceFile(QStringLiteral("tests/media/midi_reader.py")), original, slotFile(2),
                      slotFile(1)});
        QVERIFY(reader.waitForFinished(30000));
        QCOMPARE(reader.exitCode(), 0);
        const QJsonArray found = QJsonDocument::fromJson(reader.readAllStandardOutput()).array();
        QCOMPARE(found.size(), 3);
        // The copy read back holds what was written, track by track.
        QCOMPARE(found.at(1), found.at(0));
        const QJsonObject midi = found.at(1).toObject();
        QCOMPARE(midi.value(QStringLiteral("type")).toInt(), 1);
        QCOMPARE(midi.value(QStringLiteral("ticks_per_beat")).toInt(), 120);
        const QJsonArray tracks = midi.value(QStringLiteral("tracks")).toArray();
        QCOMPARE(tracks.size(), 2);
        const QJsonObject tempo = tracks.at(0).toArray().at(2).toObject();
        QCOMPARE(tempo.value(QStringLiteral("type")).toString(), QStringLiteral("set_tempo"));
        QCOMPARE(tempo.value(QStringLiteral("tempo")).toInt(), 500000);
        int notes = 0;
        for (const QJsonValue &event : tracks.at(1).toArray())
            if (event.toObject().value(QStringLiteral("type")).toString() == u"note_on")
                ++notes;
        QCOMPARE(notes, 2 * 38); // each note on, and off as a note on of velocity 0
        // The phone's own melody (slot 1) reads as a MIDI file too.
        QCOMPARE(found.at(2).toObject().value(QStringLiteral("tracks")).toArray().size(), 1);
    }

    void deleteSlot()
    {
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());
        MelodySlotTable = {false, true, false, true};

        QVERIFY(MelodySlots::DeleteSlot(3));
        QCOMPARE(bench.lines(), QStringList{"AT^SBNW=mid,3,0"});
        QCOMPARE(bench.sent.first().timeout, 6);
        QCOMPARE(MelodySlotTable, (QList<bool>{false, true, false, false}));
        QVERIFY(!bench.media().melodies.contains(3));

        // A slot the phone refuses keeps its mark.
        MelodySlotTable[3] = true;
        bench.link.phone.script("AT^SBNW=mid,3,0", "\r\nERROR\r\n");
        QVERIFY(!MelodySlots::DeleteSlot(3));
        QVERIFY(MelodySlotTable.at(3));
    }

    void alertModeAndVibration()
    {
        Bench bench(Kind::Serial);
        QVERIFY(bench.link.open());

        QVERIFY(Modulo1::SetAlertMode(1));
        QCOMPARE(AlertMode, quint8(1));
        QVERIFY(Modulo1::SetAlertMode(0));
        QCOMPARE(AlertMode, quint8(0));
        QCOMPARE(bench.media().alert, 0);
        // A mode the phone refuses is not taken.
        QVERIFY(!Modulo1::SetAlertMode(5));
        QCOMPARE(AlertMode, quint8(0));
        bench.media().alert = 2;
        Modulo1::ReadAlertMode();
        QCOMPARE(AlertMode, quint8(2));

        Modulo1::SetVibration(1);
        QCOMPARE(Modulo1::ReadVibration(), quint8(1));
        Modulo1::SetVibration(0);
        QCOMPARE(Modulo1::ReadVibration(), quint8(0));
        // The mode carries a blank before its digit, the vibration none.
        QCOMPARE(bench.lines(), (QStringList{"AT+CALM= 1", "AT+CALM= 0", "AT+CALM= 5", "AT+CALM?", "AT+CVIB=1",
                                             "AT+CVIB?", "AT+CVIB=0", "AT+CVIB?"}));
    }

    void noVibrationControl()
    {
        Bench bench(Kind::Serial, QStringLiteral("d25"));
        QVERIFY(bench.link.open());
        QCOMPARE(Modulo1::ReadVibration(), quint8(2));
        Connected = false;
        Link::PortaChiudi();
        // Without a link the query fails as well.
        QCOMPARE(Modulo1::ReadVibration(), quint8(2));
    }

    void previewAndStore()
    {
        Bench bench(Kind::Socket);
        QVERIFY(bench.link.open());

        RingTones::Play(39, 1);
        QVERIFY(bench.media().playing);
        QCOMPARE(bench.media().tone, 39);
        RingTones::Stop(QStringLiteral("5"), QStringLiteral("3"));
        QVERIFY(!bench.media().playing);
        QCOMPARE(bench.media().tone, 5);
        QCOMPARE(bench.media().volume, 3);
        QVERIFY(RingTones::Store(12, 2));
        QCOMPARE(bench.media().tone, 12);
        QVERIFY(!RingTones::Store(99, 2));
        // Nothing stored was ever read: the stop only stops.
        RingTones::Stop(QString(), QString());
        QCOMPARE(bench.lines(), (QStringList{"AT^SRTC=39,1", "AT^SRTC", "AT^SRTC", "AT^SRTC=5,3", "AT^SRTC=12,2",
                                             "AT^SRTC=99,2", "AT^SRTC"}));
    }
};

QTEST_GUILESS_MAIN(TestMelodyPhone)
#include "tst_melody_phone.moc"
