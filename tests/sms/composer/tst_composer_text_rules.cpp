// The composer's text rules without a window: the effective length in
// septets, the message box's limit, the counters (160/161 plain, 153 with
// EMS), the cursor position, the cut on focus, the text prepared for the
// encoder, the alphabet check with the exact position of a refused
// character, the way back from that position to the typed text, and the EMS
// markers. Every character the check lets through arrives as itself: the
// composer's text, prepared, encoded and decoded, comes back unchanged.

#include "codecs/gsm_codec.h"
#include "sms/composer/composer_text_rules.h"
#include "sms/composer/ems_markers.h"
#include "sms/composer/independent_parts.h"
#include "sms/pdu_decoder.h"
#include "sms/pdu_encoder.h"
#include "sms/sms_table.h"

#include <QTest>

using namespace SmsComposer;

namespace {

// One character but two septets, since it goes out as an escape pair. The rows use it to tell a
// count of septets from a count of characters.
const QString Euro = QStringLiteral("\u20AC");
// The line the composer appends for an S45: 34 septets.
const QString Signature = QStringLiteral("   -<< Inviato con Marenta S45 >>-");

// Relies on the defaults of MessageOptions being a short message with nothing appended; a change
// of those defaults would alter what the cut rows test.
MessageOptions shortMode()
{
    return MessageOptions{};
}

// Leaves `appended` at its default, so a test that wants the closing line sets it afterwards, as
// cutOnFocus does.
MessageOptions longMode(bool ems)
{
    MessageOptions o;
    o.longOn = true;
    o.emsOn = ems;
    return o;
}

// What the decoder shows for a message the composer sent as `typed`: line
// breaks arrive as line feeds.
QString sentAndReceived(const QString &typed)
{
    // Shared state outside this function: the number stays set for whatever test runs next.
    SmscNumber = QStringLiteral("+393401234567");
    QString vp = QStringLiteral("FF");
    // Takes the typed text and prepares it here, as the composer does. Passing text that is
    // already prepared would escape its € signs a second time.
    const QString pdu = Modulo1::EncodeSmsPdu(TestoSMS(typed), QStringLiteral("+39347123456"), vp, false,
                                              QStringLiteral("00"), false);
    SmsRecord record;
    // A failed decode gives a text that no expected value equals, so the comparison in the caller
    // fails and prints the reason instead of an empty string.
    if (!Modulo1::DecodeSmsPdu(record, pdu))
        return QStringLiteral("<not decoded>");
    return record.Testo;
}

} // namespace

// Qt Test calls a `_data` slot first and then runs the slot of the same name once for each row.
// The column names and types declared there must match the QFETCH lines, or the run aborts.
class tst_composer_text_rules : public QObject
{
    Q_OBJECT

private slots:
    void effectiveLength_data();
    void effectiveLength();
    void limit_data();
    void limit();
    void counters_data();
    void counters();
    void cursorPosition();
    void cutOnFocus_data();
    void cutOnFocus();
    void prepared_data();
    void prepared();
    void check_data();
    void check();
    void refusedCharacterInTheTypedText_data();
    void refusedCharacterInTheTypedText();
    void everyAcceptedCharacterArrivesAsItself();
    void namesOnlyCharactersAreRefused();
    void markers();
    void independentParts_data();
    void independentParts();
};

// The expected numbers are septets of the typed text. A line break costs one, carried by its LF,
// which is why a lone CR counts 0 and a lone LF 1: "abcde", CR LF, "fgh" gives 5 + 1 + 3 = 9. The
// euro, the backslash and the tilde cost two, so "a\b~c" gives 3 + 2 + 2 = 7.
void tst_composer_text_rules::effectiveLength_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("septets");
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("five letters, a line break, three letters") << QStringLiteral("abcde\r\nfgh") << 9;
    QTest::newRow("euro alone") << Euro << 2;
    QTest::newRow("backslash and tilde") << QStringLiteral("a\\b~c") << 7;
    QTest::newRow("lone carriage return") << QStringLiteral("\r") << 0;
    QTest::newRow("lone line feed") << QStringLiteral("\n") << 1;
    // These are not turned into escape pairs when the text is prepared, so they count as they
    // stand. TestoValido stops such a text before it is sent, as its rows for the circumflex and
    // the brace show.
    QTest::newRow("other extension characters count one") << QStringLiteral("^{}[]|") << 6;
    QTest::newRow("marker") << QStringLiteral("\"%A14\"") << 6;
}

