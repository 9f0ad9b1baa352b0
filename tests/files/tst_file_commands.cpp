// The main window's file commands and the print window, offscreen: save
// and open by tree node with the filter left selected, their messages and
// the menus a successful open enables, the send command's refusals; the
// print window's preselection and option rules, its printouts printed to
// PDF and read back with pdftotext (skipped when poppler-utils is
// missing), and the HTML button (the page opened, or an error when its
// folder cannot be written); the CSV saves' message naming the entries
// their code page lost, and the address-book CSV saved without a phone.
// Screenshots go to MARENTIX_SHOT_DIR when set.

#include "addressbook/address_book.h"
#include "addressbook/address_book_page.h"
#include "addressbook/phone_address_book.h"
#include "core/app_settings.h"
#include "core/desktop_services.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "files/address_book_html.h"
#include "files/address_book_ri.h"
#include "files/file_io.h"
#include "files/startup_copies.h"
#include "files/gif_writer.h"
#include "files/ui/frm_print.h"
#include "files/ui/html_pictures.h"
#include "csv_reader.h"
#include "files_test_tables.h"
#include "link/link_state.h"
#include "platform/app_paths.h"
#include "platform/user_prompts.h"
#include "printing/ui/print_chooser.h"
#include "shell/installed_services.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "shell/view_code.h"
#include "sms/sms_table.h"
#include "files/phonebook_file.h"
#include "pdf_printout.h"
#include "launcher_recorder.h"
#include "main_window_events.h"
#include "test_support.h"
#include "sms/archive/archive_loading.h"
#include "window_shots.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTest>

using namespace FilesTest;

namespace {

constexpr quint8 S45 = 5;  // address book, no caller groups
constexpr quint8 S65 = 22; // address book of IrMC cards, caller groups
constexpr quint8 C45 = 7;  // no address book, caller groups

// Returns what the program printed, or an empty string when it cannot start, takes over 30
// seconds, crashes or ends with a code other than 0. Callers use the empty string as the sign that
// a tool is missing or unusable.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text pdftotext reads, with every run of blanks as one blank (its
// layout mode does not keep the count of blanks between columns).
QString pdfText(const QString &pdf)
{
    static const QRegularExpression blanks(u"[ ]+"_qs);
    // Only blanks are joined. Line breaks and form feeds stay, and addressBookPrintedToPdf needs
    // the form feeds to split the text into pages.
    return TestSupport::pdfText(pdf).replace(blanks, u" "_qs);
}

// Reads the number after the six characters of "Pages:" in pdfinfo's output. Without such a line,
// also when pdfinfo could not run, the result is -1, which matches no real page count.
int pdfPages(const QString &pdf)
{
    const QString info = run(u"pdfinfo"_qs, {pdf});
    for (const QString &line : info.split(u'\n'))
        if (line.startsWith(u"Pages:"))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// The PDF's pages as PNG files in the screenshot folder, to look at.
void keepPages(const QString &pdf, const QString &name)
{
    const QString dir = qEnvironmentVariable("MARENTIX_SHOT_DIR");
    // 60 dots per inch keeps the pictures small. The name is only a prefix, to which pdftoppm adds
    // the page number and the extension.
    if (!dir.isEmpty())
        run(u"pdftoppm"_qs, {u"-r"_qs, u"60"_qs, u"-png"_qs, pdf, QDir(dir).filePath(name)});
}

// Does nothing unless the folder is set. grab() draws the widget into a picture itself, so this
// works on the offscreen platform too.
void keepShot(QWidget *w, const QString &name)
{
    const QString dir = qEnvironmentVariable("MARENTIX_SHOT_DIR");
    if (!dir.isEmpty())
        w->grab().save(QDir(dir).filePath(name + u".png"_qs));
}

// Index 0 of AddressBook holds a free entry and the contacts start at 1. Tests reach Rossi as
// AddressBook[1] and Bianchi as AddressBook[2], whatever their positions 7 and 2 say. Keep this
// order when adding contacts.
void sampleBook()
{
    AddressBookEntry rossi = contact(7, u"Rossi"_qs, u"Mario"_qs);
    rossi.VIP = true;
    rossi.NumCasa = u"061234567"_qs;
    rossi.Email = u"mario@example.org"_qs;
    AddressBookEntry bianchi = contact(2, u"Bianchi"_qs, u"Anna"_qs);
    bianchi.NumCell = u"+39333"_qs;
    AddressBook = {FreeAddressBookEntry(), rossi, bianchi};
    AddressBookLoaded = true;
}

} // namespace

class TestFileCommands : public QObject
{
    Q_OBJECT

private:
    // Set by load() and valid until cleanup(), which deletes the window through its slot in Forms
    // and clears this pointer.
    frmMain *w = nullptr;

    // Brings up the main window for one model. Model, language and tables come first, so
    // Form_Load() finds them ready. A test that wants another language changes LangBase after this
    // call, because English is set here.
    frmMain *load(quint8 model)
    {
        PhoneModel = model;
        LangBase = StringTable::BaseOf(StringTable::English);
        Modulo1::InitTables();
        w = Forms::instance<frmMain>();
        w->Form_Load();
        w->resize(900, 600);
        // Set after Form_Load(), so whatever loading the window does, each test starts without a
        // phone and with an idle link.
        Connected = false;
        LinkIdle = true;
        return w;
    }

    // Gives the SIM two places with Mario in the first, and the phone one place with Anna. The
    // other two memories are empty but set up. Some tests rely on these numbers: the printout
    // reads "Numbers: 1/2", and openings check for Anna in the phone.
    void samplePhonebooks()
    {
        memory(MemorySim, 2, 1);
        put(MemorySim, 1, u"Mario"_qs, u"+39061234"_qs);
        memory(MemoryFixedDialling, 0, 0);
        memory(MemoryPhone, 1, 1);
        put(MemoryPhone, 1, u"Anna"_qs, u"0612"_qs, 1);
        memory(MemoryOwnNumbers, 0, 0);
        SmscNumber = u"+393359609600"_qs;
        SmscLoaded = true;
    }

    // Saves the address book as the phone's pair of files `data` and
    // `index` through the menu, a question before the loss answered with
    // `answer`; the prompts shown.
    QList<Prompts::ScriptedPrompts::Shown> savePhoneFiles(const QString &data, const QString &index,
                                                          Prompts::Answer answer = Prompts::Yes)
    {
        // The choosers and questions that come up while this object lives are answered from its
        // queues in order. It ends with this function, so the caller gets a copy of what was
        // shown.
        Prompts::ScriptedPrompts prompts;
        // The first file chooser takes the data file, the second the index file. Filter 3 of the
        // address-book chooser stands for this pair.
        prompts.paths << path(data) << path(index);
        prompts.filterIndexes << 3;
        // Queued in every case. When nothing would be lost no question is asked and the answer
        // stays unused.
        prompts.answers << answer;
        w->menuItem(u"mnuRubSalvaF"_qs)->trigger();
        return prompts.shown;
    }

    // Drops the file choosers and keeps the texts of the message boxes, questions included, in the
    // order they came up.
    static QStringList messagesOf(const QList<Prompts::ScriptedPrompts::Shown> &shown)
    {
        QStringList out;
        for (const Prompts::ScriptedPrompts::Shown &s : shown)
            if (s.kind == u"message")
                out << s.text;
        return out;
    }

    // The message after a pair was saved names both files, each on a line of its own, unlike the
    // single-file message with the path straight after the text.
    QString savedPairText(const QString &data, const QString &index) const
    {
        return Txt(255) + u"\n"_qs + path(data) + u"\n"_qs + path(index);
    }

