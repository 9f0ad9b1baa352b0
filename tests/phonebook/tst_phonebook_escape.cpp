// The strings of AT+CPBW: the escape table of names and numbers by GSM
// code, and the UCS-2 form for names the GSM alphabet cannot hold.

#include "codecs/gsm_codec.h"
#include "phonebook/phonebook_writer.h"

#include <QTest>

// Checks the quoted strings that the phonebook writer puts into AT+CPBW, from single characters up
// to the whole command. Two table-driven tests pair a data function with a checker: one covers the
// plain text escape, the other the name argument, which also blanks control characters and
// switches to UCS-2 hex when needed. A last test joins number, number type and name into full
// command lines. The tests share only the GSM alphabet, which is set up before they run.
class tst_phonebook_escape : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before each data row, not once per run, so InitGsmAlphabet must tolerate
    // being called repeatedly.
    void init() { Modulo1::InitGsmAlphabet(); }
    void escape_data();
    void escape();
    void nameArgument_data();
    void nameArgument();
    void writeCommand();
};

// The expected text includes the surrounding quotes, so even empty input yields a pair of them. An
// escape is a backslash and two upper-case hex digits of the GSM code: backspace, code 8, becomes
// \08.
void tst_phonebook_escape::escape_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escaped");
    QTest::newRow("empty") << "" << "\"\"";
    QTest::newRow("letters and digits") << "Anna 2" << "\"Anna 2\"";
    QTest::newRow("VIP suffix unescaped") << "Anna!" << "\"Anna!\"";
    QTest::newRow("international number with blanks") << "+39 347 123" << "\"+39 347 123\"";
    QTest::newRow("star and hash") << "*21#" << "\"*21#\"";
    QTest::newRow("backspace") << QString(QChar(8)) << "\"\\08\"";
    QTest::newRow("double quote") << "Say \"hi\"" << "\"Say \\22hi\\22\"";
    // The standard alphabet's extension table: the escape, then the code.
    QTest::newRow("backslash") << "a\\b" << "\"a\\1B\\2Fb\"";
    // The at sign has GSM code 0, so a zero code must come out as \00 and not be taken for the end
    // of the text or for a missing entry.
    QTest::newRow("at sign") << "@" << "\"\\00\"";
    QTest::newRow("pound") << QString::fromUtf8("\u00a3") << "\"\\01\"";
    QTest::newRow("dollar") << "$" << "\"\\02\"";
    QTest::newRow("e grave") << QString::fromUtf8("\u00e8") << "\"\\04\"";
    QTest::newRow("e acute") << QString::fromUtf8("\u00e9") << "\"\\05\"";
    QTest::newRow("underscore") << "_" << "\"\\11\"";
    QTest::newRow("percent") << "%" << "\"\\25\"";
    QTest::newRow("comma") << "," << "\"\\2C\"";
    QTest::newRow("full stop") << "." << "\"\\2E\"";
    QTest::newRow("hyphen") << "-" << "\"\\2D\"";
    QTest::newRow("inverted exclamation") << QString::fromUtf8("\u00a1") << "\"\\40\"";
    // This row and the next expect the same \60 from different characters, so the escaped form
    // cannot be turned back into the original text unambiguously.
    QTest::newRow("diaeresis (the program's group-3 mark, code 96)") << QString::fromUtf8("\u00a8") << "\"\\60\"";
    QTest::newRow("inverted question mark (code 96)") << QString::fromUtf8("\u00bf") << "\"\\60\"";
    QTest::newRow("o slash (code 12)") << QString::fromUtf8("S\u00f8ren") << "\"S\\0Cren\"";
    QTest::newRow("O slash (code 11)") << QString::fromUtf8("\u00d8") << "\"\\0B\"";
    // The codes jump from 10 to 12 hex because 11 belongs to the underscore.
    QTest::newRow("Greek capitals (16, 18 to 26)") << QString::fromUtf8("ΔΦΓΛΩΠΨΣΘΞ") << "\"\\10\\12\\13\\14\\15\\16\\17\\18\\19\\1A\"";
    // Each character gives two codes, 1B first. The euro's second code is that of the letter e,
    // which needs no escape, hence \1Be.
    QTest::newRow("every extension character") << QString::fromUtf8("€[]{}\\^~|")
        << "\"\\1Be\\1B\\3C\\1B\\3E\\1B\\28\\1B\\29\\1B\\2F\\1B\\14\\1B\\3D\\1B\\40\"";
    QTest::newRow("euro sign") << QString::fromUtf8("\u20ac") << "\"\\1Be\"";
    QTest::newRow("tilde") << "~" << "\"\\1B\\3D\"";
    QTest::newRow("currency sign") << QString::fromUtf8("\u00a4") << "\"\\24\"";
    QTest::newRow("yen") << QString::fromUtf8("\u00a5") << "\"\\03\"";
    QTest::newRow("line feed") << "\n" << "\"\\0A\"";
    // A bare semicolon can separate commands on an AT line, so it must be written as \3B even
    // inside the quotes.
    QTest::newRow("semicolon cannot end the command") << "a;b" << "\"a\\3Bb\"";
    QTest::newRow("bracket") << "[" << "\"\\1B\\3C\"";
    // Characters without a GSM code all collapse to \81 here; the name argument below avoids that
    // loss by going to UCS-2.
    QTest::newRow("not in the table: e diaeresis") << QString::fromUtf8("\u00eb") << "\"\\81\"";
    QTest::newRow("not in the table: Cyrillic") << QString::fromUtf8("\u0418") << "\"\\81\"";
    QTest::newRow("carriage return") << "\r" << "\"\\0D\"";
    QTest::newRow("group 5 name") << "Rossi, M.$" << "\"Rossi\\2C M\\2E\\02\"";
}

