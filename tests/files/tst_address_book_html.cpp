// The address book's HTML page: the header line, the field rows in order
// with their icons and labels, the VIP picture, an empty book, and every
// value from the phone or a file escaped, with links made only of web and
// mail addresses. Python's html.parser reads the page for nesting faults
// and active content, and tidy (when installed) reports no error.

#include "addressbook/address_book.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "files/address_book_html.h"
#include "files_test_tables.h"
#include "html_checker.h"
#include "platform/cp1252.h"
#include "test_support.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace FilesTest;

namespace {

// Fills the thirteen fields that fieldRowsInOrder expects as rows, each with a value of its own,
// so two swapped rows cannot compare equal. VIP and NotOnPhone are not touched here: a test that
// needs them sets them on its own copy.
AddressBookEntry full()
{
    AddressBookEntry c = contact(1, u"Rossi"_qs, u"Mario"_qs);
    c.NumCasa = u"061234567"_qs;
    c.NumLavoro = u"0698765"_qs;
    c.NumCell = u"+393331234567"_qs;
    c.NumFax = u"0611111"_qs;
    c.NumFax2 = u"0622222"_qs;
    c.Via = u"Via Roma 3"_qs;
    c.Citta = u"Città"_qs;
    c.CAP = u"00100"_qs;
    c.Stato = u"Italia"_qs;
    c.Ditta = u"ACME"_qs;
    c.Email = u"mario@example.org"_qs;
    c.Email2 = u"m2@example.org"_qs;
    c.URL = u"http://example.org"_qs;
    return c;
}

// page() gives Windows-1252 bytes, so they are decoded here and can be compared with QString text.
// Tests that care about the bytes themselves call page() directly, because this decoding would
// hide a wrong encoding.
QString pageText(const QList<AddressBookEntry> &contacts)
{
    return Cp1252::toUnicode(AddressBookHtml::page(contacts, u"Marenta S45"_qs));
}

// Puts one row together from the page's own templates, so the tests check which values stand where
// and in what order, not the markup around them. The cell goes in as given: a caller passes text
// that is already escaped, or a whole anchor element.
QString fieldRow(const QString &icon, const QString &label, const QString &cell)
{
    return AddressBookHtml::Template(10009) + u"img/"_qs + icon + AddressBookHtml::Template(10010) + label
        + AddressBookHtml::Template(10011) + cell + AddressBookHtml::Template(10012) + u"\r\n"_qs;
}

} // namespace