    // Runs `action` once the print window is open, then waits for it to close.
    void withPrintWindow(const std::function<void(frmPrint *)> &action)
    {
        // This only queues the call and returns at once, so it has to stand before the command
        // that opens the window; the window's own event loop then runs it. The function is
        // captured by copy, because the caller's temporary is gone by that time.
        QTimer::singleShot(0, this, [action] {
            frmPrint *form = Forms::slot<frmPrint>().data();
            // Inside a lambda a failed check returns from the lambda alone, not from the test
            // function.
            QVERIFY(form);
            action(form);
            // The slot is looked up again, since the action may have closed the window, as a
            // successful printout does. If it is still open it is closed here, or the command that
            // opened it would not return.
            if (Forms::slot<frmPrint>() && Forms::slot<frmPrint>()->isVisible())
                Forms::slot<frmPrint>()->reject();
        });
    }

private slots:
    // Much of the state used here is global (phonebooks, address book, link flags, current view),
    // so it is reset before each test and each data row. The services are installed after the
    // reset and before any window is loaded.
    void init()
    {
        TestSupport::resetProgramState();
        PhonebookStore::resetForTests();
        Shell::InstallServices();
        resetCurrentViewForTests();
    }

    void cleanup()
    {
        // With the window gone, the next load() starts from a new one, and no menu or button state
        // carries over from row to row.
        delete Forms::slot<frmMain>().data();
        w = nullptr;
    }

    // --- Save ------------------------------------------------------------------

    void saveByFilter_data()
    {
        // The last column is the number of the text put before the path in the message: 255 for
        // most rows, 257 for the plain text file. An empty start matches any file.
        QTest::addColumn<QString>("node");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<int>("message");
        // The literal is split after the hex escape, which would otherwise take the digits of "14"
        // into itself. The length is given because the row for the special SIM node starts with a
        // zero byte, where a C string would end.
        QTest::newRow("SIM, phonebook file") << "RUB_SIM" << 1 << "sim.rub" << QByteArray("\x01" "14", 3) << 255;
        // When saving, the chosen filter decides the format and the .csv in the name does not.
        // Opening goes the other way: openCsvFromTheSimNode picks "All files" and the name
        // decides.
        QTest::newRow("SIM, .csv name, phonebook file") << "RUB_SIM" << 1 << "sim.csv" << QByteArray("\x01" "14", 3) << 255;
        QTest::newRow("SIM, text") << "RUB_SIM" << 2 << "all.txt" << QByteArray() << 257;
        QTest::newRow("SIM, CSV") << "RUB_SIM" << 3 << "all.csv" << QByteArray("File generato da ") << 255;
        QTest::newRow("phone, phonebook file") << "RUB_TEL" << 1 << "tel.rub" << QByteArray("\x03" "14", 3) << 255;
        QTest::newRow("special SIM, phonebook file") << "RUB_SIMSP" << 1 << "all.rub" << QByteArray("\x00" "14@", 4) << 255;
    }
    void saveByFilter()
    {
        QFETCH(QString, node);
        QFETCH(int, filter);
        QFETCH(QString, name);
        QFETCH(QByteArray, start);
        QFETCH(int, message);
        load(C45);
        samplePhonebooks();
        for (int m = 0; m < 4; ++m)
            PbMaxNameLen[m] = 14;
        w->Espandi(node);
        Prompts::ScriptedPrompts prompts;
        prompts.paths << path(name);
        prompts.filterIndexes << filter;
        QVERIFY(w->runCommand(Shell::command(Command::SalvaRubrica)));
        // The first thing shown is the chooser, which proposes a name by the filter pattern in the
        // test folder; the message comes after it.
        QCOMPARE(prompts.shown.at(0).kind, u"save"_qs);
        QCOMPARE(prompts.shown.at(0).text, path(u"*.rub"_qs));
        QCOMPARE(prompts.messages(), QStringList{Txt(message) + path(name)});
        QCOMPARE(prompts.shown.last().icon, Prompts::Icon::Information);
        const QByteArray bytes = bytesOf(path(name));
        QVERIFY(!bytes.isEmpty());
        // The failure text gives the first bytes in hex, since the files start with unprintable
        // bytes.
        QVERIFY2(bytes.startsWith(start), bytes.left(20).toHex().constData());
        // Anna is in the phone's memory, not on the SIM, so the text file holds more than the
        // memory of the selected node.
        if (name == u"all.txt")
            QVERIFY(bytes.contains("Anna"));
        // The C45 has no address book: no second chooser.
        QCOMPARE(prompts.shown.size(), 2);
    }

    void saveTitles()
    {
        load(C45);
        // No path is queued, and a chooser without one counts as cancelled. Both titles can be
        // read this way without a file being written.
        Prompts::ScriptedPrompts prompts;
        w->Espandi(u"RUB_SIM"_qs);
        w->runCommand(Shell::command(Command::SalvaRubrica));
        w->Espandi(u"RUB_TEL"_qs);
        w->runCommand(Shell::command(Command::ApriRubrica));
        QCOMPARE(prompts.shown.size(), 2);
        QCOMPARE(prompts.shown.at(0).title, u"Save phonebook as file (SIM)"_qs);
        QCOMPARE(prompts.shown.at(1).title, u"Open phonebook file (Phone)"_qs);
        QVERIFY(prompts.messages().isEmpty()); // cancelled: no message
    }

    void saveFailureIsReported()
    {
        load(C45);
        w->Espandi(u"RUB_SIM"_qs);
        Prompts::ScriptedPrompts prompts;
        // Nothing loaded and no phone: the save refuses.
        prompts.paths << path(u"none.rub"_qs);
        w->runCommand(Shell::command(Command::SalvaRubrica));
        QCOMPARE(prompts.messages(), QStringList{Txt(256) + path(u"none.rub"_qs)});
        QCOMPARE(prompts.shown.last().icon, Prompts::Icon::Critical);
        QVERIFY(!QFileInfo::exists(path(u"none.rub"_qs)));
    }

    void mergedNodeSavesPhonebooksThenAddressBook()
    {
        load(S45);
        samplePhonebooks();
        sampleBook();
        w->Espandi(u"RUB"_qs);
        Prompts::ScriptedPrompts prompts;
        // Two choosers come one after the other, each with its own message, so the shown list
        // reads chooser, message, chooser, message. The filters belong to different lists: 1 is
        // the phonebook file in the first, 2 the CSV file in the second.
        prompts.paths << path(u"all.rub"_qs) << path(u"book.csv"_qs);
        prompts.filterIndexes << 1 << 2;
        w->runCommand(Shell::command(Command::SalvaRubrica));
        QCOMPARE(prompts.shown.size(), 4);
        QCOMPARE(prompts.shown.at(2).title, u"Save phonebook as file (Address book)"_qs);
        QCOMPARE(prompts.messages(), (QStringList{Txt(255) + path(u"all.rub"_qs), Txt(255) + path(u"book.csv"_qs)}));
        QVERIFY(bytesOf(path(u"book.csv"_qs)).contains("7,Rossi,Mario"));

        // The SIM node saves the SIM alone and never asks for the address book.
        w->Espandi(u"RUB_SIM"_qs);
        // The newer object takes over the prompts while it lives. It has no path, so the one
        // chooser is cancelled and no message follows.
        Prompts::ScriptedPrompts again;
        w->runCommand(Shell::command(Command::SalvaRubrica));
        QCOMPARE(again.shown.size(), 1);
    }

    void addressBookSaves()
    {
        load(S45);
        sampleBook();
        w->Espandi(u"RUB_MMC"_qs);
        Prompts::ScriptedPrompts prompts;
        // Both saves draw on these queues: the first takes the .ri path with filter 1, the second
        // takes the two .adr paths with filter 3.
        prompts.paths << path(u"book.ri"_qs) << path(u"5F02.adr"_qs) << path(u"7F02.adr"_qs);
        prompts.filterIndexes << 1 << 3;
        w->runCommand(Shell::command(Command::SalvaRubrica));
        w->runCommand(Shell::command(Command::SalvaRubrica));
        QCOMPARE(prompts.shown.at(0).kind, u"save"_qs);
        QCOMPARE(prompts.shown.at(0).text, path(u"*.ri"_qs));
        QVERIFY(bytesOf(path(u"book.ri"_qs)).startsWith("007"));
        QCOMPARE(prompts.messages(), (QStringList{Txt(255) + path(u"book.ri"_qs),
                                                  Txt(255) + u"\n"_qs + path(u"5F02.adr"_qs) + u"\n"_qs + path(u"7F02.adr"_qs)}));
        RubricaIndirizzi pair;
        QVERIFY(pair.Carica(path(u"5F02.adr"_qs), path(u"7F02.adr"_qs)));
        // The book has three elements, but the free entry at index 0 is not written, so the pair
        // holds two contacts.
        QCOMPARE(pair.Totale(), qint16(2));
    }