void tst_phonebook_escape::escape()
{
    QFETCH(QString, text);
    QTEST(Modulo1::EscapePhonebookText(text), "escaped");
}

// UCS-2 names are written as four hex digits per character with no backslashes: Z, o and e
// diaeresis give 005A, 006F and 00EB.
void tst_phonebook_escape::nameArgument_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("argument");
    QTest::newRow("GSM name: escaped") << "Caf\u00e8 @home" << "\"Caf\\04 \\00home\"";
    QTest::newRow("quote and backslash stay escapes") << "a\"\\" << "\"a\\22\\1B\\2F\"";
    QTest::newRow("e diaeresis: UCS-2") << QString::fromUtf8("Zo\u00eb") << "\"005A006F00EB\"";
    QTest::newRow("Cyrillic: UCS-2") << QString::fromUtf8("\u0418\u0432") << "\"04180432\"";
    QTest::newRow("brackets: the extension table") << "[x]" << "\"\\1B\\3Cx\\1B\\3E\"";
    QTest::newRow("Greek small letters: UCS-2") << QString::fromUtf8("Νίκος") << "\"039D03AF03BA03BF03C2\"";
    QTest::newRow("group-3 mark in UCS-2 is the phone's 00BF") << QString::fromUtf8("\u0418\u00a8") << "\"041800BF\"";
    QTest::newRow("empty") << "" << "\"\"";
    // A name never carries a control character to the phone: a blank each,
    // CR LF one (the text escape above still writes them for a number); nor
    // blanks at its end, which the phone does not keep.
    QTest::newRow("line feed: a blank") << "Line\nBreak" << "\"Line Break\"";
    QTest::newRow("CR LF: one blank") << "A\r\nB" << "\"A B\"";
    // Backspace and NUL turn into blanks at the end and are then trimmed, so replacement has to
    // come before trimming.
    QTest::newRow("tab, CR, backspace, NUL") << QStringLiteral("a\tb\rc") + QChar(8) + QChar(0) << "\"a b c\"";
    QTest::newRow("blanks at the end") << "Two  " << "\"Two\"";
    // 0x85 has no GSM code, so choosing the form before blanking controls would send this plain
    // name as UCS-2.
    QTest::newRow("C1 control: a blank, no UCS-2") << QStringLiteral("a") + QChar(0x85) + u'b' << "\"a b\"";
    QTest::newRow("UCS-2 name with a line feed") << QString::fromUtf8("Zo\u00eb\n") << "\"005A006F00EB\"";
}

void tst_phonebook_escape::nameArgument()
{
    QFETCH(QString, name);
    QTEST(Modulo1::PhonebookNameArgument(name), "argument");
}

void tst_phonebook_escape::writeCommand()
{
    // The GSM form of the command, as for a phone without UCS-2.
    QCOMPARE(Modulo1::PhonebookWriteCommand(QStringLiteral("3"), QStringLiteral("Line\nBreak"), QStringLiteral("0612"), false),
             QStringLiteral("AT+CPBW=3,\"0612\",129,\"Line Break\""));
    // Only the name changes to hex; the number stays as plain digits. The trailing CR LF leaves no
    // 0020 behind.
    QCOMPARE(Modulo1::PhonebookWriteCommand(QStringLiteral("3"), QString::fromUtf8("Zo\u00eb\r\n"), QStringLiteral("0612"), true),
             QStringLiteral("AT+CPBW=3,\"0612\",129,\"005A006F00EB\""));
    QVERIFY(!Modulo1::PhonebookNameNeedsUcs2(QStringLiteral("Tab\there")));
}

// The guiless main needs no display. The moc include after it is required because the Q_OBJECT
// class is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(tst_phonebook_escape)
#include "tst_phonebook_escape.moc"