class TestAddressBookHtml : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and before each data row. The model and the
    // language are set after the reset and before InitTables(), so the tables are set up with both
    // in place.
    void init()
    {
        TestSupport::resetProgramState();
        PhoneModel = 5; // S45
        // The expected labels in this class, such as "Tel. Office" and "Post code", are the
        // English texts, so the language must be fixed.
        LangBase = StringTable::BaseOf(StringTable::English);
        Modulo1::InitTables();
    }

    void headerLine()
    {
        const QString page = pageText({full()});
        // The title text stands twice, once between templates 10001 and 10002 and again between
        // 10003 and 10004. "1/500" counts the one contact passed in.
        const QString header = AddressBookHtml::Template(10001) + u"Marenta S45 - Address book"_qs
            + AddressBookHtml::Template(10002) + u"img/S45.gif"_qs + AddressBookHtml::Template(10003)
            + u"Marenta S45 - Address book"_qs + AddressBookHtml::Template(10004) + u"Numbers: 1/500"_qs
            + AddressBookHtml::Template(10005) + u"\r\n"_qs;
        QVERIFY(page.startsWith(header));
        // This looks at the expected header and not at the page. Since the page was just shown to
        // start with that header, the declaration is proved for the page too, and it has to agree
        // with the bytes that page() makes.
        QVERIFY(header.contains(u"<meta charset=\"windows-1252\">"));
        QVERIFY(page.endsWith(u"</body>\r\n</html>\r\n"_qs));
    }

    void keptContactIsMarkedNotOnThePhone()
    {
        // A contact the phone does not hold is said so beside its name, and
        // counted apart from the phone's in the header.
        AddressBookEntry kept = contact(9, u"Neri"_qs, u"Luca"_qs);
        kept.NotOnPhone = true;
        const QString page = pageText({full(), kept});
        // Two contacts are passed, yet the first number stays 1: the kept one is left out of
        // "1/500" and counted in the part after the dash. A plain count of the list would give
        // "2/500".
        QVERIFY(page.contains(AddressBookHtml::Template(10004) + u"Numbers: 1/500 - 1 not on the phone"_qs));
        const qsizetype name = page.indexOf(u"Neri Luca"_qs);
        // indexOf() returns -1 for a missing text, and the search for the template two statements
        // further on starts at this position, so it is checked first.
        QVERIFY(name > 0);
        const qsizetype mark = page.indexOf(u"(not on the phone)"_qs);
        // Template 10008 follows the name line and opens the field rows, as fieldRowsInOrder
        // shows. The mark must fall between the two, in the heading of Neri's entry and not among
        // the fields.
        QVERIFY(mark > name && mark < page.indexOf(AddressBookHtml::Template(10008), name));
        QCOMPARE(page.count(u"(not on the phone)"_qs), 1);
    }

    void fieldRowsInOrder()
    {
        AddressBookEntry c = full();
        // The mark adds template 10007 between the name line and template 10008. Without it these
        // two follow each other directly, which contactWithoutFieldsAndWithoutVip checks.
        c.VIP = true;
        const QString page = pageText({c});
        // The whole entry is one unbroken string, so a missing, extra or misplaced row makes
        // contains() fail. Checking each row by itself would miss a wrong order.
        const QString expected = AddressBookHtml::Template(10006) + u"Rossi Mario\r\n"_qs
            + AddressBookHtml::Template(10007) + u"\r\n"_qs + AddressBookHtml::Template(10008) + u"\r\n"_qs
            + fieldRow(u"tel2.gif"_qs, u"Tel."_qs, u"061234567"_qs)
            + fieldRow(u"tel.gif"_qs, u"Tel. Office"_qs, u"0698765"_qs)
            + fieldRow(u"cell.gif"_qs, u"Tel. Mobile"_qs, u"+393331234567"_qs)
            + fieldRow(u"fax.gif"_qs, u"Fax"_qs, u"0611111"_qs)
            + fieldRow(u"fax.gif"_qs, u"Fax(2)"_qs, u"0622222"_qs)
            + fieldRow(u"via.gif"_qs, u"Street"_qs, u"Via Roma 3"_qs)
            + fieldRow(u"citta.gif"_qs, u"City"_qs, u"Città"_qs)
            + fieldRow(u"cap.gif"_qs, u"Post code"_qs, u"00100"_qs)
            + fieldRow(u"stato.gif"_qs, u"Country"_qs, u"Italia"_qs)
            + fieldRow(u"ditta.gif"_qs, u"Company"_qs, u"ACME"_qs)
            + fieldRow(u"email.gif"_qs, u"e-mail"_qs, u"<a href=\"mailto:mario@example.org\">mario@example.org</a>"_qs)
            + fieldRow(u"email.gif"_qs, u"e-mail(2)"_qs, u"<a href=\"mailto:m2@example.org\">m2@example.org</a>"_qs)
            + fieldRow(u"web.gif"_qs, u"URL"_qs, u"<a href=\"http://example.org\">http://example.org</a>"_qs)
            + AddressBookHtml::Template(10013) + u"\r\n"_qs;
        QVERIFY2(page.contains(expected), qPrintable(page));
        // "à" is one Windows-1252 byte.
        QVERIFY(AddressBookHtml::page({c}, u"Marenta S45"_qs).contains("Citt\xe0"));
    }

    void contactWithoutFieldsAndWithoutVip()
    {
        // With both names empty the heading falls back on the company.
        AddressBookEntry company = contact(3, QString(), QString());
        company.Ditta = u"ACME"_qs;
        const QString page = pageText({company});
        // The heading is followed at once by template 10008, so no picture line stands between
        // them.
        QVERIFY(page.contains(AddressBookHtml::Template(10006) + u"ACME\r\n"_qs + AddressBookHtml::Template(10008)));
        QVERIFY(!page.contains(u"vip.gif"));
    }

    void emptyBook()
    {
        const QString page = pageText({});
        QVERIFY(page.contains(u"Numbers: 0/500"));
        // The end of the header is followed directly by the closing template, so an empty list
        // leaves no trace of an entry between them.
        QVERIFY(page.endsWith(AddressBookHtml::Template(10005) + u"\r\n"_qs + AddressBookHtml::Template(10014)
                              + u"\r\n"_qs));
    }

    void valuesAreEscaped_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("html");
        // The ampersand must not be replaced after the angle brackets, or the "&lt;" just made
        // would turn into "&amp;lt;". The expected text holds one level of escaping.
        QTest::newRow("markup") << u"<b>A&B</b>"_qs << u"&lt;b&gt;A&amp;B&lt;/b&gt;"_qs;
        // Both kinds of quote are replaced, since values also end up inside a quoted href
        // attribute, where a bare quote would end it.
        QTest::newRow("quotes") << u"O'Brien \"Bob\""_qs << u"O&#39;Brien &quot;Bob&quot;"_qs;
        // CR and LF become one blank each, so the pair leaves two blanks between the letters.
        QTest::newRow("line break") << u"a\r\nb"_qs << u"a  b"_qs;
        // Omega is U+03A9, which is 937 in decimal, the form these references use.
        QTest::newRow("outside cp1252") << u"Ωmega"_qs << u"&#937;mega"_qs;
        // QString stores U+1F600 as two surrogates. They have to be joined into the one number
        // 128512: a loop over single QChars would write two references, 55357 and 56832, that name
        // no character.
        QTest::newRow("outside the BMP") << u"x\U0001F600"_qs << u"x&#128512;"_qs;
        // The euro sign has a byte of its own in Windows-1252, so it stays a plain character
        // although it lies outside Latin-1.
        QTest::newRow("euro sign") << u"5€"_qs << u"5€"_qs;
    }
    void valuesAreEscaped()
    {
        QFETCH(QString, value);
        QFETCH(QString, html);
        QCOMPARE(AddressBookHtml::escaped(value), html);
    }

    void linksOnlyForWebAndMail_data()
    {
        // The first column picks the function under test: true for mailCell(), false for
        // webCell(). A refused value is still shown, as escaped text without an anchor.
        QTest::addColumn<bool>("mail");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("cell");
        QTest::newRow("javascript") << false << u"javascript:alert(1)"_qs << u"javascript:alert(1)"_qs;
        // The ampersand is escaped in the attribute and in the visible text alike; the browser
        // turns it back when the link is followed.
        QTest::newRow("ampersand") << false << u"http://x/?a=1&b=2"_qs
                                   << u"<a href=\"http://x/?a=1&amp;b=2\">http://x/?a=1&amp;b=2</a>"_qs;
        // The value starts like a web address, but the quotes inside cost it the link altogether.
        // Escaping alone is not what is expected here.
        QTest::newRow("quote breaks out") << false << u"http://x/\"onmouseover=\"alert(1)"_qs
                                          << u"http://x/&quot;onmouseover=&quot;alert(1)"_qs;
        QTest::newRow("bare host") << false << u"www.example.org"_qs
                                   << u"<a href=\"http://www.example.org\">www.example.org</a>"_qs;
        QTest::newRow("file") << false << u"file:///etc/passwd"_qs << u"file:///etc/passwd"_qs;
        QTest::newRow("data") << false << u"data:text/html,<script>"_qs << u"data:text/html,&lt;script&gt;"_qs;
        QTest::newRow("mail") << true << u"mario@example.org"_qs
                              << u"<a href=\"mailto:mario@example.org\">mario@example.org</a>"_qs;
        QTest::newRow("mail with markup") << true << u"\"><script>x</script>@a.b"_qs
                                          << u"&quot;&gt;&lt;script&gt;x&lt;/script&gt;@a.b"_qs;
        // In a mailto link the question mark starts further header fields for the mail program, so
        // an address with one stays text.
        QTest::newRow("mail with parameters") << true << u"a@b.example?attach=/etc/passwd"_qs
                                              << u"a@b.example?attach=/etc/passwd"_qs;
        // An @ in the text is not enough to make it a mail address.
        QTest::newRow("mail scheme") << true << u"javascript:alert(1)//@a.b"_qs << u"javascript:alert(1)//@a.b"_qs;
    }
    void linksOnlyForWebAndMail()
    {
        QFETCH(bool, mail);
        QFETCH(QString, value);
        QFETCH(QString, cell);
        QCOMPARE(mail ? AddressBookHtml::mailCell(value) : AddressBookHtml::webCell(value), cell);
    }

    void hostilePageHasNoActiveContent()
    {
        // Each value tries another way out of its place: a new element, the end of an attribute,
        // the end of the table, a script address. The ordinary contact beside it shows that its
        // links survive on the same page.
        AddressBookEntry hostile = contact(1, u"<script>alert('x')</script>"_qs, u"\"><img src=x onerror=alert(1)>"_qs);
        hostile.URL = u"javascript:alert(document.cookie)"_qs;
        hostile.Email = u"x@y.example\" onclick=\"alert(1)"_qs;
        hostile.Email2 = u"javascript:alert(1)"_qs;
        hostile.Via = u"</td></tr></table><script>evil()</script>"_qs;
        hostile.Ditta = u"<iframe src=http://evil.example>"_qs;
        hostile.VIP = true;
        AddressBookEntry good = full();
        const QString file = path(u"hostile.html"_qs);
        QVERIFY(AddressBookHtml::write(file, AddressBookHtml::page({hostile, good}, u"Marenta S45"_qs)));

        // The page is built and written before this point, so that part is tested even where no
        // Python is found.
        PYTHON_WITH_OR_SKIP(python, "html.parser");
        const std::optional<HtmlReport> report = checkHtml(python, file);
        QVERIFY(report);
        QVERIFY2(report->errors.isEmpty(), qPrintable(report->errors.join(u'\n')));
        QVERIFY2(report->scripts.isEmpty(), qPrintable(report->scripts.join(u'\n')));
        // The list is compared as a whole: the three links of the ordinary contact in their order
        // and none from the other one, whose three address fields must all have stayed text.
        QCOMPARE(report->hrefs, (QStringList{u"mailto:mario@example.org"_qs, u"mailto:m2@example.org"_qs,
                                             u"http://example.org"_qs}));
        // The hostile texts are shown as they are, as text.
        QVERIFY(report->texts.contains(u"</td></tr></table><script>evil()</script>"_qs));
        QVERIFY(report->texts.contains(u"javascript:alert(document.cookie)"_qs));
    }

    // The page keeps the code page it declares and still shows every name:
    // what Windows-1252 lacks is a character reference, so the page needs
    // no word about lost characters.
    void namesInEveryScriptReadBack()
    {
        AddressBookEntry greek = contact(1, u"\u03A0\u03B1\u03C0\u03C0\u03AC\u03C2"_qs, u"\u039D\u03AF\u03BA\u03BF\u03C2"_qs);
        // The city mixes letters that need a reference (Ł and ź) with ones that have a byte of
        // their own (ó and €). The last semicolon is plain text and must not be taken for the end
        // of a reference.
        greek.Citta = u"\u0141\u00F3d\u017A 5\u20AC ^ c:\\dir;"_qs;
        const AddressBookEntry cyrillic = contact(2, u"\u041F\u0435\u0442\u0440\u043E\u0432"_qs, u"\u0418\u0432\u0430\u043D"_qs);
        const QString file = path(u"scripts.html"_qs);
        QVERIFY(AddressBookHtml::write(file, AddressBookHtml::page({greek, cyrillic}, u"Marenta S45"_qs)));
        // A question mark is what a lossy conversion would leave behind. The check covers the
        // whole file, so a question mark added to the templates or to these contacts would make it
        // fail too.
        QVERIFY(!bytesOf(file).contains('?'));
        PYTHON_WITH_OR_SKIP(python, "html.parser");
        const std::optional<HtmlReport> report = checkHtml(python, file);
        QVERIFY(report);
        QVERIFY(report->texts.contains(u"\u03A0\u03B1\u03C0\u03C0\u03AC\u03C2 \u039D\u03AF\u03BA\u03BF\u03C2"_qs));
        QVERIFY(report->texts.contains(u"\u041F\u0435\u0442\u0440\u043E\u0432 \u0418\u0432\u0430\u043D"_qs));
        QVERIFY(report->texts.contains(u"\u0141\u00F3d\u017A 5\u20AC ^ c:\\dir;"_qs));
    }

    void tidyFindsNoError()
    {
        const QString tidy = QStandardPaths::findExecutable(u"tidy"_qs);
        if (tidy.isEmpty())
            QSKIP("tidy is not installed");
        AddressBookEntry vip = full();
        vip.VIP = true;
        AddressBookEntry kept = contact(3, u"Neri"_qs, u"Luca"_qs);
        kept.NotOnPhone = true;
        kept.VIP = true;
        const QString file = path(u"tidy.html"_qs);
        // Three shapes of entry on one page: all fields with the picture, names alone that need
        // escaping, and the picture together with the mark for a contact not on the phone.
        QVERIFY(AddressBookHtml::write(file, AddressBookHtml::page({vip, contact(2, u"A&B"_qs, u"<x>"_qs), kept}, u"Marenta S45"_qs)));
        QProcess p;
        p.start(tidy, {u"-q"_qs, u"-e"_qs, u"--show-warnings"_qs, u"no"_qs, file});
        QVERIFY(p.waitForFinished(30000));
        // 0: clean, 1: warnings only, 2: errors.
        QVERIFY2(p.exitCode() < 2, p.readAllStandardError().constData());
    }

    void writingAgainReplacesThePage()
    {
        const QString file = path(u"html/rubrica.html"_qs);
        // The folder does not exist yet, so the first write has to create it.
        QVERIFY(!QFileInfo::exists(path(u"html"_qs)));
        QVERIFY(AddressBookHtml::write(file, "first"));
        QVERIFY(AddressBookHtml::write(file, "second"));
        // The exact comparison rules out appending, which would leave "firstsecond".
        QCOMPARE(bytesOf(file), QByteArray("second"));
        QCOMPARE(AddressBookHtml::pagePath(), file);
    }

    void unwritableFolderFails()
    {
        // A file where the folder should be: nothing can be written there.
        QVERIFY(FilesTest::write(path(u"blocked"_qs), "not a folder"));
        QVERIFY(!AddressBookHtml::write(path(u"blocked/rubrica.html"_qs), "page"));
        // The failed write must leave the file in its way as it was, neither removed nor turned
        // into a folder.
        QCOMPARE(bytesOf(path(u"blocked"_qs)), QByteArray("not a folder"));
    }
};

// No widget is used here, so the application object without a GUI is enough and no display is
// needed. The .moc include after it is required because the class with Q_OBJECT is defined in a
// .cpp file.
QTEST_GUILESS_MAIN(TestAddressBookHtml)
#include "tst_address_book_html.moc"