    // The phone's own address-book pair keeps one Windows-1252 byte a
    // character: before writing, the user reads which contacts would lose
    // which characters, and may keep the old files; a book of Latin text
    // is written without a question, byte for byte as before.
    void phoneFilesAskBeforeLosingCharacters()
    {
        load(S45);
        // All of these characters, the à and the euro sign included, have a byte in Windows-1252,
        // so this contact must not turn up in the question.
        AddressBookEntry latin = contact(1, u"Citt\u00e0"_qs, u"5\u20ac ^"_qs);
        AddressBookEntry greek = contact(2, u"\u03a0\u03b1\u03c0\u03c0\u03ac\u03c2"_qs, u"\u039d\u03af\u03ba\u03bf\u03c2"_qs);
        AddressBookEntry company = contact(3, u"Ivanov"_qs, u"Ivan"_qs);
        company.Ditta = u"\u041e\u041e\u041e \u0420\u043e\u0433\u0430"_qs;
        company.Email = u"\u0142ukasz@example.org"_qs;
        AddressBook = {FreeAddressBookEntry(), latin, greek, company};
        AddressBookLoaded = true;
        w->show();
        TestSupport::clickNode(w, u"RUB_MMC"_qs);
        // Each lost character is listed once per contact, in the order it first appears. The Greek
        // last name has π twice and shares its final ς with the first name, so both show once.
        // Capital and small Cyrillic О count as two, and the ł from the e-mail address follows the
        // company's letters.
        const QString question =
            Txt(887).arg(u"\r\n\r\n"_qs + Modulo1::DisplayNameOf(greek) + u": \u03a0 \u03b1 \u03c0 \u03ac \u03c2 \u039d \u03af \u03ba \u03bf"_qs
                         + u"\r\n"_qs + u"Ivanov Ivan: \u041e \u0420 \u043e \u0433 \u0430 \u0142"_qs + u"\r\n\r\n"_qs);
        QVERIFY(question.startsWith(u"The phone's address-book file holds only the characters of Windows-1252"_qs));

        // Answered No: nothing written, nothing more said.
        {
            const QList<Prompts::ScriptedPrompts::Shown> shown = savePhoneFiles(u"5F02.adr"_qs, u"7F02.adr"_qs, Prompts::No);
            QCOMPARE(messagesOf(shown), QStringList{question});
            QCOMPARE(shown.last().buttons, Prompts::Buttons::YesNo);
            QCOMPARE(shown.last().icon, Prompts::Icon::Warning);
            QVERIFY(!QFileInfo::exists(path(u"5F02.adr"_qs)));
            QVERIFY(!QFileInfo::exists(path(u"7F02.adr"_qs)));
        }
        // Answered Yes: written as told, Latin text exactly.
        {
            QCOMPARE(messagesOf(savePhoneFiles(u"5F02.adr"_qs, u"7F02.adr"_qs)),
                     (QStringList{question, savedPairText(u"5F02.adr"_qs, u"7F02.adr"_qs)}));
            RubricaIndirizzi pair;
            QVERIFY(pair.Carica(path(u"5F02.adr"_qs), path(u"7F02.adr"_qs)));
            QCOMPARE(pair.Totale(), qint16(3));
            QCOMPARE(pair.Item(0)->Cognome(), latin.Cognome);
            QCOMPARE(pair.Item(0)->Nome(), latin.Nome);
            // The question listed distinct characters, but the file gets one "?" for each
            // character lost: six letters in the name, six marks.
            QCOMPARE(pair.Item(1)->Cognome(), u"??????"_qs);
        }
        // Latin text alone: no question.
        AddressBook = {FreeAddressBookEntry(), latin};
        // Other file names are used, so the files written above cannot be mistaken for the result
        // of this save. The single message shows that no question came before it.
        QCOMPARE(messagesOf(savePhoneFiles(u"5F03.adr"_qs, u"7F03.adr"_qs)),
                 QStringList{savedPairText(u"5F03.adr"_qs, u"7F03.adr"_qs)});
    }

    // Each field of the pair has a length byte: a text over 126 characters
    // (the names, company, address) or 254 (e-mail, URL, post code), a
    // number over 508 digits is cut. The user is asked before, as for the
    // code page, with the fields named; a first name standing in for a
    // missing last name counts once.
    void phoneFilesAskBeforeCuttingFields()
    {
        load(S45);
        AddressBookEntry street = contact(1, u"Rossi"_qs, u"Mario"_qs);
        street.Via = QString(130, u'v');
        street.Email = QString(300, u'e') + u"@example.org"_qs;
        // One character over the limit of 126, with no last name. The question must name the field
        // as the first name and name it once.
        AddressBookEntry firstOnly = contact(2, QString(), QString(127, u'n'));
        AddressBookEntry both = contact(3, u"\u03a0\u03ac\u03bd"_qs, u"Anna"_qs);
        // The plus sign does not count towards the 508 digits: of 511 characters the file keeps
        // the sign and 508 digits.
        both.NumCell = u"+"_qs + QString(510, u'3');
        // Texts exactly at their limits, 126 and 254, are not cut. This contact must be missing
        // from the question, which an off-by-one in the length check would bring in.
        AddressBookEntry fits = contact(4, QString(126, u'c'), u"Luca"_qs);
        fits.URL = QString(254, u'u');
        AddressBook = {FreeAddressBookEntry(), street, firstOnly, both, fits};
        AddressBookLoaded = true;
        w->show();
        TestSupport::clickNode(w, u"RUB_MMC"_qs);
        // One line for each contact that loses something. Several cut fields are joined by
        // semicolons, and for the third contact the lost characters stand before the cut field.
        const QString question = Txt(887).arg(
            u"\r\n\r\n"_qs + Modulo1::DisplayNameOf(street)
            + u": Street (only its first 126 characters); e-mail (only its first 254 characters)\r\n"_qs
            + Modulo1::DisplayNameOf(firstOnly) + u": First name (only its first 126 characters)\r\n"_qs
            + Modulo1::DisplayNameOf(both) + u": \u03a0 \u03ac \u03bd; Tel. Mobile (only its first 508 characters)"_qs
            + u"\r\n\r\n"_qs);

        // Answered No: nothing written.
        {
            const QList<Prompts::ScriptedPrompts::Shown> shown = savePhoneFiles(u"5F02.adr"_qs, u"7F02.adr"_qs, Prompts::No);
            QCOMPARE(messagesOf(shown), QStringList{question});
            QCOMPARE(shown.last().icon, Prompts::Icon::Warning);
            QVERIFY(!QFileInfo::exists(path(u"5F02.adr"_qs)));
        }
        // Answered Yes: written as told, the fields cut to their lengths.
        {
            QCOMPARE(messagesOf(savePhoneFiles(u"5F02.adr"_qs, u"7F02.adr"_qs)),
                     (QStringList{question, savedPairText(u"5F02.adr"_qs, u"7F02.adr"_qs)}));
            RubricaIndirizzi pair;
            QVERIFY(pair.Carica(path(u"5F02.adr"_qs), path(u"7F02.adr"_qs)));
            QCOMPARE(pair.Totale(), qint16(4));
            QCOMPARE(pair.Item(0)->Via(), QString(126, u'v'));
            QCOMPARE(pair.Item(0)->email(), QString(254, u'e'));
            QCOMPARE(pair.Item(1)->Nome(), QString(126, u'n'));
            QCOMPARE(pair.Item(2)->NumCell(), u"+"_qs + QString(508, u'3'));
            QCOMPARE(pair.Item(3)->URL(), fits.URL);
        }
        // Fields within their lengths alone: no question.
        AddressBook = {FreeAddressBookEntry(), fits};
        QCOMPARE(messagesOf(savePhoneFiles(u"5F03.adr"_qs, u"7F03.adr"_qs)),
                 QStringList{savedPairText(u"5F03.adr"_qs, u"7F03.adr"_qs)});
    }

