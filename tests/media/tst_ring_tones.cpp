// The ring-tone replies and labels without a phone: the tone and volume
// bounds of AT^SRTC=? (two digits after the first dash, one after the
// second), the setting of AT^SRTC?, the alert mode and the vibration
// replies, the tone and volume labels with the custom melodies at the end
// of the tone range, and the slot numbering.

#include "core/string_table.h"
#include "link/phone_identity.h"
#include "media/melody_slots.h"
#include "media/ring_tones.h"
#include "test_support.h"

#include <QTest>

// The parsers come in two layers, and the tests follow them: the RingTones functions turn a reply
// into a value, with absent parts left empty, while the Modulo1 functions store such values in
// global sliders and counters. As that state is global, init resets it before each test function
// and each data row.
class TestRingTones : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        TestSupport::resetProgramState();
        RingTones::resetForTests();
        Identity::resetForTests();
    }

    void rangeOf_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("tone");   // -1: no range
        QTest::addColumn<int>("volume"); // -1: no volume bound
        QTest::newRow("S45") << "^SRTC: (0-41),(0-4)" << 41 << 4;
        // The two characters after the dash are "9)" here, so the bracket must not spoil the
        // number.
        QTest::newRow("one-digit tone bound") << "^SRTC: (0-9),(0-4)" << 9 << 4;
        // The blank after the colon may be missing, and the lower bound, 1 here, is not reported.
        QTest::newRow("blank-free") << "^SRTC:(1-30),(0-3)" << 30 << 3;
        // A missing volume range does not void the tone range: the result is there, with its
        // volume empty.
        QTest::newRow("no volume range") << "^SRTC: (0-12)" << 12 << -1;
        QTest::newRow("refused") << "ERRORE" << -1 << -1;
        QTest::newRow("silence") << "" << -1 << -1;
    }
    void rangeOf()
    {
        QFETCH(QString, reply);
        QFETCH(int, tone);
        QFETCH(int, volume);
        const auto range = RingTones::rangeOf(reply);
        // Ends the test on a mismatch, so the early return below is reached only by rows that
        // expect no range.
        QCOMPARE(range.has_value(), tone >= 0);
        if (!range)
            return;
        QCOMPARE(range->tone, tone);
        QCOMPARE(range->volume.value_or(-1), volume);
    }

    void parsedRangeSetsBoundsAndTotal()
    {
        Modulo1::ParseRingToneRange(QStringLiteral("^SRTC: (0-41),(0-4)"));
        QCOMPARE(RingTones::ToneSlider.max, 41);
        QCOMPARE(RingTones::VolumeSlider.max, 4);
        // The number of melodies is the upper tone bound itself, 41, not the 42 values from 0 to
        // 41. The slot sums rely on this.
        QCOMPARE(MelodieTotali, qint16(41));
        // A refused query leaves what was read.
        Modulo1::ParseRingToneRange(QStringLiteral("ERRORE"));
        QCOMPARE(RingTones::ToneSlider.max, 41);
        QCOMPARE(MelodieTotali, qint16(41));
    }

    void settingOf_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("tone");   // -1: none
        QTest::addColumn<int>("volume"); // -1: none
        QTest::newRow("three fields") << "^SRTC: 5,3,0" << 5 << 3;
        QTest::newRow("two-digit tone") << "^SRTC: 39,1,1" << 39 << 1;
        // The volume counts only when a second comma closes it, so the 3 is passed over and only
        // the tone is read.
        QTest::newRow("no second comma") << "^SRTC: 5,3" << 5 << -1;
        QTest::newRow("no comma") << "^SRTC: 5" << -1 << -1;
        QTest::newRow("refused") << "ERRORE" << -1 << -1;
    }
    void settingOf()
    {
        QFETCH(QString, reply);
        QFETCH(int, tone);
        QFETCH(int, volume);
        const RingTones::Setting setting = RingTones::settingOf(reply);
        QCOMPARE(setting.tone.value_or(-1), tone);
        QCOMPARE(setting.volume.value_or(-1), volume);
    }

    void parsedSettingKeepsWhatTheReplyLacks()
    {
        RingTones::ToneSlider.value = 7;
        RingTones::VolumeSlider.value = 2;
        Modulo1::ParseRingToneSetting(QStringLiteral("^SRTC: 5,3"));
        QCOMPARE(RingTones::ToneSlider.value, 5);
        // The reply has a 3, but without a second comma it is no volume, and the slider keeps its
        // 2.
        QCOMPARE(RingTones::VolumeSlider.value, 2);
        Modulo1::ParseRingToneSetting(QStringLiteral("ERRORE"));
        QCOMPARE(RingTones::ToneSlider.value, 5);
    }

    void alertAndVibrationReplies_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("alert");
        QTest::addColumn<int>("vibration");
        // Each row also goes to vibrationOf, which answers 2 for whatever is no +CVIB reply, so
        // that "unknown" stays apart from off, 0, and on, 1.
        QTest::newRow("normal, off") << "+CALM: 0" << 0 << 2;
        QTest::newRow("silent") << "+CALM: 1" << 1 << 2;
        QTest::newRow("beep") << "+CALM: 2" << 2 << 2;
        // Unlike the vibration, an alert mode that cannot be read falls back to 0, the same as
        // normal.
        QTest::newRow("refused") << "ERRORE" << 0 << 2;
        QTest::newRow("silence") << "" << 0 << 2;
        QTest::newRow("vibration on") << "+CVIB: 1" << 0 << 1;
        QTest::newRow("vibration off") << "+CVIB: 0" << 0 << 0;
    }
    void alertAndVibrationReplies()
    {
        QFETCH(QString, reply);
        QFETCH(int, alert);
        QFETCH(int, vibration);
        // The +CVIB rows skip this check, so the 0 in their alert column is only a filler.
        if (reply.startsWith(u"+CALM") || !reply.startsWith(u"+CVIB"))
            QCOMPARE(int(RingTones::alertModeOf(reply)), alert);
        QCOMPARE(int(RingTones::vibrationOf(reply)), vibration);
    }

    void labels_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("tone");
        QTest::addColumn<QString>("label");
        QTest::newRow("none") << int(StringTable::English) << 0 << "None";
        QTest::newRow("built-in") << int(StringTable::English) << 37 << "37";
        QTest::newRow("first custom") << int(StringTable::English) << 38 << "38 (Custom 1)";
        QTest::newRow("second custom") << int(StringTable::English) << 39 << "39 (Custom 2)";
        QTest::newRow("last custom") << int(StringTable::English) << 41 << "41 (Custom 4)";
        QTest::newRow("Italian") << int(StringTable::Italian) << 39 << "39 (Personale 2)";
    }
    void labels()
    {
        QFETCH(int, language);
        QFETCH(int, tone);
        QFETCH(QString, label);
        // toneLabel takes no language, so the string base has to be set before the call.
        LangBase = StringTable::BaseOf(language);
        // With 41 tones, the last 4 of them custom, the custom ones begin at 41 - 4 + 1 = 38; tone
        // 39 is then number 39 - 37 = 2. Tone 37 is still built in and shows its bare number.
        QCOMPARE(RingTones::toneLabel(tone, 41, 4), label);
    }

    void volumeLabels()
    {
        // Volume 0 is no silence but a tone that rises through the levels, hence a label of its
        // own.
        QCOMPARE(RingTones::volumeLabel(0), QStringLiteral("from 1 to 4"));
        QCOMPARE(RingTones::volumeLabel(1), QStringLiteral("1"));
        QCOMPARE(RingTones::volumeLabel(4), QStringLiteral("4"));
    }

    void slotNumbering()
    {
        // The phone counts from the other end: slot = 4 - index, and tone = 41 - 4 + slot. Both
        // globals must be set before the calls, as the functions take only the index or slot.
        MelodieCustom = 4;
        MelodieTotali = 41;
        // Phone index 0 is slot 4, its copy CustomMidi4.mid, ring tone 41;
        // phone index 3 is slot 1, ring tone 38.
        QCOMPARE(MelodySlots::slotOfIndex(0), 4);
        QCOMPARE(QFileInfo(MelodySlots::localFile(4)).fileName(), QStringLiteral("CustomMidi4.mid"));
        QCOMPARE(MelodySlots::toneOfSlot(4), 41);
        QCOMPARE(MelodySlots::slotOfIndex(3), 1);
        QCOMPARE(MelodySlots::toneOfSlot(1), 38);
        QCOMPARE(MelodySlots::indexOfSlot(1), 3);
    }

    void resetSizesTheTable()
    {
        MelodieCustom = 4;
        // Filled with set entries, so that the comparison shows them cleared and not just counted.
        MelodySlotTable = {true, false, true, true};
        Modulo1::ResetMelodySlots();
        QCOMPARE(MelodySlotTable, QList<bool>(4, false));
        MelodieCustom = 0;
        Modulo1::ResetMelodySlots();
        // Without custom melodies the table still keeps one cleared entry and is never empty.
        QCOMPARE(MelodySlotTable, QList<bool>{false});
    }

    void emptySlotMelody()
    {
        const QByteArray empty = MelodySlots::EmptySlotMidi();
        // The placeholder for an empty slot has a fixed length and must itself pass as MIDI.
        QCOMPARE(empty.size(), 44);
        QVERIFY(MelodySlots::isMidi(empty));
        QVERIFY(!MelodySlots::isMidi("RIFF"));
    }
};

// No widget or pixmap is used here, so the tests run without a GUI application.
QTEST_GUILESS_MAIN(TestRingTones)
#include "tst_ring_tones.moc"