void tst_composer_text_rules::effectiveLength()
{
    QFETCH(QString, text);
    QFETCH(int, septets);
    QCOMPARE(Lunghezza(text), septets);
}

// An expected 0 means no limit. Otherwise the limit is 160 for a short message and 760, five parts
// of 152, for a long one with EMS, less the septets of the appended line: 160 - 34 = 126 and 760 -
// 34 = 726.
void tst_composer_text_rules::limit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("longOn");
    QTest::addColumn<bool>("emsOn");
    QTest::addColumn<QString>("appended");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("expected");
    // The limit counts septets of the typed text, whatever characters hold them.
    QTest::newRow("short, empty") << QString() << false << false << QString() << 160 << 160;
    QTest::newRow("short, a line break or a euro changes nothing")
        << QStringLiteral("abcde\r\n\u20ACfgh") << false << false << QString() << 160 << 160;
    QTest::newRow("short, the EMS tick alone changes nothing") << Euro << false << true << QString() << 160 << 160;
    QTest::newRow("long with EMS") << QStringLiteral("a\r\nb") << true << true << QString() << 760 << 760;
    QTest::newRow("long plain keeps no limit") << QString(300, u'x') << true << false << QString() << 0 << 0;
    // The line the composer appends takes its room.
    QTest::newRow("short, with the line") << QString() << false << false << Signature << 160 << 126;
    QTest::newRow("long with EMS, with the line") << QString() << true << true << Signature << 760 << 726;
    QTest::newRow("long plain, the parts go without it") << QStringLiteral("x") << true << false << Signature << 0 << 0;
    // 160 - 200 would be -40. The result stops at 1 and not at 0, because 0 is the value that
    // lifts the limit altogether.
    QTest::newRow("a line longer than the message allows no typing")
        << QString() << false << false << QString(200, u'-') << 160 << 1;
}

void tst_composer_text_rules::limit()
{
    QFETCH(QString, text);
    QFETCH(bool, longOn);
    QFETCH(bool, emsOn);
    QFETCH(QString, appended);
    QFETCH(int, current);
    QFETCH(int, expected);
    MessageOptions o;
    o.longOn = longOn;
    o.emsOn = emsOn;
    o.appended = appended;
    QCOMPARE(MessageLimit(text, o, current), expected);
}

// `available` is 160 less `used` in these rows, even when the text fills several parts, so it
// turns negative as soon as one message is not enough. The room in the part being written is in
// `lastPartLeft`.
void tst_composer_text_rules::counters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("longOn");
    QTest::addColumn<bool>("emsOn");
    QTest::addColumn<QString>("appended");
    QTest::addColumn<int>("used");
    QTest::addColumn<int>("available");
    QTest::addColumn<int>("parts");
    QTest::addColumn<int>("lastPartLeft");
    const QString none;
    QTest::newRow("empty") << QString() << false << false << none << 0 << 160 << 0 << 0;
    QTest::newRow("empty, long with EMS") << QString() << true << true << none << 0 << 160 << 0 << 0;
    QTest::newRow("one septet") << QStringLiteral("a") << false << false << none << 1 << 159 << 1 << 159;
    QTest::newRow("160, long plain") << QString(160, u'a') << true << false << none << 160 << 0 << 1 << 0;
    // Without EMS the parts are separate messages of 160 septets: the second holds 161 - 160 = 1
    // and has 159 left.
    QTest::newRow("161, long plain") << QString(161, u'a') << true << false << none << 161 << -1 << 2 << 159;
    // Up to 160 septets go as one message, also with the EMS option; a
    // longer text in concatenated parts of 152.
    QTest::newRow("160, long with EMS") << QString(160, u'a') << true << true << none << 160 << 0 << 1 << 0;
    // Concatenated parts hold 152: the second has 161 - 152 = 9 septets and 152 - 9 = 143 left. At
    // 304 both parts are exactly full and no empty third one is counted.
    QTest::newRow("161, long with EMS") << QString(161, u'a') << true << true << none << 161 << -1 << 2 << 143;
    QTest::newRow("304, long with EMS") << QString(304, u'a') << true << true << none << 304 << -144 << 2 << 0;
    // A part never ends between the escape and the character it escapes.
    QTest::newRow("euro across the part end, long with EMS")
        << QString(151, u'a') + Euro + QString(10, u'b') << true << true << none << 163 << -3 << 2 << 140;
    // With the long option off, a text over 160 is still counted in parts of 152: 170 - 152 = 18
    // in the second, 134 left.
    QTest::newRow("over the short limit goes negative") << QString(170, u'a') << false << false << none << 170 << -10 << 2 << 134;
    QTest::newRow("line breaks count one") << QStringLiteral("a\r\nb\r\nc") << false << false << none << 5 << 155 << 1 << 155;
    // The appended line counts wherever it goes out.
    QTest::newRow("empty, with the line") << QString() << false << false << Signature << 34 << 126 << 1 << 126;
    QTest::newRow("126 and the line") << QString(126, u'a') << false << false << Signature << 160 << 0 << 1 << 0;
    QTest::newRow("127 and the line, long with EMS")
        << QString(127, u'a') << true << true << Signature << 161 << -1 << 2 << 143;
    // 726 + 34 = 760 fills five parts of 152 exactly, which is the same figure MessageLimit gives
    // as the most that can be typed with this line.
    QTest::newRow("726 and the line, long with EMS")
        << QString(726, u'a') << true << true << Signature << 760 << -600 << 5 << 0;
    QTest::newRow("long plain: the parts go without the line")
        << QString(161, u'a') << true << false << Signature << 161 << -1 << 2 << 159;
    // The exception to the row above: with nothing typed there are no parts to split, and the 34
    // septets of the line count as one message.
    QTest::newRow("long plain, empty: the line alone goes") << QString() << true << false << Signature << 34 << 126 << 1 << 126;
}