    // The CSV saves keep Windows-1252 and say which entries lost
    // characters to it; the phonebook file keeps every character and says
    // nothing more.
    void csvSavesSayWhatTheirCodePageLost()
    {
        load(S45);
        samplePhonebooks();
        // The Greek name sits on the SIM, so the same data is saved twice below: in the phonebook
        // file without a notice, and as CSV with one.
        put(MemorySim, 2, u"\u039D\u03AF\u03BA\u03BF\u03C2"_qs, u"+30691"_qs);
        sampleBook();
        AddressBook[2].Nome = u"\u0418\u0432\u0430\u043D"_qs;
        const QString advice = u"\r\n\r\nThe vCard folder and Netscape LDIF exports of the import/export window keep "
                               "every character."_qs;
        const QString head = u"1 entry holds characters that the code page of this file (Windows-1252) cannot hold; "
                             "they were written as \"?\":\r\n"_qs;
        w->Espandi(u"RUB"_qs);
        Prompts::ScriptedPrompts prompts;
        prompts.paths << path(u"all.rub"_qs) << path(u"book.csv"_qs);
        prompts.filterIndexes << 1 << 2;
        w->runCommand(Shell::command(Command::SalvaRubrica));
        QCOMPARE(prompts.messages(), (QStringList{Txt(255) + path(u"all.rub"_qs),
                                                  Txt(255) + path(u"book.csv"_qs) + u"\r\n\r\n"_qs + head
                                                      + u"Bianchi \u0418\u0432\u0430\u043D"_qs + advice}));
        // The icon follows the outcome of each file: plain information for the phonebook file, a
        // warning for the CSV that lost characters, although both were written.
        QCOMPARE(prompts.shown.at(1).icon, Prompts::Icon::Information);
        QCOMPARE(prompts.shown.last().icon, Prompts::Icon::Warning);
        QVERIFY(bytesOf(path(u"book.csv"_qs)).contains("2,Bianchi,????,"));

        w->Espandi(u"RUB_SIM"_qs);
        Prompts::ScriptedPrompts csv;
        csv.paths << path(u"sim.csv"_qs);
        csv.filterIndexes << 3;
        w->runCommand(Shell::command(Command::SalvaRubrica));
        QCOMPARE(csv.messages(), QStringList{Txt(255) + path(u"sim.csv"_qs) + u"\r\n\r\n"_qs + head
                                             + u"\u039D\u03AF\u03BA\u03BF\u03C2"_qs + advice});
        QCOMPARE(csv.shown.last().icon, Prompts::Icon::Warning);
    }

    // The address book's CSV file has no column for an S65 contact's
    // birthday: the message after the save names it with the contact (not
    // the VIP mark, which the S65's contacts do not keep). The file, read
    // by Python's csv module, holds the 17 fields of each contact.
    void addressBookCsvNamesWhatItHasNoColumnFor()
    {
        load(S65);
        sampleBook();
        // Rossi also carries the VIP mark from sampleBook(), and the expected notice still names
        // nothing but the birthday. The date is kept as year-month-day and shown as 15/04/1980.
        AddressBook[1].Compleanno = u"1980-04-15"_qs;
        w->Espandi(u"RUB_MMC"_qs);
        Prompts::ScriptedPrompts prompts;
        prompts.paths << path(u"s65.csv"_qs);
        prompts.filterIndexes << 2;
        w->runCommand(Shell::command(Command::SalvaRubrica));
        QCOMPARE(prompts.messages(), QStringList{Txt(255) + path(u"s65.csv"_qs)
                                                 + u"\r\n\r\nThe contacts were written, but this file has no place for these fields of 1 of them, "
                                                   "which were left out:\r\nRossi Mario: Birthday: 15/04/1980"_qs});
        QCOMPARE(prompts.shown.last().icon, Prompts::Icon::Warning);
        PYTHON_WITH_OR_SKIP(python, "csv");
        const auto rows = FilesTest::pythonCsvRows(python, path(u"s65.csv"_qs));
        QVERIFY(rows);
        // Two lines stand before the contacts, which is why the check of the field count skips two
        // rows.
        QCOMPARE(rows->size(), 2 + 2);
        for (const QStringList &row : rows->mid(2))
            QCOMPARE(row.size(), 17);
        QVERIFY(!bytesOf(path(u"s65.csv"_qs)).contains("1980"));
    }

    // Saving the address book as CSV without a phone never changes the book
    // in memory: what memory holds is written, also when it is not marked
    // loaded (after a refresh); a book never read and empty is refused.
    void addressBookCsvWithoutAPhone()
    {
        load(S45);
        sampleBook();
        // These three come after Rossi and Bianchi, so the positions run 7, 2, 3, 4, 5 through the
        // list. The last line of the file is checked against that order further down; a sort by
        // position would put Rossi last.
        for (qint16 pos : {3, 4, 5})
            AddressBook.append(contact(pos, u"Verdi%1"_qs.arg(pos), u"Luca"_qs));
        // The state after a refresh: contacts are in memory while the flag says not loaded. The
        // save must go by the contacts and leave the flag as it is.
        AddressBookLoaded = false;
        const QList<AddressBookEntry> before = AddressBook;
        w->Espandi(u"RUB_MMC"_qs);
        Prompts::ScriptedPrompts prompts;
        prompts.paths << path(u"five.csv"_qs);
        prompts.filterIndexes << 2;
        w->runCommand(Shell::command(Command::SalvaRubrica));
        QCOMPARE(prompts.messages(), QStringList{Txt(255) + path(u"five.csv"_qs)});
        QCOMPARE(AddressBook.size(), before.size());
        for (qsizetype i = 0; i < before.size(); ++i)
            QCOMPARE(AddressBook.at(i).Cognome, before.at(i).Cognome);
        const QList<QByteArray> lines = bytesOf(path(u"five.csv"_qs)).trimmed().split('\n');
        QCOMPARE(lines.size(), 2 + 5);
        QVERIFY(lines.last().startsWith("5,Verdi5,Luca,"));
        QVERIFY(!AddressBookLoaded);

        // A list with nothing but the free entry at index 0 counts as empty. With the flag still
        // false the save is refused, and the message gives the reason after the path.
        AddressBook = {FreeAddressBookEntry()};
        Prompts::ScriptedPrompts empty;
        empty.paths << path(u"none.csv"_qs);
        empty.filterIndexes << 2;
        w->runCommand(Shell::command(Command::SalvaRubrica));
        QCOMPARE(empty.messages(), QStringList{Txt(256) + path(u"none.csv"_qs) + u"\n"_qs + Txt(973)});
        QCOMPARE(empty.shown.last().icon, Prompts::Icon::Critical);
        QVERIFY(!QFileInfo::exists(path(u"none.csv"_qs)));
    }

    // --- Open ------------------------------------------------------------------

