// The strings of AT+CPBW: the escape table of names and numbers by GSM
// code, and the UCS-2 form for names the GSM alphabet cannot hold.

#include "codecs/gsm_codec.h"
#include "phonebook/phonebook_writer.h"

#include <QTest>

class tst_phonebook_escape : public QObject
{
    Q_OBJECT

private slots:
    void init() { Modulo1::InitGsmAlphabet(); }
    void escape_data();
    void escape();
    void nameArgument_data();
    void nameArgument();
};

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
    QTest::newRow("backslash") << "a\\b" << "\"a\\5Cb\"";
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
    QTest::newRow("diaeresis (the program's code 96)") << QString::fromUtf8("\u00a8") << "\"\\60\"";
    QTest::newRow("euro sign (code 27)") << QString::fromUtf8("\u20ac") << "\"\\1B\"";
    QTest::newRow("tilde (code 16)") << "~" << "\"\\10\"";
    QTest::newRow("currency sign") << QString::fromUtf8("\u00a4") << "\"\\24\"";
    QTest::newRow("yen") << QString::fromUtf8("\u00a5") << "\"\\03\"";
    QTest::newRow("line feed") << "\n" << "\"\\0A\"";
    QTest::newRow("semicolon cannot end the command") << "a;b" << "\"a\\3Bb\"";
    QTest::newRow("not in the table: bracket") << "[" << "\"\\81\"";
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

void tst_phonebook_escape::nameArgument_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("argument");
    QTest::newRow("GSM name: escaped") << "Caf\u00e8 @home" << "\"Caf\\04 \\00home\"";
    QTest::newRow("quote and backslash stay escapes") << "a\"\\" << "\"a\\22\\5C\"";
    QTest::newRow("e diaeresis: UCS-2") << QString::fromUtf8("Zo\u00eb") << "\"005A006F00EB\"";
    QTest::newRow("Cyrillic: UCS-2") << QString::fromUtf8("\u0418\u0432") << "\"04180432\"";
    QTest::newRow("bracket: UCS-2") << "[x]" << "\"005B0078005D\"";
    QTest::newRow("empty") << "" << "\"\"";
}

void tst_phonebook_escape::nameArgument()
{
    QFETCH(QString, name);
    QTEST(Modulo1::PhonebookNameArgument(name), "argument");
}

QTEST_GUILESS_MAIN(tst_phonebook_escape)
#include "tst_phonebook_escape.moc"