void tst_composer_text_rules::counters()
{
    QFETCH(QString, text);
    QFETCH(bool, longOn);
    QFETCH(bool, emsOn);
    QFETCH(QString, appended);
    QFETCH(int, used);
    QFETCH(int, available);
    QFETCH(int, parts);
    QFETCH(int, lastPartLeft);
    MessageOptions o;
    o.longOn = longOn;
    o.emsOn = emsOn;
    o.appended = appended;
    const MessageCounts c = CountMessage(text, o);
    QCOMPARE(c.used, used);
    QCOMPARE(c.available, available);
    QCOMPARE(c.parts, parts);
    QCOMPARE(c.lastPartLeft, lastPartLeft);
}

// The argument is a cursor index in characters, the result the septets before it. Index 5 lies
// after two euros and "abc", so 2 + 2 + 3 = 7; index 7 adds the line break, one septet for two
// characters. An index beyond the end gives the length of the whole text, here 11.
void tst_composer_text_rules::cursorPosition()
{
    const QString text = Euro + Euro + QStringLiteral("abc\r\ndef");
    QCOMPARE(CursorPosition(text, 0), 0);
    QCOMPARE(CursorPosition(text, 1), 2);
    QCOMPARE(CursorPosition(text, 2), 4);
    QCOMPARE(CursorPosition(text, 5), 7);
    QCOMPARE(CursorPosition(text, 7), 8);   // after the line break
    QCOMPARE(CursorPosition(text, 99), Lunghezza(text));
}

// CutToLimit keeps whole characters up to 160 septets, less the appended line, and leaves a long
// message alone. The expected text is always a beginning of the given one.
void tst_composer_text_rules::cutOnFocus_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("longOn");
    QTest::addColumn<QString>("appended");
    QTest::addColumn<QString>("expected");
    QTest::newRow("200 characters short") << QString(200, u'a') << false << QString() << QString(160, u'a');
    QTest::newRow("exactly 160") << QString(160, u'a') << false << QString() << QString(160, u'a');
    QTest::newRow("long keeps all") << QString(200, u'a') << true << QString() << QString(200, u'a');
    // Septets count: 100 euro signs are 200 septets.
    QTest::newRow("septets, not characters") << QString(100, Euro.at(0)) << false << QString() << QString(80, Euro.at(0));
    // 159 letters and the line break make 160, so CR and LF both stay and only the "b" goes.
    QTest::newRow("a line break is not split") << QString(159, u'a') + QStringLiteral("\r\nb") << false << QString()
                                               << QString(159, u'a') + QStringLiteral("\r\n");
    // The CR alone costs no septet and would still fit after 160 letters. It has to go together
    // with its LF, or the text would end in half a line break.
    QTest::newRow("a line break at the limit goes whole") << QString(160, u'a') + QStringLiteral("\r\nb") << false
                                                          << QString() << QString(160, u'a');
    QTest::newRow("the appended line takes its room") << QString(150, u'a') << false << Signature << QString(126, u'a');
}