    void openCsvFromTheSimNode()
    {
        load(C45);
        const QByteArray csv = "File generato da Marenta C45   -   ATTENZIONE: non inserire , o ; all'interno dei campi!\r\n"
                               "SIM\r\n001,Mario,'+39061234\r\n";
        QVERIFY(FilesTest::write(path(u"book.CSV"_qs), csv));
        w->Espandi(u"RUB_SIM"_qs);
        Prompts::ScriptedPrompts prompts;
        // The extension in capitals has to be recognised as well.
        prompts.paths << path(u"book.CSV"_qs);
        prompts.filterIndexes << 3; // "All files": the name decides
        w->runCommand(Shell::command(Command::ApriRubrica));
        QCOMPARE(prompts.shown.at(0).kind, u"open"_qs);
        // The success message is two texts on two lines, the same for phonebooks and for the
        // address book.
        QCOMPARE(prompts.messages(), QStringList{Txt(262) + u"\n"_qs + Txt(263)});
        QCOMPARE(Phonebooks[MemorySim][1].Nome, u"Mario"_qs);
        QCOMPARE(w->selectedKey(), u"RUB_SIM"_qs);
        QCOMPARE(CurrentView, quint8(ViewRubrica));
        QVERIFY(w->menuItem(u"mnuRubSalvaF"_qs)->isEnabled());
        QVERIFY(w->menuItem(u"mnuRubNorm"_qs, 0)->isEnabled());
        // Not connected: the send button stays as it was.
        QVERIFY(!w->toolbarButton(u"pInviaRub"_qs)->isEnabled());
    }

    void openWhileConnectedEnablesSending()
    {
        load(C45);
        samplePhonebooks();
        for (int m = 0; m < 4; ++m)
            PbMaxNameLen[m] = 14;
        QVERIFY(Modulo1::SavePhonebookFile(path(u"all.rub"_qs), 0));
        // The memories are emptied after the save, so the Anna found at the end can only have come
        // from the file.
        PhonebookStore::resetForTests();
        // Switched off by hand first, so that finding it enabled afterwards is the work of the
        // open command.
        w->toolbarButton(u"pInviaRub"_qs)->setEnabled(false);
        Connected = true;
        w->Espandi(u"RUB_PER"_qs);
        Prompts::ScriptedPrompts prompts;
        prompts.paths << path(u"all.rub"_qs);
        w->runCommand(Shell::command(Command::ApriRubrica));
        // Reset before the checks, because a failed check leaves the function at once.
        Connected = false;
        QCOMPARE(prompts.messages(), QStringList{Txt(262) + u"\n"_qs + Txt(263)});
        // A file with several memories moves the selection from the node it was opened at to the
        // one for all phonebooks.
        QCOMPARE(w->selectedKey(), u"RUB"_qs);
        QCOMPARE(Phonebooks[MemoryPhone][1].Nome, u"Anna"_qs);
        QVERIFY(w->toolbarButton(u"pInviaRub"_qs)->isEnabled());
    }