void tst_composer_text_rules::cutOnFocus()
{
    QFETCH(QString, text);
    QFETCH(bool, longOn);
    QFETCH(QString, appended);
    QFETCH(QString, expected);
    MessageOptions o = longOn ? longMode(false) : shortMode();
    o.appended = appended;
    QCOMPARE(CutToLimit(text, o), expected);
}

// In prepared text "€" is the escape sign, followed by the character whose code selects the
// extension: "e" for the euro, "/" for the backslash, "=" for the tilde.
void tst_composer_text_rules::prepared_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("euro") << Euro << Euro + u'e';
    QTest::newRow("backslash and tilde") << QStringLiteral("a\\b~c") << QStringLiteral("a\u20AC/b\u20AC=c");
    // The "€" written for the backslash and the tilde must not be taken for a typed euro and
    // expanded again. Replacing the euro after the other two would give "€e/" where "€/" is
    // wanted.
    QTest::newRow("escapes are not doubled") << Euro + QStringLiteral("\\~") << QStringLiteral("\u20ACe\u20AC/\u20AC=");
    QTest::newRow("a line break goes out as CR") << QStringLiteral("ab\r\ncd") << QStringLiteral("ab\rcd");
    QTest::newRow("a lone line feed is dropped") << QStringLiteral("ab\ncd") << QStringLiteral("abcd");
    QTest::newRow("markers stay") << QStringLiteral("\"%S00\"") << QStringLiteral("\"%S00\"");
}

void tst_composer_text_rules::prepared()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const QString p = TestoSMS(text);
    QCOMPARE(p, expected);
    // Every character of the prepared text is one septet, and the message
    // box counted them all (its text has a CR before every LF; a lone LF
    // counts one there but goes nowhere).
    if (!text.contains(QRegularExpression(QStringLiteral("(^|[^\r])\n"))))
        QCOMPARE(p.size(), qsizetype(Lunghezza(text)));
}

// The result is 0 for a text that can be sent, otherwise the position, counted from 1, of the
// first refused character. The check expects prepared text: the same "a\b~c" passes once its
// backslash and tilde are escape pairs, and is refused at 2 when raw.
void tst_composer_text_rules::check_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::newRow("prepared backslash and tilde") << TestoSMS(QStringLiteral("a\\b~c")) << 0;
    QTest::newRow("raw backslash") << QStringLiteral("a\\b~c") << 2;
    QTest::newRow("circumflex") << QStringLiteral("ab^") << 3;
    QTest::newRow("small o with stroke") << QStringLiteral("\u00F8") << 1;
    QTest::newRow("capital O with stroke") << QStringLiteral("\u00D8") << 0;
    QTest::newRow("small c cedilla") << QStringLiteral("\u00E7") << 1;
    QTest::newRow("capital C cedilla") << QStringLiteral("\u00C7") << 0;
    QTest::newRow("euro, CR and LF") << QStringLiteral("\u20AC\r\n") << 0;
    QTest::newRow("braces and brackets") << QStringLiteral("x{") << 2;
    QTest::newRow("Greek capital") << QStringLiteral("abc\u03A9") << 4;
    QTest::newRow("no-break space") << QStringLiteral("a\u00A0b") << 2;
    QTest::newRow("thorn, shown only in names") << QStringLiteral("\u00DE") << 1;
    QTest::newRow("diaeresis, shown only in names") << QStringLiteral("ok\u00A8") << 3;
    QTest::newRow("the first of several") << QStringLiteral("ab[c]") << 3;
    QTest::newRow("empty") << QString() << 0;
}

void tst_composer_text_rules::check()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    QCOMPARE(TestoValido(text), position);
}