    void openFailures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        // An extension the command does not know brings the general error alone, with no second
        // line of reason.
        QTest::newRow("other extension") << "book.txt" << QByteArray("anything") << QString();
        QTest::newRow("damaged phonebook file")
            << "bad.rub" << QByteArray("garbage")
            << "\nThe file bad.rub is not of the kind asked for, or it is damaged: nothing was read, the data in "
               "memory are as they were.";
        QTest::newRow("phonebook CSV of UTF-16 text")
            << "book.csv" << QByteArray("\xFF\xFE" "F\0i\0l\0e\0,\0\r\0\n\0")
            << "\nThe file book.csv is not of the kind asked for, or it is damaged: nothing was read, the data in "
               "memory are as they were.";
    }
    void openFailures()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        load(C45);
        QVERIFY(FilesTest::write(path(name), content));
        w->Espandi(u"RUB_SIM"_qs);
        Prompts::ScriptedPrompts prompts;
        prompts.paths << path(name);
        w->runCommand(Shell::command(Command::ApriRubrica));
        QCOMPARE(prompts.messages(), QStringList{Txt(264) + reason});
        QCOMPARE(prompts.shown.last().icon, Prompts::Icon::Critical);
    }

    void openAddressBookFiles()
    {
        load(S45);
        sampleBook();
        QVERIFY(Modulo1::SaveAddressBookRi(path(u"book.ri"_qs)));
        // The book is emptied and marked as not loaded, so the checks below can be met only by
        // reading the file.
        AddressBook = {FreeAddressBookEntry()};
        AddressBookLoaded = false;
        w->Espandi(u"RUB_MMC"_qs);
        Prompts::ScriptedPrompts prompts;
        prompts.paths << path(u"book.ri"_qs);
        w->runCommand(Shell::command(Command::ApriRubrica));
        QCOMPARE(prompts.shown.at(0).title, u"Open phonebook file (Address book)"_qs);
        QCOMPARE(prompts.messages(), QStringList{Txt(262) + u"\n"_qs + Txt(263)});
        QVERIFY(AddressBookLoaded);
        QVERIFY(CurrentView == ViewRubricaIndirizzi || CurrentView == ViewDettagliRI);
        QCOMPARE(w->selectedKey(), u"RUB_MMC"_qs);

        // The phone's own pair, index chooser cancelled: nothing, no message.
        Prompts::ScriptedPrompts cancelled;
        // One path for two choosers: the data file is given, and the index chooser finds the queue
        // empty and is cancelled.
        cancelled.paths << path(u"5F02.adr"_qs);
        cancelled.filterIndexes << 3;
        w->runCommand(Shell::command(Command::ApriRubrica));
        QVERIFY(cancelled.messages().isEmpty());
        QCOMPARE(cancelled.shown.size(), 2);
    }

    // A file of another kind opened with the automatic copies on: it is
    // refused with its reason, the phonebooks and the address book stay as
    // they were, and the exit writes the same copies as before, octet for
    // octet (before, a UTF-16 CSV emptied the four memories, a binary file
    // came in as contacts, and the exit saved that over the copies).
    void refusedFilesLeaveTheCopiesOfExitAlone_data()
    {
        // Two values have a special meaning in the test: filter 0 queues no filter at all, and an
        // empty content stands for the bytes of the phonebook copy, which exist only once the test
        // has written it.
        QTest::addColumn<QString>("node");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QByteArray utf16 = QByteArray("\xFF\xFE", 2);
        // Each ASCII character followed by a zero byte is UTF-16 in little-endian order, as the
        // mark FF FE at the start says.
        for (const char c : QByteArray("File generato da Marenta S45\r\nPhonebook SIM\r\n1,Eve,'1\r\n"))
            utf16 += QByteArray(1, c) + QByteArray(1, '\0');
        QByteArray binary(4000, '\0');
        // A fixed pattern over the byte range, zeros and line-end bytes included. It is the same
        // on each run, so a failure can be repeated.
        for (int i = 0; i < binary.size(); ++i)
            binary[i] = char((i * 37 + i / 13) % 256);
        QTest::newRow("phonebook CSV in UTF-16") << "RUB_SIM" << 0 << "utf16.csv" << utf16;
        QTest::newRow("phonebook file renamed .csv") << "RUB_SIM" << 0 << "kalo.csv" << QByteArray();
        QTest::newRow("binary file as address-book CSV") << "RUB_MMC" << 2 << "binary.csv" << binary;
        QTest::newRow("phonebook file as address-book file") << "RUB_MMC" << 1 << "renamed.ri" << QByteArray();
    }
    void refusedFilesLeaveTheCopiesOfExitAlone()
    {
        QFETCH(QString, node);
        QFETCH(int, filter);
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        load(S45);
        samplePhonebooks();
        for (int m = 0; m < PbMemoryCount; ++m)
            PbLoaded[m] = true;
        sampleBook();
        AppSettings.AutoSaveRub = 1;
        // Writes the reference copies through the same code the exit uses, from the data set up
        // above.
        StartupCopies::saveAtExit(true, true);
        const QString kalo = AppPaths::programFile(PhonebookStartupCopy);
        const QString ri = AppPaths::programFile(AddressBookPage::AutomaticCopyFile);
        const QByteArray kaloBefore = bytesOf(kalo);
        const QByteArray riBefore = bytesOf(ri);
        // Two missing files would also compare equal at the end, so the copies must have content
        // before the comparison means anything.
        QVERIFY(!kaloBefore.isEmpty() && !riBefore.isEmpty());
        QVERIFY(FilesTest::write(path(name), content.isEmpty() ? kaloBefore : content));
        const QList<AddressBookEntry> contacts = AddressBook;

        w->Espandi(node);
        Prompts::ScriptedPrompts prompts;
        prompts.paths << path(name);
        if (filter)
            prompts.filterIndexes << filter;
        w->runCommand(Shell::command(Command::ApriRubrica));
        QCOMPARE(prompts.messages(), QStringList{Txt(264) + u"\n"_qs + FileIo::notOfItsKind(path(name))});
        QCOMPARE(Phonebooks[MemorySim][1].Nome, u"Mario"_qs);
        QCOMPARE(Phonebooks[MemoryPhone][1].Nome, u"Anna"_qs);
        // The capacity is checked beside the names: a reader that clears the memories before it
        // looks at the file would change it.
        QCOMPARE(PbCapacity[MemorySim], qint16(2));
        for (int m = 0; m < PbMemoryCount; ++m)
            QVERIFY(PbLoaded[m]);
        QVERIFY(AddressBookLoaded);
        QCOMPARE(AddressBook.size(), contacts.size());
        QCOMPARE(AddressBook.at(1).Cognome, contacts.at(1).Cognome);

        // Closing the main window saves the copies again from memory. The bytes stay equal only if
        // the refused file left no change in what is saved.
        w->Form_Unload();
        QCOMPARE(bytesOf(kalo), kaloBefore);
        QCOMPARE(bytesOf(ri), riBefore);
    }

    // The boxes that tell why a file was refused, as the program shows them
    // (a Qt message box of that icon, title and text), in English and German,
    // for a look: a phonebook CSV in UTF-16, and the SMS archive's warning
    // with a damaged file and a file whose name cannot be a key.
    void refusalBoxShots_data() { TestSupport::addShotLanguages(); }
    void refusalBoxShots()
    {
        QFETCH(int, language);
        QFETCH(QString, suffix);
        load(S45);
        // load() has just set English, so the language under test goes in after it.
        LangBase = StringTable::BaseOf(StringTable::Language(language));
        QByteArray utf16("\xFF\xFE", 2);
        for (const char c : QByteArray("File generato da Marenta S45\r\n"))
            utf16 += QByteArray(1, c) + QByteArray(1, '\0');
        QVERIFY(FilesTest::write(path(u"rubrica.csv"_qs), utf16));
        w->Espandi(u"RUB_SIM"_qs);
        Prompts::ScriptedPrompts prompts;
        prompts.paths << path(u"rubrica.csv"_qs);
        w->runCommand(Shell::command(Command::ApriRubrica));

        AppSettings.SMSArcDir = AppPaths::programFile(u"sms"_qs);
        QVERIFY(QDir().mkpath(AppSettings.SMSArcDir + u"/in"_qs));
        QVERIFY(FilesTest::write(AppSettings.SMSArcDir + u"/in/Anna (1).smi"_qs, QByteArray(181, 'Z')));
        // On Linux a backslash is an ordinary character in a file name, so this is one file inside
        // the "in" folder and not a path that leads out of it.
        QVERIFY(FilesTest::write(AppSettings.SMSArcDir + u"/in/..\\..\\evil.smi"_qs, QByteArray(181, 'Z')));
        Modulo1::LoadDiskArchive();
        QList<Prompts::ScriptedPrompts::Shown> boxes;
        for (const auto &shown : std::as_const(prompts.shown))
            if (shown.kind == u"message")
                boxes << shown;
        // One box from the refused CSV and one from the archive, whose two bad files share a
        // single warning.
        QCOMPARE(boxes.size(), 2);
        for (int k = 0; k < 2; ++k) {
            const auto &shown = boxes.at(k);
            // A real message box is built from the recorded icon, title and text, since the
            // scripted prompts show nothing on screen. It is shown without exec(), which would
            // wait for a click.
            QMessageBox box(shown.icon == Prompts::Icon::Critical ? QMessageBox::Critical : QMessageBox::Warning,
                            shown.title, shown.text, QMessageBox::Ok);
            box.show();
            QVERIFY(QTest::qWaitForWindowExposed(&box));
            QVERIFY(!TestSupport::saveWindowShot(&box, u"refusal-%1-%2.png"_qs.arg(k).arg(suffix)).isEmpty());
        }
    }

    // The box after a CSV save that lost characters of seven entries, as
    // the program shows it, for a look.
    void codePageNoticeShots_data() { TestSupport::addShotLanguages(); }
    void codePageNoticeShots()
    {
        QFETCH(int, language);
        QFETCH(QString, suffix);
        load(S45);
        LangBase = StringTable::BaseOf(StringTable::Language(language));
        samplePhonebooks();
        // samplePhonebooks() gave the SIM two places. The seven names go to places 2 to 8, so the
        // capacity is raised before they are put in.
        PbCapacity[MemorySim] = 9;
        const QStringList names = {u"\u039D\u03AF\u03BA\u03BF\u03C2 \u03A0\u03B1\u03C0\u03C0\u03AC\u03C2"_qs,
                                   u"\u0418\u0432\u0430\u043D \u041F\u0435\u0442\u0440\u043E\u0432"_qs,
                                   u"\u0393\u03B9\u03CE\u03C1\u03B3\u03BF\u03C2"_qs, u"Zbigniew \u0141ukasik"_qs,
                                   u"\u0414\u043C\u0438\u0442\u0440\u0438\u0439"_qs, u"\u0391\u03BB\u03AD\u03BE\u03B7\u03C2"_qs,
                                   u"\u0401\u043B\u043A\u0438\u043D"_qs};
        for (int i = 0; i < names.size(); ++i)
            put(MemorySim, i + 2, names.at(i), u"+30%1"_qs.arg(i));
        w->Espandi(u"RUB_SIM"_qs);
        Prompts::ScriptedPrompts prompts;
        prompts.paths << path(u"shot.csv"_qs);
        prompts.filterIndexes << 3;
        w->runCommand(Shell::command(Command::SalvaRubrica));
        QCOMPARE(prompts.shown.last().icon, Prompts::Icon::Warning);
        // Seven names lose characters, but the notice lists the first five: the fifth name must be
        // in the text and the sixth must not.
        QVERIFY(prompts.shown.last().text.contains(names.at(4)));
        QVERIFY(!prompts.shown.last().text.contains(names.at(5)));
        QMessageBox box(QMessageBox::Warning, prompts.shown.last().title, prompts.shown.last().text, QMessageBox::Ok);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QVERIFY(!TestSupport::saveWindowShot(&box, u"code-page-notice-%1.png"_qs.arg(suffix)).isEmpty());
    }

    // The question before the phone's address-book pair loses characters
    // or cuts fields, as the user sees it (its list of contacts, their
    // characters and their fields).
    void phoneFilesQuestionShots_data() { TestSupport::addShotLanguages(); }
    void phoneFilesQuestionShots()
    {
        QFETCH(int, language);
        QFETCH(QString, suffix);
        load(S45);
        LangBase = StringTable::BaseOf(StringTable::Language(language));
        // The street has 140 characters against the limit of 126, so the picture shows a cut field
        // beside the lost characters. Rossi in the list loses nothing.
        AddressBookEntry longStreet = contact(5, u"Bianchi"_qs, u"Anna"_qs);
        longStreet.Via = QString(140, u'v');
        AddressBook = {FreeAddressBookEntry(), contact(1, u"\u03a0\u03b1\u03c0\u03c0\u03ac\u03c2"_qs, u"\u039d\u03af\u03ba\u03bf\u03c2"_qs),
                       contact(2, u"\u041f\u0435\u0442\u0440\u043e\u0432"_qs, u"\u0418\u0432\u0430\u043d"_qs),
                       contact(3, u"\u0141ukasik"_qs, u"Zbigniew"_qs), contact(4, u"Rossi"_qs, u"Mario"_qs), longStreet};
        AddressBookLoaded = true;
        w->show();
        TestSupport::clickNode(w, u"RUB_MMC"_qs);
        Prompts::ScriptedPrompts prompts;
        prompts.paths << path(u"5F02.adr"_qs) << path(u"7F02.adr"_qs);
        prompts.filterIndexes << 3;
        // With No nothing is written, and the question is the last thing shown, which is where its
        // text is taken from below.
        prompts.answers << Prompts::No;
        w->menuItem(u"mnuRubSalvaF"_qs)->trigger();
        QCOMPARE(prompts.shown.last().icon, Prompts::Icon::Warning);
        QMessageBox box(QMessageBox::Warning, prompts.shown.last().title, prompts.shown.last().text,
                        QMessageBox::Yes | QMessageBox::No);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QVERIFY(!TestSupport::saveWindowShot(&box, u"phone-files-losses-%1.png"_qs.arg(suffix)).isEmpty());
    }

    // --- Send ------------------------------------------------------------------

    void sendRefusals()
    {
        load(C45);
        Prompts::ScriptedPrompts prompts;
        w->runCommand(Shell::command(Command::InviaRubrica));
        // The first command is refused because no phonebook is loaded. With the SIM marked as
        // loaded the second gets past that check and is refused for another reason, with another
        // text and icon; Connected is still false.
        PbLoaded[MemorySim] = true;
        w->runCommand(Shell::command(Command::InviaRubrica));
        QCOMPARE(prompts.messages(), (QStringList{Txt(267), Txt(444)}));
        QCOMPARE(prompts.shown.at(0).icon, Prompts::Icon::Warning);
        QCOMPARE(prompts.shown.at(1).icon, Prompts::Icon::Critical);
    }

    // --- The print window --------------------------------------------------------

    void preselection_data()
    {
        QTest::addColumn<int>("model");
        // This is the number of the entry to print, not a row of the list. Without an address book
        // the list lacks one entry, so entry 6 ("All") is its sixth row, index 5.
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("redShown");
        QTest::newRow("SIM without address book") << int(C45) << 0 << "SIM" << false;
        QTest::newRow("All without address book") << int(C45) << 6 << "All" << false;
        QTest::newRow("VIP without address book") << int(C45) << 4 << "VIP phonebook" << false;
        QTest::newRow("All with address book") << int(S45) << 6 << "All" << true;
        QTest::newRow("address book") << int(S45) << 5 << "Address book" << true;
    }
    void preselection()
    {
        QFETCH(int, model);
        QFETCH(int, index);
        QFETCH(QString, entry);
        QFETCH(bool, redShown);
        load(quint8(model));
        frmPrint form(w);
        form.Form_Load(index);
        QCOMPARE(form.cmbRubTip->currentText(), entry);
        // The window holds this number while it is open and gives it back on closing, as the last
        // check shows. It is already set by Form_Load(), before the window is shown.
        QCOMPARE(WaitOwner, quint8(4));
        // The form is not shown yet, so isVisible() would be false for any child. isVisibleTo()
        // tells whether the box would appear once the form is shown.
        QCOMPARE(form.chkRosso->isVisibleTo(&form), redShown);
        QCOMPARE(form.cmbRubTip->count(), model == S45 ? 7 : 6);
        form.show();
        keepShot(&form, u"print-window-%1-%2"_qs.arg(model).arg(index));
        form.reject();
        QCOMPARE(WaitOwner, quint8(0));
    }

    void optionRules()
    {
        load(S45);
        frmPrint form(w);
        form.Form_Load(0);
        // Writes the three sort options as pairs: a star or a dot for checked or not, then e or d
        // for enabled or disabled. " html" follows when the HTML button is enabled. "*e.e.d html"
        // means the first is chosen, the third is disabled and the button is on.
        auto state = [&form] {
            QString s;
            for (QRadioButton *o : form.optSort)
                s += QString(o->isChecked() ? u'*' : u'.') + (o->isEnabled() ? u"e"_qs : u"d"_qs);
            return s + (form.pHTML->isEnabled() ? u" html"_qs : u""_qs);
        };
        QCOMPARE(state(), u"*e.e.e"_qs);
        // The third option is chosen on purpose before the switch: the address book disables it,
        // and the choice has to move to the first.
        form.optSort[2]->setChecked(true);
        form.cmbRubTip->setCurrentIndex(5); // address book: number becomes location
        QCOMPARE(state(), u"*e.e.d html"_qs);
        form.cmbRubTip->setCurrentIndex(6); // all, with an address book
        // Printing everything disables the first option as well, so the choice moves on to the
        // second, the one still enabled.
        QCOMPARE(state(), u".d*e.d"_qs);
        form.cmbRubTip->setCurrentIndex(1);
        // Back at a single phonebook all three are enabled again, but the choice stays on the
        // second. An earlier choice is not restored.
        QCOMPARE(state(), u".e*e.e"_qs);
        form.reject();

        load(C45);
        frmPrint plain(w);
        plain.Form_Load(0);
        plain.cmbRubTip->setCurrentIndex(5); // all, without an address book
        // The same row 5 that meant the address book on the S45 is "All" here, and selectedEntry()
        // translates it into entry 6.
        QCOMPARE(plain.selectedEntry(), 6);
        QString s;
        for (QRadioButton *o : plain.optSort)
            s += QString(o->isChecked() ? u'*' : u'.') + (o->isEnabled() ? u"e"_qs : u"d"_qs);
        // Without an address book the third option stays enabled for "All", unlike on the S45.
        QCOMPARE(s, u".d*e.e"_qs);
        plain.reject();
    }

    void emptyVipListKeepsTheWindowOpen()
    {
        load(C45);
        TestSupport::PdfChooser pdf(path(u"vip.pdf"_qs));
        Prompts::ScriptedPrompts prompts;
        frmPrint form(w);
        form.Form_Load(4);
        form.show();
        form.pStampa->click();
        QCOMPARE(prompts.messages(), QStringList{Txt(19)});
        QCOMPARE(prompts.shown.at(0).icon, Prompts::Icon::Warning);
        // The empty list is noticed before the print dialog is opened, so the user is not asked
        // for a printer in vain.
        QCOMPARE(pdf.asked, 0);
        QVERIFY(form.isVisible());
        form.reject();
    }

    void phonebookPrintedToPdf()
    {
        load(C45);
        samplePhonebooks();
        const QString file = path(u"sim.pdf"_qs);
        TestSupport::PdfChooser pdf(file);
        w->Espandi(u"RUB_SIM"_qs);
        bool printed = false;
        // Queued before the command, which does not return while the print window is open. The
        // result is kept in a variable because the form may be gone afterwards.
        withPrintWindow([&](frmPrint *form) {
            QCOMPARE(form->cmbRubTip->currentIndex(), 0);
            form->pStampa->click();
            printed = !form->isVisible();
        });
        w->runCommand(Shell::command(Command::StampaRubrica));
        QVERIFY(printed);
        // The main window must be usable again once the print window has closed.
        QVERIFY(w->isEnabled());
        QCOMPARE(pdf.asked, 1);
        const QString text = pdfText(file);
        // No text means that the reader is missing. The checks before this point, on the dialog
        // and on the window closing, have still counted.
        if (text.isEmpty())
            QSKIP("pdftotext is not installed");
        keepPages(file, u"printout-phonebook"_qs);
        QVERIFY2(text.contains(u"Marenta C45 - Phonebook SIM"_qs), qPrintable(text));
        QVERIFY(text.contains(u"Numbers: 1/2"));
        QVERIFY(text.contains(u"Location Name Number"));
        QVERIFY(text.contains(u" 001 Mario +39061234"));
    }

    void cancelledPrintDialogPrintsNothing()
    {
        load(C45);
        samplePhonebooks();
        TestSupport::PdfChooser pdf(path(u"never.pdf"_qs));
        pdf.cancel = true;
        frmPrint form(w);
        form.Form_Load(0);
        form.show();
        form.pStampa->click();
        // The dialog was asked for once and cancelled. The print window stays open for another
        // try, and no file is left behind.
        QCOMPARE(pdf.asked, 1);
        QVERIFY(form.isVisible());
        QVERIFY(!QFileInfo::exists(path(u"never.pdf"_qs)));
        form.reject();
    }

    void addressBookPrintedToPdf()
    {
        load(S45);
        AddressBook = {FreeAddressBookEntry()};
        for (int i = 1; i <= 30; ++i) {
            AddressBookEntry c = contact(qint16(i), u"Name"_qs, QString::number(i));
            c.NumCasa = u"061234567"_qs;
            c.NumCell = u"+39333"_qs;
            c.Email = u"n%1@example.org"_qs.arg(i);
            // One VIP among thirty, so the mark can be tied to its contact in the text.
            c.VIP = i == 7;
            AddressBook << c;
        }
        const QString file = path(u"book.pdf"_qs);
        TestSupport::PdfChooser pdf(file);
        frmPrint form(w);
        form.Form_Load(5);
        form.show();
        form.pStampa->click();
        QVERIFY(!form.isVisible());
        QCOMPARE(pdf.asked, 1);
        const QString text = pdfText(file);
        if (text.isEmpty())
            QSKIP("pdftotext is not installed");
        keepPages(file, u"printout-addressbook"_qs);
        QVERIFY2(text.contains(u"Marenta S45 - Address book"), qPrintable(text));
        QVERIFY(text.contains(u"Numbers: 30/500"));
        QVERIFY(text.contains(u" 7 Name 7 * VIP *"));
        QVERIFY(text.contains(u" Tel. 061234567"));
        // Two batches, the second from a page of its own.
        QCOMPARE(pdfPages(file), 2);
        // pdftotext ends each page with a form feed. The first batch is contacts 1 to 21, and
        // contact 22 opens the second page.
        const QStringList pages = text.split(u'\f');
        QVERIFY(pages.at(0).contains(u"Name 21"));
        QVERIFY(!pages.at(0).contains(u"Name 22"));
        QVERIFY(pages.at(1).contains(u"Name 22"));
    }

    void htmlButtonWritesAndOpensThePage()
    {
        load(S45);
        sampleBook();
        TestSupport::LauncherRecorder launcher;
        frmPrint form(w);
        form.Form_Load(5);
        form.show();
        QVERIFY(form.pHTML->isEnabled());
        // The second option sorts by name. In the book Rossi stands before Bianchi, so the order
        // checked in the page shows that the list was sorted.
        form.optSort[1]->setChecked(true);
        form.pHTML->click();
        QVERIFY(!form.isVisible());
        // The recorder takes the address in place of a browser, and exactly one must have been
        // opened: the page just written, as a local file.
        QCOMPARE(launcher.opened, QList<QUrl>{QUrl::fromLocalFile(AddressBookHtml::pagePath())});
        const QByteArray page = bytesOf(AddressBookHtml::pagePath());
        QVERIFY(page.indexOf("Bianchi Anna") < page.indexOf("Rossi Mario"));
        QVERIFY(page.contains("Numbers: 2/500"));
    }

    void gifPicturesReadBack()
    {
        // 300 pixels: more codes than one run between two clears.
        const QList<quint32> palette{0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
        QByteArray indices;
        for (int i = 0; i < 20 * 15; ++i)
            indices.append(char((i * 7 + i / 20) % 4));
        const QImage image = QImage::fromData(GifWriter::encode(20, 15, palette, indices), "GIF");
        QCOMPARE(image.size(), QSize(20, 15));
        // The mask drops the alpha byte, which the palette values do not have. The index is read
        // as unsigned before it selects a colour.
        for (int i = 0; i < indices.size(); ++i)
            QCOMPARE(image.pixel(i % 20, i / 20) & 0xFFFFFF, QRgb(palette.at(quint8(indices.at(i)))));
        // Three indices for a picture of four pixels: the encoder returns nothing instead of a
        // broken file.
        QVERIFY(GifWriter::encode(2, 2, palette, "abc").isEmpty());

        // Every picture of the page, written where missing, never replaced.
        const QString img = path(u"html/img"_qs);
        QVERIFY(QDir().mkpath(img));
        QVERIFY(FilesTest::write(img + u"/t.gif"_qs, "mine"));
        QVERIFY(HtmlPictures::ensure(img, u"S45"_qs));
        QCOMPARE(bytesOf(img + u"/t.gif"_qs), QByteArray("mine"));
        const QStringList pictures = HtmlPictures::names() << u"S45.gif"_qs;
        for (const QString &name : pictures) {
            // This file still holds the text put there above, which is no picture and could not be
            // loaded.
            if (name == u"t.gif")
                continue;
            const QImage picture(img + u'/' + name);
            QVERIFY2(!picture.isNull(), qPrintable(name));
        }
        QCOMPARE(QImage(img + u"/vip.gif"_qs).size(), QSize(28, 16));
    }

    void htmlPageInChromium()
    {
        const QString chromium = QStandardPaths::findExecutable(u"chromium"_qs);
        if (chromium.isEmpty())
            QSKIP("chromium is not installed");
        load(S45);
        sampleBook();
        AddressBookEntry hostile = contact(9, u"<script>document.title='owned'</script>"_qs, u"\"><b>x</b>"_qs);
        hostile.URL = u"javascript:document.title='owned'"_qs;
        hostile.Email = u"x@y.example\" onclick=\"alert(1)"_qs;
        AddressBook << hostile;
        TestSupport::LauncherRecorder launcher;
        frmPrint form(w);
        form.Form_Load(5);
        form.pHTML->click();
        const QString page = AddressBookHtml::pagePath();
        QVERIFY(QFileInfo::exists(QFileInfo(page).absolutePath() + u"/img/S45.gif"_qs));
        // A profile folder for this run alone keeps the browser away from the user's own settings
        // and from a session already open.
        QTemporaryDir profile;
        const QStringList common{u"--headless"_qs, u"--no-sandbox"_qs, u"--disable-gpu"_qs, u"--no-first-run"_qs,
                                 u"--user-data-dir="_qs + profile.path()};
        // The DOM after the page ran: no script element, no change of title,
        // the hostile names shown as text.
        const QString dom = run(chromium, common + QStringList{u"--dump-dom"_qs, QUrl::fromLocalFile(page).toString()});
        // run() gives an empty string for any failure, so a browser that cannot start in this
        // environment skips the test instead of failing it.
        if (dom.isEmpty())
            QSKIP("chromium could not run here");
        QVERIFY(!dom.contains(u"<script"));
        QVERIFY(!dom.contains(u"owned</title>"));
        QVERIFY(dom.contains(u"<title>Marenta S45 - Address book</title>"));
        // The browser writes its DOM out again with angle brackets escaped but apostrophes plain.
        // That is why plain apostrophes are expected here although the page itself holds
        // references for them.
        QVERIFY(dom.contains(u"&lt;script&gt;document.title='owned'&lt;/script&gt;"));
        QVERIFY(!dom.contains(u"href=\"javascript"));
        const QString dir = qEnvironmentVariable("MARENTIX_SHOT_DIR");
        if (!dir.isEmpty())
            run(chromium, common + QStringList{u"--window-size=800,900"_qs,
                                               u"--screenshot="_qs + QDir(dir).filePath(u"html-page.png"_qs),
                                               QUrl::fromLocalFile(page).toString()});
    }

    void htmlFolderUnwritableIsAnError()
    {
        load(S45);
        sampleBook();
        TestSupport::LauncherRecorder launcher;
        Prompts::ScriptedPrompts prompts;
        // A file stands where the html folder should be.
        QVERIFY(FilesTest::write(path(u"html"_qs), "not a folder"));
        frmPrint form(w);
        form.Form_Load(5);
        form.show();
        form.pHTML->click();
        QCOMPARE(prompts.messages(), QStringList{Txt(256) + AddressBookHtml::pagePath()});
        QCOMPARE(prompts.shown.at(0).icon, Prompts::Icon::Critical);
        // After a failed write nothing may be opened, not even an older page. The window stays, so
        // the user can still print instead.
        QVERIFY(launcher.opened.isEmpty());
        QVERIFY(form.isVisible());
        form.reject();
    }
};

// The windows under test need a QApplication, unlike the tests of plain file code, which do with
// the main function without a GUI.
QTEST_MAIN(TestFileCommands)
#include "tst_file_commands.moc"