// Preparing moves positions both ways: each line break loses a character, each escaped character
// gains one. In the first row the two cancel out and "{" is sixth in both texts. In the second,
// two dropped LFs turn 7 into 5; in the third, two pairs turn 4 into 6.
void tst_composer_text_rules::refusedCharacterInTheTypedText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("preparedPosition");
    QTest::addColumn<int>("typedPosition");
    // The prepared text drops the LF and writes two characters for "€".
    QTest::newRow("after a line break and a euro") << QStringLiteral("a\r\n\u20ACb{") << 6 << 6;
    QTest::newRow("after two line breaks") << QStringLiteral("a\r\nb\r\n^") << 5 << 7;
    QTest::newRow("after a tilde and a backslash") << QStringLiteral("~\\x|") << 6 << 4;
    QTest::newRow("first character") << QStringLiteral("[") << 1 << 1;
}

void tst_composer_text_rules::refusedCharacterInTheTypedText()
{
    QFETCH(QString, typed);
    QFETCH(int, preparedPosition);
    QFETCH(int, typedPosition);
    QCOMPARE(TestoValido(TestoSMS(typed)), preparedPosition);
    QCOMPARE(OriginalPosition(typed, preparedPosition), typedPosition);
    // A position inside an escape pair is the escaped character.
    QCOMPARE(OriginalPosition(QStringLiteral("a\u20ACb"), 3), 2);
    // A position past the end of the prepared text gives 0, and so does 0 itself, the check's
    // answer for a text with nothing to refuse.
    QCOMPARE(OriginalPosition(QStringLiteral("a"), 2), 0);
    QCOMPARE(OriginalPosition(QStringLiteral("a"), 0), 0);
}

void tst_composer_text_rules::everyAcceptedCharacterArrivesAsItself()
{
    // The loop below reads GsmAlphabet directly, so the table has to be filled first, and from a
    // reset state.
    Modulo1::ResetSmsTableState();
    Modulo1::InitGsmAlphabet();
    // Every character the alphabet table holds, in a message of its own and
    // all together in one; whatever the check accepts arrives unchanged.
    QString all;
    for (int code = 0; code < 128; ++code) {
        const QChar c = Modulo1::GsmAlphabet[size_t(code)];
        // CR and LF are left out because a line break does not come back as typed; the last
        // comparison covers it. A character already collected is skipped, as the table shows some
        // at several codes.
        if (c == u'\r' || c == u'\n' || all.contains(c))
            continue;
        const QString typed = QString(c) + QStringLiteral("x");
        // A refused character is passed over silently here. The count after the loop is what
        // catches a check that has become too strict.
        if (TestoValido(TestoSMS(typed)) != 0)
            continue;
        all += c;
        QCOMPARE(sentAndReceived(typed), typed);
    }
    // The characters a message can carry from the table: its 128 codes
    // without CR and LF, the second Ø, the eight further entries that show
    // "~", and Þ and ¨.
    QCOMPARE(all.size(), qsizetype(128 - 2 - 1 - 8 - 2));
    // The backslash joins the rest through its own escape pair. The text is now 116 characters, of
    // which at most the euro, the tilde and the backslash take two septets, so it stays within 119
    // and fits one message.
    all += QStringLiteral("\\");
    QCOMPARE(sentAndReceived(all), all);
    QCOMPARE(sentAndReceived(QStringLiteral("a\r\nb")), QStringLiteral("a\nb"));
}

void tst_composer_text_rules::namesOnlyCharactersAreRefused()
{
    // GsmAlphabet shows Þ and ¨ at codes 18 and 96; a message sent with them
    // would arrive as Φ and ¿.
    QCOMPARE(Modulo1::GsmAlphabetIndex(QChar(0x00DE)), 18);
    // The table lookup finds both characters, so being in the table is not enough to be accepted:
    // TestoValido has to refuse them by itself, since the encoder sends their codes without
    // complaint.
    QCOMPARE(Modulo1::GsmAlphabetIndex(QChar(0x00A8)), 96);
    QCOMPARE(sentAndReceived(QStringLiteral("\u00DE\u00A8")), QStringLiteral("\u03A6\u00BF"));
    QCOMPARE(TestoValido(QStringLiteral("\u00DE")), 1);
    QCOMPARE(TestoValido(QStringLiteral("\u00A8")), 1);
}

// Numbers start at 1, while the codes inside animation and sound markers start at 00, so animation
// 15 is "%A14". Pictures carry a name instead of a code. A number outside the range gives an empty
// string, tested just below and just above it.
void tst_composer_text_rules::markers()
{
    QCOMPARE(EmsMarkers::PictureMarker(1), QStringLiteral("\"%Headache\""));
    QCOMPARE(EmsMarkers::PictureMarker(12), QStringLiteral("\"%Heartache\""));
    QCOMPARE(EmsMarkers::PictureMarker(25), QStringLiteral("\"%Turtle\""));
    QCOMPARE(EmsMarkers::AnimationMarker(1), QStringLiteral("\"%A00\""));
    QCOMPARE(EmsMarkers::AnimationMarker(15), QStringLiteral("\"%A14\""));
    QCOMPARE(EmsMarkers::SoundMarker(1), QStringLiteral("\"%S00\""));
    QCOMPARE(EmsMarkers::SoundMarker(10), QStringLiteral("\"%S09\""));
    QCOMPARE(EmsMarkers::SoundName(1), QStringLiteral("Chimes hi"));
    QCOMPARE(EmsMarkers::SoundName(8), QStringLiteral("Fanfar"));
    QCOMPARE(EmsMarkers::SoundName(10), QStringLiteral("Chord low"));
    for (int n : {0, 26})
        QVERIFY(EmsMarkers::PictureMarker(n).isEmpty());
    QVERIFY(EmsMarkers::AnimationMarker(16).isEmpty());
    QVERIFY(EmsMarkers::SoundMarker(0).isEmpty());
    QVERIFY(EmsMarkers::SoundName(11).isEmpty());
    // Every marker is six or more characters and passes the check.
    QSet<QString> seen;
    for (int n = 1; n <= EmsMarkers::PictureCount; ++n) {
        const QString m = EmsMarkers::PictureMarker(n);
        QVERIFY(m.startsWith(QStringLiteral("\"%")) && m.endsWith(u'"'));
        QCOMPARE(TestoValido(TestoSMS(m)), 0);
        // The set drops duplicates, so its final size proves the markers distinct. Two pictures
        // with the same marker could not be told apart in the message text.
        seen.insert(m);
    }
    QCOMPARE(seen.size(), EmsMarkers::PictureCount);
}

// The input is prepared text, where "€" always opens a pair. A part takes up to 160 characters,
// and one fewer when the 160th would be an escape sign cut off from its partner.
void tst_composer_text_rules::independentParts_data()
{
    const QString e = QString::fromUtf8("\u20ac");
    const QString a159(159, u'a');
    QTest::addColumn<QString>("prepared");
    QTest::addColumn<QStringList>("parts");
    QTest::newRow("empty") << QString() << QStringList();
    QTest::newRow("160") << QString(160, u'a') << QStringList{QString(160, u'a')};
    QTest::newRow("161") << QString(161, u'a') << QStringList{QString(160, u'a'), QStringLiteral("a")};
    // The "€" would be character 160 and its "e" character 161. Part 1 therefore closes at 159 and
    // part 2 begins with the whole pair.
    QTest::newRow("escape at 160 opens part 2") << a159 + e + u'e' + u'b'
                                                << QStringList{a159, e + QStringLiteral("eb")};
    QTest::newRow("escape at 160, text ends with its pair") << a159 + e + u'=' << QStringList{a159, e + u'='};
    QTest::newRow("pair at 159 and 160 stays") << QString(158, u'a') + e + u'/' + u'c'
                                               << QStringList{QString(158, u'a') + e + u'/', QStringLiteral("c")};
    // A text that ends exactly at the limit must not produce an empty second part, which would go
    // out as a message of its own.
    QTest::newRow("exactly 160 ending with a pair") << QString(158, u'a') + e + u'e'
                                                    << QStringList{QString(158, u'a') + e + u'e'};
}

void tst_composer_text_rules::independentParts()
{
    QFETCH(QString, prepared);
    QFETCH(QStringList, parts);
    const QStringList got = SmsComposer::IndependentParts(prepared);
    QCOMPARE(got, parts);
    // Joined again, the parts must give the prepared text: moving a pair to the next part neither
    // loses nor repeats a character.
    QCOMPARE(got.join(QString()), prepared);
}

QTEST_GUILESS_MAIN(tst_composer_text_rules)
#include "tst_composer_text_rules.moc"
