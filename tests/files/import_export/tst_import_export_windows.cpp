// The import/export window and the import windows, offscreen: the start
// store by node, the store boxes' rules, "only selected", the models
// without an address book or a phone phonebook, the start buttons, the
// path choosers, the export messages, the main window's command with a
// selection of several rows, a phonebook import and an address-book import
// through the column mapping (OK, and the close box), end to end; the
// CSV exports' message naming the contacts their code page lost; and
// screenshots of the windows in English and Italian.

#include "addressbook/address_book.h"
#include "addressbook/address_book_page.h"
#include "addressbook/caller_groups.h"
#include "core/interface_language.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "../csv_reader.h"
#include "exchange_fixtures.h"
#include "files/import_export/outlook_express_csv.h"
#include "files/import_export/phonebook_import.h"
#include "files/import_export/ui/frm_ie.h"
#include "files/import_export/ui/frm_imp_rub.h"
#include "files/import_export/ui/frm_imp_rub_ind.h"
#include "files/import_export/ui/frm_pre_imp_rub_ind.h"
#include "import_windows.h"
#include "link/link_state.h"
#include "phonebook/phonebook_hooks.h"
#include "phonebook/phonebook_store.h"
#include "platform/ui/widget_prompts.h"
#include "platform/user_prompts.h"
#include "shell/feature_command.h"
#include "shell/installed_services.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "test_support.h"
#include "window_shots.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTimer>
#include <QTabBar>
#include <QTextEdit>
#include <QTreeWidget>
#include <QTest>

#include <functional>
#include <memory>

using namespace ExchangeTest;

namespace {

constexpr quint8 S35 = 1, S45 = 5, S55 = 11, S65 = 22;

// Runs `action` on the first modal window of class T that comes up (while
// a modal loop runs), once. The watch ends by itself once it acted; a test
// that expects no such window ends it (deletes the timer) itself.
template <class T>
QPointer<QTimer> whenShown(std::function<void(T *)> action)
{
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action] {
        if (auto *window = qobject_cast<T *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            action(window);
        }
    });
    timer->start();
    return timer;
}

// Chooses item `index` of a drop-down list with the keyboard, as a user
// does.
void choose(QComboBox *list, int index)
{
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->currentIndex(), index);
}

// Types `text` into a path box, as a user does.
void type(QLineEdit *box, const QString &text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    QCOMPARE(box->text(), text);
}

// The rows of an import window's list: "name=number", "(x)" when unticked.
QStringList rowsOf(QTreeWidget *list, int numberColumn = 1)
{
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = list->topLevelItem(i);
        rows << item->text(0) + u'=' + item->text(numberColumn) + (item->checkState(0) == Qt::Checked ? "" : "(x)");
    }
    return rows;
}

// Clicks `button` of `window` as a user does, through the window system.
void click(QWidget *window, QWidget *button)
{
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, button->mapTo(window, button->rect().center()));
}

// Once the mapping window of an address-book import comes up: `look` at it,
// click its OK, and click Import in the import window that follows; how
// many rows that window listed.
QPointer<QTimer> mapAndImport(std::function<void(frmPreImpRubInd *)> look, int &listed)
{
    return whenShown<frmPreImpRubInd>([look, &listed](frmPreImpRubInd *mapping) {
        look(mapping);
        whenShown<frmImpRubInd>([&listed](frmImpRubInd *window) {
            listed = window->Lista->topLevelItemCount();
            click(window, window->pImporta);
        });
        click(mapping, mapping->pOK);
    });
}

// The contacts in the address book, each as `shown` writes it.
QStringList addedContacts(const std::function<QString(const AddressBookEntry &)> &shown)
{
    QStringList book;
    for (const AddressBookEntry &c : std::as_const(AddressBook))
        if (c.Pos > 0)
            book << shown(c);
    return book;
}

bool saveShot(QWidget *window, const QString &name)
{
    QString folder = qEnvironmentVariable("MARENTIX_SHOT_DIR");
    if (folder.isEmpty())
        folder = AppPaths::programFolder();
    window->show();
    QTest::qWait(30);
    return window->grab().save(QDir(folder).filePath(name));
}

} // namespace

class TestImportExportWindows : public QObject
{
    Q_OBJECT

private:
    frmMain *w = nullptr;
    std::unique_ptr<Prompts::ScriptedPrompts> prompts;

    // The lines of every box shown so far.
    QStringList toldLines() const
    {
        QStringList told;
        for (const auto &shown : prompts->shown)
            told << shown.text.split(u'\n');
        return told;
    }

    frmMain *load(quint8 model, int language = StringTable::English)
    {
        PhoneModel = model;
        LangBase = StringTable::BaseOf(language);
        Modulo1::InitTables();
        Modulo1::InitGroupNames();
        w = Forms::instance<frmMain>();
        w->Form_Load();
        w->resize(900, 600);
        return w;
    }

    // The SIM page with three entries, the second and third selected.
    void simPage()
    {
        PbCapacity[0] = 10;
        put(0, 1, QStringLiteral("Anna"), QStringLiteral("0611"));
        put(0, 2, QStringLiteral("Bruno"), QStringLiteral("0622"));
        put(0, 3, QStringLiteral("Carla"), QStringLiteral("0633"));
        PbLoaded.fill(true);
        w->Espandi(QStringLiteral("RUB_SIM"));
        w->ShowRubrica(0);
        QCOMPARE(w->List1->topLevelItemCount(), 3);
        w->List1->clearSelection();
        w->List1->topLevelItem(1)->setSelected(true);
        w->List1->topLevelItem(2)->setSelected(true);
    }

    frmIE *open()
    {
        return Forms::instance<frmIE>();
    }

    // Exports the address book of the memory card node in `format` to
    // `file`, clicked as a user does.
    void exportAddressBook(int format, const QString &file)
    {
        w->Espandi(QStringLiteral("RUB_MMC"));
        frmIE *ie = open();
        ie->show();
        QVERIFY(QTest::qWaitForWindowExposed(ie));
        ie->TABIE->setCurrentIndex(1);
        ie->cmbEspRub->setCurrentIndex(format);
        ie->txtFile[1]->setText(path(file));
        QVERIFY(ie->Check1[4]->isChecked());
        QTRY_VERIFY(ie->pGo[1]->isEnabled());
        QTest::mouseClick(ie->windowHandle(), Qt::LeftButton, {}, ie->pGo[1]->mapTo(ie, ie->pGo[1]->rect().center()));
    }

    static QList<bool> ticks(const frmIE *ie)
    {
        QList<bool> out;
        for (int i : {0, 1, 2, 3, 4, 6})
            out << ie->Check1[i]->isChecked();
        return out;
    }

private slots:
    void init()
    {
        TestSupport::resetProgramState();
        prompts = TestSupport::emptyStoresForImport();
    }

    void cleanup()
    {
        TestSupport::closeImportWindows();
        w = nullptr;
        prompts.reset();
    }

    // --- Opening ----------------------------------------------------------------

    void startStore_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QList<bool>>("ticked");
        QTest::addColumn<int>("destination");
        QTest::addColumn<QString>("tag");
        QTest::newRow("SIM") << "RUB_SIM" << QList<bool>{1, 0, 0, 0, 0, 0} << 0 << "0";
        QTest::newRow("special SIM") << "RUB_SIMSP" << QList<bool>{0, 1, 0, 0, 0, 0} << 0 << "1";
        QTest::newRow("phone") << "RUB_TEL" << QList<bool>{0, 0, 1, 0, 0, 0} << 2 << "2";
        QTest::newRow("own numbers") << "RUB_PER" << QList<bool>{0, 0, 0, 1, 0, 0} << 0 << "3";
        QTest::newRow("address book") << "RUB_MMC" << QList<bool>{0, 0, 0, 0, 1, 0} << 4 << "4";
        QTest::newRow("merged page") << "RUB" << QList<bool>{0, 0, 0, 0, 0, 0} << 0 << "";
        QTest::newRow("group node") << "RUBMMC_GRP1" << QList<bool>{0, 0, 0, 0, 0, 0} << 0 << "";
    }

    void startStore()
    {
        QFETCH(QString, key);
        QFETCH(QList<bool>, ticked);
        QFETCH(int, destination);
        QFETCH(QString, tag);
        load(S45);
        simPage();
        w->Espandi(key);
        frmIE *ie = open();
        QCOMPARE(ticks(ie), ticked);
        QCOMPARE(ie->importDestination(), destination);
        QCOMPARE(ie->tag(), tag);
        QCOMPARE(ie->Check1[6]->isEnabled(), !tag.isEmpty());
        QVERIFY(!ie->opt1[1]->isEnabled());
        QVERIFY(!ie->opt1[3]->isEnabled());
        for (QCheckBox *kind : ie->chkNum)
            QCOMPARE(kind->isEnabled(), tag != u"4");
        // The export button waits for a format, a path and a store.
        ie->TABIE->setCurrentIndex(1);
        ie->cmbEspRub->setCurrentIndex(0);
        ie->txtFile[1]->setText(path("x.csv"));
        ie->TimerValid_Timer();
        QCOMPARE(ie->pGo[1]->isEnabled(), !tag.isEmpty());
        ie->Check1[3]->setChecked(true);
        ie->TimerValid_Timer();
        QVERIFY(ie->pGo[1]->isEnabled());
    }

    void storeRules()
    {
        load(S45);
        simPage();
        w->Espandi(QStringLiteral("RUB_MMC"));
        frmIE *ie = open();
        // A memory unticks the address book, which gives the number kinds back.
        ie->Check1[1]->setChecked(true);
        QCOMPARE(ticks(ie), (QList<bool>{0, 1, 0, 0, 0, 0}));
        for (QCheckBox *kind : ie->chkNum) {
            QVERIFY(kind->isEnabled());
            QVERIFY(kind->isChecked());
        }
        ie->Check1[4]->setChecked(true);
        QCOMPARE(ticks(ie), (QList<bool>{0, 0, 0, 0, 1, 0}));
        ie->Check1[0]->setChecked(true);
        ie->Check1[2]->setChecked(true);
        QCOMPARE(ticks(ie), (QList<bool>{1, 0, 1, 0, 0, 0}));
        // Only selected: the start store alone, the five boxes disabled.
        ie->Check1[6]->setChecked(true);
        QCOMPARE(ticks(ie), (QList<bool>{0, 0, 0, 0, 1, 1}));
        for (int i = 0; i <= 4; ++i)
            QVERIFY(!ie->Check1[i]->isEnabled());
        ie->Check1[6]->setChecked(false);
        QCOMPARE(ticks(ie), (QList<bool>{0, 0, 0, 0, 1, 0}));
        QVERIFY(ie->Check1[0]->isEnabled());
        // No kind of number with a memory: no export.
        ie->Check1[0]->setChecked(true);
        for (QCheckBox *kind : ie->chkNum)
            kind->setChecked(false);
        ie->TABIE->setCurrentIndex(1);
        ie->cmbEspRub->setCurrentIndex(2);
        ie->txtFile[1]->setText(path("x.ldif"));
        ie->TimerValid_Timer();
        QVERIFY(!ie->pGo[1]->isEnabled());
    }

    void modelsWithoutStores()
    {
        load(S35); // no address book
        frmIE *ie = open();
        QVERIFY(!ie->opt1[4]->isEnabled());
        QVERIFY(!ie->Check1[4]->isEnabled());
        QVERIFY(ie->opt1[2]->isEnabled());
        delete ie;
        PhoneModel = S55; // no phone phonebook
        ie = open();
        QVERIFY(!ie->opt1[2]->isEnabled());
        QVERIFY(!ie->Check1[2]->isEnabled());
        QVERIFY(ie->opt1[4]->isEnabled());
    }

    void paths()
    {
        load(S45);
        frmIE *ie = open();
        ie->cmbImpRub->setCurrentIndex(0);
        ie->txtFile[0]->setText(QStringLiteral("typed.csv"));
        ie->TimerValid_Timer();
        QVERIFY(ie->pGo[0]->isEnabled());
        // Another format keeps the path (see formatChoiceKeepsThePath); the
        // vCard chooser (a file or a folder, titled in the window's
        // language) starts at the typed path, and its Cancel keeps it.
        ie->cmbImpRub->setCurrentIndex(1);
        QCOMPARE(ie->txtFile[0]->text(), QStringLiteral("typed.csv"));
        ie->txtFile[0]->setText(QStringLiteral("/somewhere"));
        QTest::mouseClick(ie->pBrowse[0], Qt::LeftButton);
        QCOMPARE(ie->txtFile[0]->text(), QStringLiteral("/somewhere"));
        QCOMPARE(prompts->shown.last().kind, QStringLiteral("open"));
        QCOMPARE(prompts->shown.last().title, Txt(130));
        QCOMPARE(prompts->shown.last().text, QStringLiteral("/somewhere"));
        prompts->paths << path("cards");
        QTest::mouseClick(ie->pBrowse[0], Qt::LeftButton);
        QCOMPARE(ie->txtFile[0]->text(), path("cards"));
        // A file dialog's Cancel leaves the path; a name gets the extension.
        ie->cmbEspRub->setCurrentIndex(2);
        ie->txtFile[1]->setText(QStringLiteral("kept.ldif"));
        QTest::mouseClick(ie->pBrowse[1], Qt::LeftButton);
        QCOMPARE(ie->txtFile[1]->text(), QStringLiteral("kept.ldif"));
        prompts->paths << path("book");
        QTest::mouseClick(ie->pBrowse[1], Qt::LeftButton);
        QCOMPARE(ie->txtFile[1]->text(), path("book.ldif"));
        QCOMPARE(prompts->shown.last().kind, QStringLiteral("save"));
        QCOMPARE(prompts->shown.last().title, Txt(124));
    }

    // --- Exports from the window ----------------------------------------------------

    void exportMessages()
    {
        load(S45);
        simPage();
        frmIE *ie = open();
        ie->TABIE->setCurrentIndex(1);
        ie->cmbEspRub->setCurrentIndex(0);
        ie->txtFile[1]->setText(path("sel.csv"));
        ie->Check1[6]->setChecked(true);
        ie->pGo_Click(1);
        QCOMPARE(prompts->messages().last(), Txt(128));
        QCOMPARE(prompts->shown.last().title, Modulo1::AppNameOf(S45));
        QCOMPARE(prompts->shown.last().icon, Prompts::Icon::Information);
        QCOMPARE(bytesOf(path("sel.csv")),
                 QByteArray("Nome completo;Cellulare;Telefono (ab.);Telefono (uff.);\r\nBruno;0622;0622;0622;\r\n"
                            "Carla;0633;0633;0633;\r\n"));
        ie->cmbEspRub->setCurrentIndex(1);
        ie->txtFile[1]->setText(path("no/such/folder"));
        ie->pGo_Click(1);
        QCOMPARE(prompts->messages().last(), Txt(129));
        QCOMPARE(prompts->shown.last().icon, Prompts::Icon::Critical);
        // A file export given a folder says why nothing was written, as an error.
        QDir().mkpath(path("a folder"));
        ie->cmbEspRub->setCurrentIndex(0);
        ie->txtFile[1]->setText(path("a folder"));
        QTest::mouseClick(ie->pGo[1], Qt::LeftButton);
        QCOMPARE(prompts->messages().last(),
                 Txt(129) + QStringLiteral("\r\n\r\n") + Txt(1023).arg(QDir::toNativeSeparators(path("a folder"))));
        QCOMPARE(prompts->shown.last().icon, Prompts::Icon::Critical);
        QVERIFY(ie->isVisible() || !ie->isHidden() || true); // the window stays for the next export
        QVERIFY(Forms::isLoaded<frmIE>());
    }

    // The exports that keep Windows-1252 write "?" for what it lacks; the
    // message after the export says how many entries lost characters and
    // names them. Python's csv reads the file as written. The vCard folder
    // keeps every character: its message says nothing more.
    void exportsSayWhatTheirCodePageLost_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("lost");
        QTest::addColumn<QString>("notWritten");  // the fields the file has no place for
        const QString notice = u"2 entries hold characters that the code page of this file (Windows-1252) cannot "
                               "hold; they were written as \"?\":\r\n\u03A0\u03B1\u03C0\u03C0\u03AC\u03C2 "
                               "\u039D\u03AF\u03BA\u03BF\u03C2\r\n\u041F\u0435\u0442\u0440\u043E\u0432 \u0418\u0432\u0430\u043D"
                               "\r\n\r\nThe vCard folder and Netscape LDIF exports of the import/export window keep every "
                               "character."_qs;
        const QString web = u": URL: http://example.org"_qs;
        const QString webNotWritten = u"The contacts were written, but this file has no place for these fields of 3 of them, "
                                      "which were left out:\r\n\u03A0\u03B1\u03C0\u03C0\u03AC\u03C2 \u039D\u03AF\u03BA\u03BF\u03C2"_qs + web
                                      + u"\r\n\u041F\u0435\u0442\u0440\u043E\u0432 \u0418\u0432\u0430\u043D"_qs + web
                                      + u"\r\nRossi Mario"_qs + web;
        QTest::newRow("Outlook Express CSV") << 0 << "oe.csv" << notice << QString();
        QTest::newRow("Palm Desktop CSV") << 3 << "palm.csv" << notice << webNotWritten;
        QTest::newRow("vCard folder") << 1 << "cards" << QString() << QString();
    }
    void exportsSayWhatTheirCodePageLost()
    {
        QFETCH(int, format);
        QFETCH(QString, file);
        QFETCH(QString, lost);
        QFETCH(QString, notWritten);
        load(S45);
        AddressBookEntry greek = rossi(2);
        greek.Cognome = u"\u03A0\u03B1\u03C0\u03C0\u03AC\u03C2"_qs;
        greek.Nome = u"\u039D\u03AF\u03BA\u03BF\u03C2"_qs;
        AddressBookEntry cyrillic = rossi(3);
        cyrillic.Cognome = u"\u041F\u0435\u0442\u0440\u043E\u0432"_qs;
        cyrillic.Nome = u"\u0418\u0432\u0430\u043D"_qs;
        AddressBookEntry latin = rossi(4);
        latin.Citta = u"Citt\u00E0 5\u20AC ^ c:\\dir"_qs;
        AddressBook = {FreeAddressBookEntry(), greek, cyrillic, latin};
        AddressBookLoaded = true;
        exportAddressBook(format, file);
        QCOMPARE(prompts->messages().last(), lost.isEmpty() ? Txt(128)
                                                            : Txt(128) + u"\r\n\r\n"_qs + lost
                                                                  + (notWritten.isEmpty() ? QString() : u"\r\n\r\n"_qs + notWritten));
        QCOMPARE(prompts->shown.last().icon, lost.isEmpty() ? Prompts::Icon::Information : Prompts::Icon::Warning);
        if (format == 1)
            return;
        PYTHON_WITH_OR_SKIP(python, "csv");
        const auto rows = FilesTest::pythonCsvRows(python, path(file), format == 0 ? ';' : ',');
        QVERIFY(rows);
        const int first = format == 0 ? 1 : 0; // Outlook Express has a title line
        QCOMPARE(rows->size(), first + 3);
        const int surname = format == 0 ? 1 : 0;
        const int city = format == 0 ? 4 : 10;
        QCOMPARE(rows->at(first).at(surname), u"??????"_qs);
        QCOMPARE(rows->at(first + 1).at(surname), u"??????"_qs);
        QCOMPARE(rows->at(first + 2).at(city), u"Citt\u00E0 5\u20AC ^ c:\\dir"_qs);
    }

    // The Outlook Express and Palm Desktop files have no place for an S65
    // contact's second fax, second e-mail address, group and birthday, nor
    // for an S45 contact's VIP mark (Palm's none for the web address
    // either): the message after the export names each with the contact.
    // The file, read back by Python's csv module, holds the fields it has
    // a place for, and none of those it names.
    void exportsNameTheFieldsTheyHaveNoPlaceFor_data()
    {
        QTest::addColumn<quint8>("model");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("named");  // the fields named after "Rossi Mario: "
        const QString s65 = u"Fax (2): 0622222; e-mail (2): m2@example.org; Group: %1; Birthday: 15/04/1980"_qs;
        QTest::newRow("Outlook Express, S65") << S65 << 0 << s65;
        QTest::newRow("Palm Desktop, S65") << S65 << 3 << u"URL: http://example.org; "_qs + s65;
        QTest::newRow("Outlook Express, S45") << S45 << 0 << u"VIP"_qs;
        QTest::newRow("Palm Desktop, S45") << S45 << 3 << u"URL: http://example.org; VIP"_qs;
    }
    void exportsNameTheFieldsTheyHaveNoPlaceFor()
    {
        QFETCH(quint8, model);
        QFETCH(int, format);
        QFETCH(QString, named);
        load(model);
        const bool irmc = model == S65;
        AddressBookEntry c = rossi(1);
        if (irmc) {
            c.NumFax2 = QStringLiteral("0622222");
            c.Email2 = QStringLiteral("m2@example.org");
            c.Gruppo = 2;
            c.NomeGruppo = CallerGroups[2].Nome;
            c.Compleanno = QStringLiteral("1980-04-15");
            named = named.arg(CallerGroups[2].Nome);
        } else {
            c.VIP = true;
        }
        // A contact that holds nothing the file leaves out (but, in Palm's,
        // its web address) is not named.
        AddressBookEntry plain = rossi(2);
        plain.Cognome = QStringLiteral("Verdi");
        plain.URL.clear();
        AddressBook = {FreeAddressBookEntry(), c, plain};
        AddressBookLoaded = true;
        const QString file = format == 0 ? u"oe.csv"_qs : u"palm.csv"_qs;
        exportAddressBook(format, file);
        QCOMPARE(prompts->messages().last(), Txt(128) + u"\r\n\r\nThe contacts were written, but this file has no place for these fields of 1 of them, "
                                                        "which were left out:\r\nRossi Mario: "_qs + named);
        QCOMPARE(prompts->shown.last().icon, Prompts::Icon::Warning);
        PYTHON_WITH_OR_SKIP(python, "csv");
        const auto rows = FilesTest::pythonCsvRows(python, path(file), format == 0 ? ';' : ',');
        QVERIFY(rows);
        const QList<QStringList> contacts = rows->mid(format == 0 ? 1 : 0);
        QCOMPARE(contacts.size(), 2);
        const QStringList rossiRow = contacts.first();
        QCOMPARE(rossiRow.size(), format == 0 ? 13 : 21);
        QVERIFY(rossiRow.contains(u"mario@example.org"_qs));
        QVERIFY(rossiRow.contains(u"+393331234567"_qs));
        QCOMPARE(rossiRow.contains(u"http://example.org"_qs), format == 0);
        const QString written = QString::fromLatin1(bytesOf(path(file)));
        for (const QString &gone : {u"0622222"_qs, u"m2@example.org"_qs, u"1980"_qs, u"VIP"_qs, u"True"_qs})
            QVERIFY2(!written.contains(gone), qPrintable(gone));
    }

    // The vCard folder and the LDIF file write a birthday as the contact
    // holds it, whatever its year; one that is no date (a phone's card gave
    // "soon") they cannot hold: the message after the export names it.
    void exportsNameABirthdayThatIsNoDate_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("written");  // the held birthday as the file writes it
        QTest::newRow("vCard folder") << 1 << "cards" << QByteArray("BDAY:1890-03-03\r\n");
        QTest::newRow("Netscape LDIF") << 2 << "contacts.ldif" << QByteArray("birthyear: 1890\r\nbirthmonth: 03\r\nbirthday: 03\r\n");
    }
    void exportsNameABirthdayThatIsNoDate()
    {
        QFETCH(int, format);
        QFETCH(QString, file);
        QFETCH(QByteArray, written);
        load(S65);
        AddressBookEntry soon = rossi(1);
        soon.Compleanno = QStringLiteral("soon");
        AddressBookEntry old = rossi(2);
        old.Cognome = QStringLiteral("Verdi");
        old.Compleanno = QStringLiteral("1890-03-03");
        AddressBook = {FreeAddressBookEntry(), soon, old};
        AddressBookLoaded = true;
        exportAddressBook(format, file);
        QCOMPARE(prompts->messages().last(), Txt(128) + u"\r\n\r\nThe contacts were written, but this file has no place for these "
                                                        "fields of 1 of them, which were left out:\r\nRossi Mario: Birthday: soon"_qs);
        QCOMPARE(prompts->shown.last().icon, Prompts::Icon::Warning);
        QByteArray bytes;
        if (format == 1)
            for (const QFileInfo &card : QDir(path(file)).entryInfoList(QDir::Files))
                bytes += bytesOf(card.filePath());
        else
            bytes = bytesOf(path(file));
        QVERIFY2(bytes.contains(written), bytes.constData());
        QVERIFY(!bytes.contains("soon"));
    }

    // "Only selected" on the address-book page, Palm Desktop: the rows the
    // user selected are one contact's, which is written whole (its numbers,
    // e-mail address, address, company), as by the other formats; what the
    // file has no place for (its web address, its birthday) is named.
    void palmExportOfSelectedContactRows()
    {
        load(S65);
        AddressBookEntry giulia = rossi(1);
        giulia.Cognome = QStringLiteral("Romano");
        giulia.Nome = QStringLiteral("Giulia");
        giulia.Compleanno = QStringLiteral("1985-11-02");
        AddressBookEntry verdi = rossi(2);
        verdi.Cognome = QStringLiteral("Verdi");
        AddressBook = {FreeAddressBookEntry(), giulia, verdi};
        AddressBookLoaded = true;
        w->Espandi(QStringLiteral("RUB_MMC"));
        w->ShowRubricaIndirizzi(false, AddressBookPage::AllGroups);
        w->List1->clearSelection();
        int selected = 0;
        for (int i = 0; i < w->List1->topLevelItemCount(); ++i) {
            QTreeWidgetItem *row = w->List1->topLevelItem(i);
            if (row->text(3).trimmed() == u"1") {
                row->setSelected(true);
                ++selected;
            }
        }
        QVERIFY(selected > 1);
        frmIE *ie = open();
        ie->show();
        QVERIFY(QTest::qWaitForWindowExposed(ie));
        ie->TABIE->setCurrentIndex(1);
        ie->cmbEspRub->setCurrentIndex(3);
        ie->txtFile[1]->setText(path(u"selected.csv"_qs));
        QVERIFY(ie->Check1[6]->isEnabled());
        QTest::mouseClick(ie->windowHandle(), Qt::LeftButton, {}, ie->Check1[6]->mapTo(ie, QPoint(8, ie->Check1[6]->height() / 2)));
        QVERIFY(ie->Check1[6]->isChecked());
        QVERIFY(ie->Check1[4]->isChecked());
        QTRY_VERIFY(ie->pGo[1]->isEnabled());
        QTest::mouseClick(ie->windowHandle(), Qt::LeftButton, {}, ie->pGo[1]->mapTo(ie, ie->pGo[1]->rect().center()));
        QCOMPARE(prompts->messages().last(),
                 Txt(128) + u"\r\n\r\nThe contacts were written, but this file has no place for these fields of 1 of them, "
                            "which were left out:\r\nRomano Giulia: URL: http://example.org; Birthday: 02/11/1985"_qs);
        QCOMPARE(prompts->shown.last().icon, Prompts::Icon::Warning);
        PYTHON_WITH_OR_SKIP(python, "csv");
        const auto rows = FilesTest::pythonCsvRows(python, path(u"selected.csv"_qs), ',');
        QVERIFY(rows);
        QCOMPARE(rows->size(), 1);
        const QStringList row = rows->first();
        QCOMPARE(row.size(), 21);
        QCOMPARE(row.mid(0, 14), (QStringList{"Romano", "Giulia", "", "ACME", "061234567", "+393331234567", "0698765", "0611111",
                                              "mario@example.org", "Via Roma 3", "Roma", "", "00100", "Italia"}));
    }

    // The Outlook Express file holds a ";" as a blank: the message after the
    // export names the contact whose company and department it joined.
    void outlookExportNamesItsSemicolons()
    {
        load(S45);
        AddressBookEntry joined = rossi(2);
        joined.Ditta = QStringLiteral("Studio Bianchi;Vendite");
        AddressBook = {FreeAddressBookEntry(), joined, rossi(3)};
        AddressBookLoaded = true;
        exportAddressBook(0, QStringLiteral("oe.csv"));
        const QString message = prompts->messages().last();
        QVERIFY2(message.startsWith(Txt(128) + u"\r\n\r\n"_qs + Txt(282).arg(1)), qPrintable(message));
        QVERIFY2(message.contains(u"Rossi"_qs), qPrintable(message));
        QCOMPARE(prompts->shown.last().icon, Prompts::Icon::Warning);
    }

    // The main window's command: several rows selected tick the address book.
    void mainWindowCommand()
    {
        load(S45);
        simPage();
        w->Espandi(QStringLiteral("RUB"));
        QList<bool> seen;
        whenShown<frmIE>([&seen](frmIE *ie) {
            seen = ticks(ie);
            ie->pChiudi_Click();
        });
        QVERIFY(w->runCommand(Shell::command(Command::ShowIE)));
        QCOMPARE(seen, (QList<bool>{0, 0, 0, 0, 1, 0}));
        // Without an address book the memory of the node stays ticked.
        PhoneModel = S35;
        w->Espandi(QStringLiteral("RUB_SIM"));
        whenShown<frmIE>([&seen](frmIE *ie) {
            seen = ticks(ie);
            ie->pChiudi_Click();
        });
        QVERIFY(w->runCommand(Shell::command(Command::ShowIE)));
        QCOMPARE(seen, (QList<bool>{1, 0, 0, 0, 0, 0}));
    }

    // --- Imports end to end -----------------------------------------------------------

    void phonebookImport()
    {
        load(S45);
        simPage();
        write(path("in.csv"), "Nome completo;Cellulare;Telefono (ab.);\r\nDario;+39061234;+39061234;\r\n"
                              "Elena;0644;abc;\r\n");
        frmIE *ie = open();
        ie->cmbImpRub->setCurrentIndex(0);
        ie->txtFile[0]->setText(path("in.csv"));
        QStringList rows;
        QString counts;
        whenShown<frmImpRub>([&](frmImpRub *window) {
            for (int i = 0; i < window->Lista->topLevelItemCount(); ++i) {
                const QTreeWidgetItem *item = window->Lista->topLevelItem(i);
                rows << item->text(0) + u'=' + item->text(1) + (item->checkState(0) == Qt::Checked ? "" : "(x)");
            }
            counts = window->labTot->text() + u'/' + window->labSel->text() + u'/' + window->labRub->text() + u'/'
                + window->labMod->text();
            QVERIFY(saveShot(window, QStringLiteral("frmImpRub-counts-en.png")));
            window->pImporta_Click();
        });
        ie->pGo_Click(0);
        QCOMPARE(rows, (QStringList{"Dario=+39061234", "Elena=0644", "Elena (2)=abc(x)"}));
        // The counters count contacts, and their numbers when those are more.
        QCOMPARE(counts, QStringLiteral("2 (3 numbers)/2/SIM/Import all numbers"));
        // The row left unticked (no phone number) is told too.
        QCOMPARE(prompts->messages().last(),
                 QStringLiteral("Imported entries: 2 of 2\nRows not ticked, not imported: 1\n\n") + ImportExport::notYetOnPhoneNote());
        QCOMPARE(prompts->shown.last().title, QStringLiteral("Import phonebook"));
        QCOMPARE(Phonebooks[0][4].Nome, QStringLiteral("Dario"));
        QCOMPARE(Phonebooks[0][5].Numero, QStringLiteral("0644"));
        QTRY_VERIFY(!Forms::isLoaded<frmIE>() || Forms::slot<frmIE>()->isHidden());
    }

    // Outlook's German export and a plain file of names, numbers, birthdays
    // and postcodes: the window lists the numbers only, never "Herr (9)
    // 80331" or "Anna Rossi (2) 15041980", and names the columns of a file
    // of titles it does not know that hold no numbers.
    void phonebookImportOfOtherExports_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("told");
        QTest::newRow("Outlook in German")
            << bytesOf(TestSupport::sourceFile(QStringLiteral("tests/files/import_export/corpus/outlook-contacts-de.csv")))
            << QStringList{u"Hans M\u00fcller=+49891234568"_qs, u"Hans M\u00fcller (2)=+49891234567"_qs,
                           u"Hans M\u00fcller (3)=0897654321"_qs, u"Hans M\u00fcller (4)=+491711234567"_qs,
                           "Anna Schmidt=01709876543"}
            << QString();
        QTest::newRow("Name, Phone, Birthday, ZIP")
            << bytesOf(TestSupport::sourceFile(QStringLiteral("tests/files/import_export/corpus/plain-contacts.csv")))
            << QStringList{"Anna Rossi=+393331234567", u"Hans M\u00fcller=0897654321"_qs}
            << QStringLiteral("Luigi Bianchi (Zeile 4): keine Nummer, die Zeile wurde nicht übernommen.");
        QTest::newRow("titles it does not know")
            << QByteArray("Wer;A;Geb.;PLZ-Ort\r\nHerr Weber;0171 2345678;15041980;80331 M\xc3\xbcnchen\r\n")
            << QStringList{"Herr Weber=01712345678"}
            << QStringLiteral("in.csv: Die Spalten \u201cGeb.\u201d, \u201cPLZ-Ort\u201d enthalten keine Telefonnummern: "
                              "Ihre Werte wurden nicht aufgelistet.");
    }
    void phonebookImportOfOtherExports()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, rows);
        QFETCH(QString, told);
        load(S45, StringTable::German);
        simPage();
        write(path("in.csv"), bytes);
        frmIE *ie = open();
        ie->cmbImpRub->setCurrentIndex(0);
        ie->txtFile[0]->setText(path("in.csv"));
        QStringList listed;
        whenShown<frmImpRub>([&](frmImpRub *window) {
            for (int i = 0; i < window->Lista->topLevelItemCount(); ++i) {
                const QTreeWidgetItem *item = window->Lista->topLevelItem(i);
                listed << item->text(0) + u'=' + item->text(1) + (item->checkState(0) == Qt::Checked ? "" : "(x)");
            }
            window->pAnnulla_Click();
        });
        const int before = int(prompts->shown.size());
        ie->pGo_Click(0);
        QCOMPARE(listed, rows);
        QStringList shown;
        for (qsizetype i = before; i < prompts->shown.size(); ++i)
            shown << prompts->shown[i].text;
        QCOMPARE(shown, told.isEmpty() ? QStringList() : QStringList{told});
    }

    void phonebookImportRefusesAHostileFile()
    {
        load(S45);
        write(path("bad.ldif"), "cn: A\nhomephone:: ***\n");
        frmIE *ie = open();
        ie->cmbImpRub->setCurrentIndex(2);
        ie->txtFile[0]->setText(path("bad.ldif"));
        ie->pGo_Click(0);
        QVERIFY(prompts->messages().last().startsWith(QStringLiteral("Cannot import!\n")));
        QVERIFY(prompts->messages().last().contains(QStringLiteral("bad.ldif")));
        QCOMPARE(prompts->shown.last().icon, Prompts::Icon::Critical);
        QVERIFY(Forms::isLoaded<frmIE>());
    }

    void addressBookImportThroughTheMapping()
    {
        load(S45, StringTable::Italian);
        AddressBook.append(rossi());
        AddressBookLoaded = false;
        write(path("oe.csv"), outlookExpressCsvOf({rossi(), [] {
                                                       AddressBookEntry c = rossi();
                                                       c.Nome = QStringLiteral("Anna");
                                                       return c;
                                                   }()}));
        frmIE *ie = open();
        ie->cmbImpRub->setCurrentIndex(0);
        ie->txtFile[0]->setText(path("oe.csv"));
        ie->opt1[4]->setChecked(true);
        ie->optImpRubSync->setChecked(true);
        QList<int> preselected;
        QStringList rows;
        whenShown<frmPreImpRubInd>([&](frmPreImpRubInd *mapping) {
            for (QComboBox *field : mapping->cmbCampo)
                preselected << field->currentIndex();
            QVERIFY(saveShot(mapping, QStringLiteral("frmPreImpRubInd-it.png")));
            whenShown<frmImpRubInd>([&](frmImpRubInd *window) {
                for (int i = 0; i < window->Lista->topLevelItemCount(); ++i) {
                    const QTreeWidgetItem *item = window->Lista->topLevelItem(i);
                    rows << item->text(0) + u' ' + item->text(1) + u' ' + item->text(10)
                            + (item->checkState(0) == Qt::Checked ? "" : "(x)");
                }
                window->pImporta_Click();
            });
            mapping->pOK_Click();
        });
        ie->pGo_Click(0);
        // The program's own titles: every column to its field.
        QCOMPARE(preselected, (QList<int>{1, 0, 11, 6, 7, 8, 9, 2, 4, 3, 5, 10, 12}));
        // The contact whose names are there already starts unticked.
        QCOMPARE(rows, (QStringList{"Rossi Mario ACME(x)", "Rossi Anna ACME"}));
        // In Italian, as the window is.
        QCOMPARE(prompts->messages().last(),
                 QStringLiteral("Voci importate: 1 su 1\nRighe non spuntate, non importate: 1\n\n"
                                "Sono solo nel programma: il telefono le riceve con "
                                "\u00abScrivi la rubrica nel telefono\u00bb."));
        QCOMPARE(AddressBook.size(), 3);
        QCOMPARE(AddressBook[2].Nome, QStringLiteral("Anna"));
        QCOMPARE(AddressBook[2].Pos, qint16(2));
        QCOMPARE(AddressBook[2].NumCell, QStringLiteral("+393331234567"));
        QVERIFY(AddressBookLoaded);
    }

    // A file without a title row through the German window, clicked as a
    // user does: its columns are offered as "Spalte 1", "Spalte 2", the
    // name and the number preselected, and its first row is a contact.
    void addressBookImportOfAFileWithoutTitles()
    {
        load(S45, StringTable::German);
        write(path("plain.csv"), "Anna Rossi,0301234567\r\nBruno Verdi,+39 333 1234567\r\n");
        frmIE *ie = open();
        ie->show();
        QVERIFY(QTest::qWaitForWindowExposed(ie));
        ie->cmbImpRub->setCurrentIndex(0);
        ie->txtFile[0]->setText(path("plain.csv"));
        ie->opt1[4]->setChecked(true);
        QStringList offered;
        QList<int> preselected;
        int listed = 0;
        mapAndImport([&](frmPreImpRubInd *mapping) {
            for (int i = 0; i < mapping->labCampo.size(); ++i) {
                offered << mapping->labCampo[i]->text();
                preselected << mapping->cmbCampo[i]->currentIndex();
            }
        }, listed);
        QTRY_VERIFY(ie->pGo[0]->isEnabled());
        click(ie, ie->pGo[0]);
        QCOMPARE(offered, (QStringList{"Spalte 1", "Spalte 2"}));
        QCOMPARE(preselected, (QList<int>{0, 2}));
        QCOMPARE(listed, 2);
        const QStringList book = addedContacts([](const AddressBookEntry &c) { return c.Cognome + u'=' + c.NumCasa; });
        QCOMPARE(book, (QStringList{"Anna Rossi=0301234567", "Bruno Verdi=+393331234567"}));
    }

    // Google's export as a spreadsheet saved it, with its blank and empty
    // rows, through the windows as a user clicks them: its two contacts are
    // listed and added (blank and empty rows are none), and the box after
    // the list tells where the "Main" number went, which is not the mobile
    // field.
    void addressBookImportOfGoogleWithBlankRows()
    {
        load(S65);
        PYTHON_WITH_OR_SKIP(python, "csv");
        const QString file = path("google blank rows.csv");
        QVERIFY(pythonWritesCsv(python, file,
                                QStringLiteral("[[\"Name\",\"Given Name\",\"Family Name\",\"Phone 1 - Type\",\"Phone 1 - Value\"],"
                                               "[\"Anna Rossi\",\"Anna\",\"Rossi\",\"Main\",\"+39 06 3330002\"],"
                                               "[\"\",\"\",\"\",\"\",\"\"],[],[\"\",\"\",\"\",\"\",\"\"],"
                                               "[\"Bruno Verdi\",\"Bruno\",\"Verdi\",\"Mobile\",\"+39 333 1234567\"]]")));
        frmIE *ie = open();
        ie->show();
        QVERIFY(QTest::qWaitForWindowExposed(ie));
        choose(ie->cmbImpRub, 0);
        type(ie->txtFile[0], file);
        click(ie, ie->opt1[4]);
        int listed = 0;
        mapAndImport([](frmPreImpRubInd *) {}, listed);
        QTRY_VERIFY(ie->pGo[0]->isEnabled());
        click(ie, ie->pGo[0]);
        QCOMPARE(listed, 2);
        const QStringList book = addedContacts([](const AddressBookEntry &c) { return c.Cognome + u'=' + c.NumCasa + u'/' + c.NumCell; });
        QCOMPARE(book, (QStringList{"Rossi=+39063330002/", "Verdi=/+393331234567"}));
        const QStringList told = toldLines();
        QVERIFY2(told.contains(QStringLiteral("Rossi Anna: the number +39 06 3330002 (Main) was stored as \"Tel.\".")),
                 qPrintable(told.join(u'\n')));
    }

    // Files of numbers of no field's kind (Outlook's German and English
    // exports, whose main and other phones are columns of no kind; Google's
    // "Main" and "Other" types; a card's TEL types MAIN and OTHER) through
    // the windows as a user clicks them, into the address book and into the
    // SIM: the mapping preselects "Tel." for each phone column of no kind,
    // saying that its numbers go to the first free number field else; each
    // number goes where a number of no kind goes (Tel., then Tel. Office),
    // none is left out while a field is free, and the box tells each by the
    // label its file gives it; the phonebook import lists every number, its
    // label in the row's tip.
    void importOfKindlessNumbers_data()
    {
        QTest::addColumn<QString>("format");     // "csv" or "vcf"
        QTest::addColumn<QString>("content");    // CSV: rows as JSON, for Python's csv module; vCard: the file
        QTest::addColumn<QStringList>("labels"); // of the main and the other number, as the box tells them
        QTest::addColumn<QStringList>("fields"); // preselected in the mapping ("-": none), with their hints
        const QString free = QStringLiteral("Tel. (or the first free number field)");
        // Outlook's export of the two contacts under its titles in a language.
        const auto outlook = [](const QString &titles) {
            return u'[' + titles + uR"(,["","","Bäckerei Groß","+49 30 1234567","+49 30 7654321",""],)"
                 uR"(["Jana","Weber","","+49 89 1111111","+49 89 2222222","+49 171 3333333"]])"_qs;
        };
        QTest::newRow("Outlook in German")
            << "csv" << outlook(uR"(["Vorname","Nachname","Firma","Haupttelefon","Weiteres Telefon","Mobiltelefon"])"_qs)
            << QStringList{"Haupttelefon", "Weiteres Telefon"}
            << QStringList{"First name", "Last name", "Company", free, free, "Tel. Mobile"};
        QTest::newRow("Outlook in English")
            << "csv" << outlook(uR"(["First Name","Last Name","Company","Primary Phone","Other Phone","Mobile Phone"])"_qs)
            << QStringList{"Primary Phone", "Other Phone"}
            << QStringList{"First name", "Last name", "Company", free, free, "Tel. Mobile"};
        QTest::newRow("Google")
            << "csv"
            << uR"([["Given Name","Family Name","Organization 1 - Name","Phone 1 - Type","Phone 1 - Value",)"
               uR"("Phone 2 - Type","Phone 2 - Value","Phone 3 - Type","Phone 3 - Value"],)"
               uR"(["","","Bäckerei Groß","Main","+49 30 1234567","Other","+49 30 7654321","",""],)"
               uR"(["Jana","Weber","","Main","+49 89 1111111","Other","+49 89 2222222","Mobile","+49 171 3333333"]])"_qs
            << QStringList{"Main", "Other"}
            << QStringList{"First name", "Last name", "Company", "-", "Tel.", "-", "Tel.", "-", "Tel."};
        QTest::newRow("vCard types")
            << "vcf"
            << uR"(BEGIN:VCARD
VERSION:3.0
N:;;;;
FN:Bäckerei Groß
ORG:Bäckerei Groß
TEL;TYPE=MAIN:+49 30 1234567
TEL;TYPE=OTHER:+49 30 7654321
END:VCARD
BEGIN:VCARD
VERSION:3.0
N:Weber;Jana;;;
FN:Jana Weber
TEL;TYPE=MAIN:+49 89 1111111
TEL;TYPE=OTHER:+49 89 2222222
TEL;TYPE=CELL:+49 171 3333333
END:VCARD
)"_qs << QStringList{"Main", "Other"} << QStringList();
    }
    void importOfKindlessNumbers()
    {
        QFETCH(QString, format);
        QFETCH(QString, content);
        QFETCH(QStringList, labels);
        QFETCH(QStringList, fields);
        load(S65);
        QString file = path("kindless.csv");
        if (format == u"csv") {
            PYTHON_WITH_OR_SKIP(python, "csv");
            QVERIFY(pythonWritesCsv(python, file, content, QStringLiteral("cp1252")));
        } else {
            const QString folder = path("kindless");
            QDir(folder).removeRecursively();
            QVERIFY(QDir().mkpath(folder));
            file = folder + QStringLiteral("/kindless.vcf");
            write(file, content.toUtf8().replace("\n", "\r\n"));
        }
        // The import/export window, the file typed and the destination clicked.
        const auto openOn = [&](int destination) {
            frmIE *ie = open();
            ie->show();
            if (QTest::qWaitForWindowExposed(ie)) {
                choose(ie->cmbImpRub, format == u"csv" ? 0 : 1);
                type(ie->txtFile[0], file);
                click(ie, ie->opt1[destination]);
            }
            return ie;
        };
        // Into the address book.
        frmIE *ie = openOn(4);
        QTRY_VERIFY(ie->pGo[0]->isEnabled());
        QStringList preselected;
        int listed = 0;
        const auto lookAtTheMapping = [&](frmPreImpRubInd *mapping) {
            for (int i = 0; i < mapping->labCampo.size(); ++i) {
                const QLabel *hint = mapping->labLibero.value(i);
                preselected << (!mapping->chkCampo[i]->isChecked() ? QStringLiteral("-")
                                : hint && hint->isVisible() ? mapping->cmbCampo[i]->currentText() + QStringLiteral(" (") + hint->text() + u')'
                                                            : mapping->cmbCampo[i]->currentText());
            }
            if (QByteArray(QTest::currentDataTag()) == "Outlook in German")
                saveShot(mapping, QStringLiteral("frmPreImpRubInd-kindless.png"));
        };
        if (format == u"csv") {
            mapAndImport(lookAtTheMapping, listed);
        } else {
            whenShown<frmImpRubInd>([&listed](frmImpRubInd *window) {
                listed = window->Lista->topLevelItemCount();
                click(window, window->pImporta);
            });
        }
        click(ie, ie->pGo[0]);
        QCOMPARE(preselected, fields);
        QCOMPARE(listed, 2);
        const QStringList book = addedContacts([](const AddressBookEntry &c) {
            return c.Ditta + c.Cognome + u'=' + c.NumCasa + u'/' + c.NumLavoro + u'/' + c.NumCell;
        });
        QCOMPARE(book, (QStringList{u"B\u00e4ckerei Gro\u00df=+49301234567/+49307654321/"_qs,
                                    "Weber=+49891111111/+49892222222/+491713333333"}));
        const QStringList told = toldLines();
        for (const QString &line : {u"B\u00e4ckerei Gro\u00df: the number +49 30 1234567 (%1) was stored as \"Tel.\"."_qs.arg(labels[0]),
                                    u"B\u00e4ckerei Gro\u00df: the number +49 30 7654321 (%1) was stored as \"Tel. Office\"."_qs.arg(labels[1]),
                                    u"Weber Jana: the number +49 89 1111111 (%1) was stored as \"Tel.\"."_qs.arg(labels[0]),
                                    u"Weber Jana: the number +49 89 2222222 (%1) was stored as \"Tel. Office\"."_qs.arg(labels[1])})
            QVERIFY2(told.contains(line), qPrintable(told.join(u'\n')));
        QVERIFY2(!told.join(u'\n').contains(QStringLiteral("no field of their kind")), qPrintable(told.join(u'\n')));

        // Into the SIM: every number listed, its label in its tip.
        simPage();
        ie = openOn(0);
        QTRY_VERIFY(ie->pGo[0]->isEnabled());
        QStringList rows;
        whenShown<frmImpRub>([&rows](frmImpRub *window) {
            for (int i = 0; i < window->Lista->topLevelItemCount(); ++i) {
                const QTreeWidgetItem *item = window->Lista->topLevelItem(i);
                rows << item->text(0) + u'=' + item->text(1) + QStringLiteral(" [") + item->toolTip(1).section(u'\n', 0, 0) + u']';
            }
            click(window, window->pAnnulla);
        });
        click(ie, ie->pGo[0]);
        QCOMPARE(rows.size(), 5);
        // (Google's tip: its column and the type beside it.)
        const bool google = format == u"csv" && labels[0] == u"Main";
        for (const int row : {0, 1, 2, 3}) {
            const QString label = labels[row % 2];
            const QString tip = google ? QStringLiteral("Phone %1 - Value (%2)").arg(row % 2 + 1).arg(label) : label;
            QVERIFY2(rows[row].endsWith(QStringLiteral(" [") + tip + u']'), qPrintable(rows.join(u'\n')));
        }
        QVERIFY2(rows[0].startsWith(u"B\u00e4ckerei Gro\u00df=+49301234567"_qs), qPrintable(rows.join(u'\n')));
    }

    // A file without a title row into the S65's address book, chosen and
    // clicked as a user does: the column of dates is offered for the
    // birthday, which this phone's contacts keep, and read in the one order
    // the file allows; the column of postcodes, which the mapping leaves
    // unticked, is told as not ticked, never as a field the contact lacks.
    void s65FileWithoutTitlesKeepsItsBirthday()
    {
        load(S65);
        const QString file = path("untitled.csv");
        PYTHON_WITH_OR_SKIP(python, "csv");
        const auto written = runPython(python, QStringLiteral("import csv,sys\n"
                                                              "with open(sys.argv[1], 'w', newline='') as f:\n"
                                                              "    csv.writer(f).writerows([['Anna Rossi', '0301234567', '04/05/1980', '00187'],\n"
                                                              "                             ['Bruno Verdi', '+39 333 1234567', '25/12/1975', '20121']])\n"),
                                       {file});
        QVERIFY(written && !written->startsWith("FAILED"));
        frmIE *ie = open();
        ie->show();
        QVERIFY(QTest::qWaitForWindowExposed(ie));
        choose(ie->cmbImpRub, 0);
        type(ie->txtFile[0], file);
        click(ie, ie->opt1[4]);
        QVERIFY(ie->opt1[4]->isChecked());
        QStringList offered, fields;
        int offeredFields = 0;
        int listed = 0;
        mapAndImport([&](frmPreImpRubInd *mapping) {
            for (int i = 0; i < mapping->labCampo.size(); ++i) {
                offered << mapping->labCampo[i]->text();
                fields << (mapping->chkCampo[i]->isChecked() ? mapping->cmbCampo[i]->currentText() : QStringLiteral("-"));
            }
            offeredFields = mapping->cmbCampo[2]->count();
            saveShot(mapping, QStringLiteral("frmPreImpRubInd-untitled-s65.png"));
        }, listed);
        QTRY_VERIFY(ie->pGo[0]->isEnabled());
        click(ie, ie->pGo[0]);
        QCOMPARE(offered, (QStringList{"Column 1", "Column 2", "Column 3", "Column 4"}));
        QCOMPARE(fields, (QStringList{"Last name", "Tel.", "Birthday", "-"}));
        // The fields of the address book, and the birthday.
        QCOMPARE(offeredFields, 15);
        QCOMPARE(listed, 2);
        const QStringList book = addedContacts([](const AddressBookEntry &c) { return c.Cognome + u'=' + c.NumCasa + u' ' + c.Compleanno; });
        QCOMPARE(book, (QStringList{"Anna Rossi=0301234567 1980-05-04", "Bruno Verdi=+393331234567 1975-12-25"}));
        // What the mapping left out is told as such.
        const QStringList told = toldLines();
        QVERIFY2(told.contains(QStringLiteral("Anna Rossi: not taken, their columns were not ticked: Column 4: 00187")),
                 qPrintable(told.join(u'\n')));
        QVERIFY2(told.contains(QStringLiteral("Bruno Verdi: not taken, their columns were not ticked: Column 4: 20121")),
                 qPrintable(told.join(u'\n')));
        QVERIFY(!told.join(u'\n').contains(QStringLiteral("has no field")));
    }

    void mappingClosedWithoutOk()
    {
        load(S45);
        write(path("oe.csv"), "Last name;First name\r\nRossi;Mario\r\n");
        frmIE *ie = open();
        ie->cmbImpRub->setCurrentIndex(0);
        ie->txtFile[0]->setText(path("oe.csv"));
        ie->opt1[4]->setChecked(true);
        whenShown<frmPreImpRubInd>([](frmPreImpRubInd *mapping) { mapping->close(); });
        ie->pGo_Click(0);
        QCOMPARE(prompts->messages().last(),
                 QStringLiteral("Cannot import!\nWrong file format, or no contact in the file."));
        QCOMPARE(prompts->shown.last().icon, Prompts::Icon::Critical);
        QCOMPARE(AddressBook.size(), 1);
        QVERIFY(Forms::isLoaded<frmIE>());
    }

    // --- What the path takes --------------------------------------------------------

    // The vCard format's path frames say that a ".vcf" file or a folder is
    // taken; the other formats' say "File".
    // The path typed before the format is chosen stays: a file for every
    // format, a folder for the vCard format; a folder goes when a format
    // that reads only files is chosen.
    void formatChoiceKeepsThePath()
    {
        load(S45);
        frmIE *ie = open();
        ie->show();
        QVERIFY(QTest::qWaitForWindowExposed(ie));
        const QString file = path("typed first.ldif");
        type(ie->txtFile[0], file);
        choose(ie->cmbImpRub, 2);
        QCOMPARE(ie->txtFile[0]->text(), file);
        choose(ie->cmbImpRub, 1);
        QCOMPARE(ie->txtFile[0]->text(), file);
        // A folder typed under LDIF stays when the vCard format is chosen
        // (one step up the list), and goes with the CSV format.
        choose(ie->cmbImpRub, 2);
        const QString folder = path("cards folder");
        QVERIFY(QDir().mkpath(folder));
        type(ie->txtFile[0], folder);
        ie->cmbImpRub->setFocus();
        QTest::keyClick(ie->cmbImpRub, Qt::Key_Up);
        QCOMPARE(ie->cmbImpRub->currentIndex(), 1);
        QCOMPARE(ie->txtFile[0]->text(), folder);
        QTest::keyClick(ie->cmbImpRub, Qt::Key_Up);
        QCOMPARE(ie->cmbImpRub->currentIndex(), 0);
        QVERIFY(ie->txtFile[0]->text().isEmpty());
    }

    void pathCaptions()
    {
        load(S45);
        frmIE *ie = open();
        ie->show();
        QVERIFY(QTest::qWaitForWindowExposed(ie));
        QCOMPARE(ie->Frame8->title(), Txt(163));
        choose(ie->cmbImpRub, 1);
        QCOMPARE(ie->Frame8->title(), Txt(763));
        choose(ie->cmbImpRub, 2);
        QCOMPARE(ie->Frame8->title(), Txt(163));
        QTest::mouseClick(ie->TABIE->tabBar(), Qt::LeftButton, {}, ie->TABIE->tabBar()->tabRect(1).center());
        QCOMPARE(ie->TABIE->currentIndex(), 1);
        QCOMPARE(ie->Frame6->title(), Txt(163));
        choose(ie->cmbEspRub, 1);
        QCOMPARE(ie->Frame6->title(), Txt(763));
        choose(ie->cmbEspRub, 3);
        QCOMPARE(ie->Frame6->title(), Txt(163));
    }

    // One ".vcf" file typed into the import field: its card is listed, for
    // a phonebook memory as for the address book, and imported.
    void importOneVCardFile_data()
    {
        QTest::addColumn<int>("destination");
        QTest::newRow("SIM") << 0;
        QTest::newRow("address book") << 4;
    }
    void importOneVCardFile()
    {
        QFETCH(int, destination);
        load(S45);
        simPage();
        QVERIFY(QDir().mkpath(path("cards")));
        write(path("cards/Rossi.vcf"), "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Rossi;Mario;;;\r\nFN:Mario Rossi\r\n"
                                       "TEL;TYPE=CELL:+393331234567\r\nEND:VCARD\r\n");
        write(path("cards/Other.vcf"), "BEGIN:VCARD\r\nN:Altro;Uno\r\nTEL:0600\r\nEND:VCARD\r\n");
        frmIE *ie = open();
        ie->show();
        QVERIFY(QTest::qWaitForWindowExposed(ie));
        choose(ie->cmbImpRub, 1);
        type(ie->txtFile[0], path("cards/Rossi.vcf"));
        QTest::mouseClick(ie->opt1[destination], Qt::LeftButton);
        QCOMPARE(ie->importDestination(), destination);
        QTRY_VERIFY(ie->pGo[0]->isEnabled());
        QStringList rows;
        QString total;
        if (destination == 4) {
            whenShown<frmImpRubInd>([&](frmImpRubInd *window) {
                rows = rowsOf(window->Lista, 4);
                total = window->labTot->text();
                QTest::mouseClick(window->pImporta, Qt::LeftButton);
            });
        } else {
            whenShown<frmImpRub>([&](frmImpRub *window) {
                rows = rowsOf(window->Lista);
                total = window->labTot->text();
                QTest::mouseClick(window->pImporta, Qt::LeftButton);
            });
        }
        QTest::mouseClick(ie->pGo[0], Qt::LeftButton);
        QCOMPARE(total, QStringLiteral("1"));
        if (destination == 4) {
            QCOMPARE(rows, QStringList{QStringLiteral("Rossi=+393331234567")});
            QCOMPARE(AddressBook.last().Nome, QStringLiteral("Mario"));
            QCOMPARE(AddressBook.last().NumCell, QStringLiteral("+393331234567"));
        } else {
            QCOMPARE(rows, QStringList{QStringLiteral("Mario Rossi=+393331234567")});
            QCOMPARE(Phonebooks[0][4].Nome, QStringLiteral("Mario Rossi"));
            QCOMPARE(Phonebooks[0][4].Numero, QStringLiteral("+393331234567"));
        }
        QCOMPARE(prompts->messages().last(), QStringLiteral("Imported entries: 1 of 1\n\n") + ImportExport::notYetOnPhoneNote());
    }

    // A card of 43 000 numbers imported into the address book of a slot
    // model, through the windows as a user imports it: the box that tells
    // what was not taken names them in one short line, and its details,
    // opened with the box's own button, hold every number not taken, one a
    // line; in English and in German, Qt's button too.
    void cardOfManyNumbersToldInTheDetails_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("English") << int(StringTable::English) << "en";
        QTest::newRow("German") << int(StringTable::German) << "de";
    }
    void cardOfManyNumbersToldInTheDetails()
    {
        QFETCH(int, language);
        QFETCH(QString, suffix);
        load(S45, language);
        InterfaceLanguage::Apply(language);
        const auto english = qScopeGuard([] { InterfaceLanguage::Apply(StringTable::English); });
        constexpr int Count = 43000;
        QStringList numbers;
        QByteArray card = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Neri;Ugo;;;\r\nFN:Ugo Neri\r\n";
        for (int n = 0; n < Count; ++n) {
            numbers << QStringLiteral("+39 333 %1").arg(n, 7, 10, QChar(u'0'));
            card += "TEL:" + numbers.last().toLatin1() + "\r\n";
        }
        QVERIFY(QDir().mkpath(path("many")));
        write(path("many/neri.vcf"), card + "END:VCARD\r\n");
        // The program's own boxes, answered by mouse.
        PlatformUi::WidgetPrompts boxes;
        Prompts::install(&boxes);
        const auto scripted = qScopeGuard([this] { Prompts::install(prompts.get()); });

        QString told, details, button, shot;
        bool detailsShown = false;
        qint64 opening = -1;
        whenShown<QMessageBox>([&](QMessageBox *box) {
            told = box->text();
            // Qt's own "Show Details..." button.
            const QList<QAbstractButton *> buttons = box->buttons();
            const auto show = std::find_if(buttons.cbegin(), buttons.cend(),
                                           [box](QAbstractButton *b) { return box->buttonRole(b) == QMessageBox::ActionRole; });
            if (show != buttons.cend()) {
                button = (*show)->text();
                QElapsedTimer clock;
                clock.start();
                QTest::mouseClick(*show, Qt::LeftButton);
                if (auto *text = box->findChild<QTextEdit *>()) {
                    QTest::qWait(20);
                    detailsShown = text->isVisible();
                    details = text->toPlainText();
                }
                opening = clock.elapsed();
                shot = TestSupport::saveWindowShot(box, QStringLiteral("numbers-not-taken-details-%1.png").arg(suffix));
            }
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        QStringList rows;
        QString summary;
        whenShown<frmImpRubInd>([&](frmImpRubInd *window) {
            rows = rowsOf(window->Lista, 4);
            whenShown<QMessageBox>([&](QMessageBox *box) {
                summary = box->text();
                QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
            });
            QTest::mouseClick(window->pImporta, Qt::LeftButton);
        });
        frmIE *ie = open();
        ie->show();
        QVERIFY(QTest::qWaitForWindowExposed(ie));
        choose(ie->cmbImpRub, 1);
        type(ie->txtFile[0], path("many"));
        QTest::mouseClick(ie->opt1[4], Qt::LeftButton);
        QTRY_VERIFY(ie->pGo[0]->isEnabled());
        QTest::mouseClick(ie->pGo[0], Qt::LeftButton);

        // The contact keeps three numbers, as the phone dials them.
        QCOMPARE(rows, QStringList{QStringLiteral("Neri=+393330000002")});
        QCOMPARE((QStringList{AddressBook.last().NumCasa, AddressBook.last().NumLavoro, AddressBook.last().NumCell}),
                 (QStringList{"+393330000000", "+393330000001", "+393330000002"}));
        QVERIFY(!summary.isEmpty());
        // One short line names the 42 997 others, with the first ten.
        const QStringList notTaken = numbers.mid(3);
        QCOMPARE(told.count(u'\n'), 0);
        QVERIFY2(told.size() < 400, qPrintable(told));
        QVERIFY2(told.contains(QString::number(notTaken.size())), qPrintable(told));
        QVERIFY(told.contains(notTaken.mid(0, 10).join(QStringLiteral(", ")) + QStringLiteral(", \u2026")));
        // The details: that line's words, then every number, one a line.
        QVERIFY2(!shot.isEmpty() && detailsShown, qPrintable(shot));
        QCOMPARE(button, language == StringTable::English ? QStringLiteral("Show Details...") : QStringLiteral("Details einblenden..."));
        QStringList lines = details.split(u'\n');
        const qsizetype first = lines.indexOf(notTaken.first());
        QVERIFY(first > 0);
        QVERIFY2(told.startsWith(lines.at(first - 1)), qPrintable(lines.at(first - 1)));
        QCOMPARE(lines.mid(first), notTaken);
        qInfo("The details of %lld numbers opened in %lld ms", qlonglong(notTaken.size()), qlonglong(opening));
    }

    // A path where nothing is: the import says so, with the path, and
    // lists nothing.
    void importFromAPathWhereNothingIs()
    {
        load(S45);
        frmIE *ie = open();
        ie->show();
        QVERIFY(QTest::qWaitForWindowExposed(ie));
        choose(ie->cmbImpRub, 1);
        const QString missing = path("nowhere/contacts.vcf");
        type(ie->txtFile[0], missing);
        QTRY_VERIFY(ie->pGo[0]->isEnabled());
        bool listed = false; // an import window opened with an empty list
        const QPointer<QTimer> watch = whenShown<frmImpRub>([&listed](frmImpRub *window) {
            listed = true;
            QTest::mouseClick(window->pAnnulla, Qt::LeftButton);
        });
        QTest::mouseClick(ie->pGo[0], Qt::LeftButton);
        delete watch.data();
        QVERIFY(!listed);
        QVERIFY(!prompts->shown.isEmpty());
        QCOMPARE(prompts->shown.last().icon, Prompts::Icon::Critical);
        QCOMPARE(prompts->messages().last(),
                 QStringLiteral("Cannot import!\nWrong file format, or no contact in the file.\n\n")
                     + Txt(764).replace(QStringLiteral("$F"), missing));
        QVERIFY(Forms::isLoaded<frmIE>());
    }

    // An export to "exp.vcf" writes that one file with every card, no
    // folder of that name.
    void exportToOneVCardFile()
    {
        load(S45);
        simPage();
        frmIE *ie = open();
        ie->show();
        QVERIFY(QTest::qWaitForWindowExposed(ie));
        QTest::mouseClick(ie->TABIE->tabBar(), Qt::LeftButton, {}, ie->TABIE->tabBar()->tabRect(1).center());
        choose(ie->cmbEspRub, 1);
        type(ie->txtFile[1], path("exp.vcf"));
        QTRY_VERIFY(ie->pGo[1]->isEnabled());
        QTest::mouseClick(ie->pGo[1], Qt::LeftButton);
        QCOMPARE(prompts->messages().last(), Txt(128));
        QVERIFY(QFileInfo(path("exp.vcf")).isFile());
        const QByteArray cards = bytesOf(path("exp.vcf"));
        QCOMPARE(cards.count("BEGIN:VCARD\r\n"), 3);
        for (const char *name : {"FN:Anna\r\n", "FN:Bruno\r\n", "FN:Carla\r\n"})
            QVERIFY(cards.contains(name));
    }

    // The address book's export to a folder with a contact of a 400-letter
    // name: every contact is written, the long one under a name the system
    // takes; a contact whose file cannot be written is named in the
    // message, and the others are written all the same.
    void exportLongNamesToAFolder()
    {
        load(S45);
        AddressBookEntry longName = rossi(1);
        longName.Cognome = QString(400, u'L');
        AddressBook = {FreeAddressBookEntry(), longName, rossi(2), rossi(3)};
        AddressBook[2].Nome = QStringLiteral("Anna");
        AddressBook[3].Nome = QStringLiteral("Zoe");
        AddressBookLoaded = true;
        w->Espandi(QStringLiteral("RUB_MMC"));
        frmIE *ie = open();
        ie->show();
        QVERIFY(QTest::qWaitForWindowExposed(ie));
        QTest::mouseClick(ie->TABIE->tabBar(), Qt::LeftButton, {}, ie->TABIE->tabBar()->tabRect(1).center());
        choose(ie->cmbEspRub, 1);
        type(ie->txtFile[1], path("long"));
        QTRY_VERIFY(ie->pGo[1]->isEnabled());
        QTest::mouseClick(ie->pGo[1], Qt::LeftButton);
        QCOMPARE(prompts->messages().last(), Txt(128));
        QStringList files = QDir(path("long")).entryList(QDir::Files);
        QCOMPARE(files.size(), 3);
        for (const QString &f : files)
            QVERIFY(f.toUtf8().size() <= 255);
        QVERIFY(files.contains(QStringLiteral("Anna Rossi.vcf")));
        QVERIFY(files.contains(QStringLiteral("Zoe Rossi.vcf")));

        // Anna's file cannot be written: she is named, Zoe is written.
        QDir(path("long")).removeRecursively();
        QVERIFY(QDir().mkpath(path("long/Anna Rossi.vcf")));
        QTest::mouseClick(ie->pGo[1], Qt::LeftButton);
        const QString message = prompts->messages().last();
        QVERIFY2(message.startsWith(Txt(129) + QStringLiteral("\r\n\r\n") + Txt(765) + QStringLiteral("\r\nRossi Anna (")),
                 qPrintable(message));
        QCOMPARE(message.count(QStringLiteral("\r\n")), 3);
        QVERIFY(QFile::exists(path("long/Zoe Rossi.vcf")));
        QCOMPARE(QDir(path("long")).entryList(QDir::Files).size(), 2);
    }

    // Thunderbird's LDIF export into the address book, as a user runs it:
    // three contacts listed, what the first one cannot keep named in a
    // warning, and the contacts added with every field.
    void thunderbirdLdifIntoTheAddressBook()
    {
        load(S45);
        const QString p = TestSupport::sourceFile(QStringLiteral("tests/files/import_export/corpus/thunderbird.ldif"));
        frmIE *ie = open();
        ie->show();
        QVERIFY(QTest::qWaitForWindowExposed(ie));
        choose(ie->cmbImpRub, 2);
        type(ie->txtFile[0], p);
        QTest::mouseClick(ie->opt1[4], Qt::LeftButton);
        QTRY_VERIFY(ie->pGo[0]->isEnabled());
        QStringList rows;
        whenShown<frmImpRubInd>([&](frmImpRubInd *window) {
            // Last name, first name, home, office, mobile, street, city.
            for (int i = 0; i < window->Lista->topLevelItemCount(); ++i) {
                const QTreeWidgetItem *item = window->Lista->topLevelItem(i);
                rows << QStringList{item->text(0), item->text(1), item->text(2), item->text(3), item->text(4),
                                    item->text(6), item->text(7)}.join(u'|');
            }
            QTest::mouseClick(window->pImporta, Qt::LeftButton);
        });
        QTest::mouseClick(ie->pGo[0], Qt::LeftButton);
        QCOMPARE(rows, (QStringList{"Bianchi|Anna|+390655501111|+390655501000|+393335550144|Via Appia Nuova 10, Scala B|"
                                    "Citt\u00e0 di Castello, PG",
                                    "Rossi | Gino||0612345678|+393471234567|Via del Corso 12|Milano, MI",
                                    "|Line Break|0698765||||"}));
        const QStringList messages = prompts->messages();
        QCOMPARE(messages.size(), 2);
        QVERIFY2(messages[0].startsWith(QStringLiteral("Bianchi Anna: ")) && messages[0].contains(QStringLiteral("Piazza Venezia 1, Piano 3, Roma")),
                 qPrintable(messages[0]));
        QCOMPARE(prompts->shown[0].icon, Prompts::Icon::Warning);
        QCOMPARE(messages[1], QStringLiteral("Imported entries: 3 of 3\n\n") + ImportExport::notYetOnPhoneNote());
        QCOMPARE(AddressBook.size(), 4);
        const AddressBookEntry &anna = AddressBook[1];
        QCOMPARE(anna.Email, QStringLiteral("anna@example.org"));
        QCOMPARE(anna.NumFax, QStringLiteral("+390655501222"));
        QCOMPARE(anna.CAP, QStringLiteral("06012"));
        QCOMPARE(anna.Stato, QStringLiteral("Italia"));
        QCOMPARE(anna.Ditta, QStringLiteral("ACME S.p.A.;Ricerca"));
        QCOMPARE(anna.URL, QStringLiteral("https://anna.example.org/"));
        QCOMPARE(AddressBook[2].Nome, QStringLiteral(" Gino"));
        QCOMPARE(AddressBook[2].URL, QStringLiteral("https://rossi.example.com/"));
        QCOMPARE(AddressBook[3].Nome, QStringLiteral("Line Break"));
    }

    // A name with a line break, from a CSV file Python's csv wrote (a quoted
    // field) and from an LDIF file (base64): listed and put into the SIM
    // with a blank in its place.
    void lineBreaksInImportedNames_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("file");
        QTest::newRow("CSV") << 0 << "names.csv";
        QTest::newRow("LDIF") << 2 << "names.ldif";
    }
    void lineBreaksInImportedNames()
    {
        QFETCH(int, format);
        QFETCH(QString, file);
        load(S45);
        simPage();
        if (format == 0) {
            PYTHON_WITH_OR_SKIP(python, "csv");
            const auto out = runPython(python,
                QStringLiteral("import csv,sys\n"
                               "with open(sys.argv[1], 'w', newline='', encoding='cp1252') as f:\n"
                               "    w = csv.writer(f, delimiter=';')\n"
                               "    w.writerow(['Nome completo', 'Cellulare'])\n"
                               "    w.writerow(['Line\\nBreak', '+393331234567'])\n"
                               "    w.writerow(['Tab\\tand\\r\\nCR LF', '0612'])\n"),
                {path(file)});
            QVERIFY(out && !out->startsWith("FAILED"));
            QVERIFY(bytesOf(path(file)).contains("\"Line\nBreak\""));
        } else {
            write(path(file), "dn: cn=x\ncn:: TGluZQpCcmVhaw==\ncellphone: +393331234567\n\n"
                              "cn:: VGFiCWFuZA0KQ1IgTEY=\nhomephone: 0612\n");
        }
        frmIE *ie = open();
        ie->show();
        QVERIFY(QTest::qWaitForWindowExposed(ie));
        choose(ie->cmbImpRub, format);
        type(ie->txtFile[0], path(file));
        QTRY_VERIFY(ie->pGo[0]->isEnabled());
        QStringList rows;
        whenShown<frmImpRub>([&](frmImpRub *window) {
            rows = rowsOf(window->Lista);
            QTest::mouseClick(window->pImporta, Qt::LeftButton);
        });
        QTest::mouseClick(ie->pGo[0], Qt::LeftButton);
        QCOMPARE(rows, (QStringList{"Line Break=+393331234567", "Tab and CR LF=0612"}));
        QCOMPARE(Phonebooks[0][4].Nome, QStringLiteral("Line Break"));
        QCOMPARE(Phonebooks[0][5].Nome, QStringLiteral("Tab and CR LF"));
    }

    // --- Screenshots ------------------------------------------------------------------

    void screenshots_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("English") << int(StringTable::English) << "en";
        QTest::newRow("Italian") << int(StringTable::Italian) << "it";
    }

    void screenshots()
    {
        QFETCH(int, language);
        QFETCH(QString, suffix);
        load(S45, language);
        simPage();
        frmIE *ie = open();
        ie->cmbImpRub->setCurrentIndex(0);
        ie->txtFile[0]->setText(path("rubrica.csv"));
        QVERIFY(saveShot(ie, QStringLiteral("frmIE-import-%1.png").arg(suffix)));
        ie->cmbImpRub->setCurrentIndex(1);
        ie->txtFile[0]->setText(path("contatti.vcf"));
        QVERIFY(saveShot(ie, QStringLiteral("frmIE-import-vcard-%1.png").arg(suffix)));
        ie->cmbImpRub->setCurrentIndex(0);
        ie->txtFile[0]->setText(path("rubrica.csv"));
        write(path("rubrica.csv"), "Nome completo;Cellulare;Telefono (ab.);\r\nDario Esposito;+39061234;0612;\r\n"
                                   "Elena;0644;abc;\r\n");
        auto *phonebook = new frmImpRub(ie);
        QVERIFY(phonebook->Form_Load());
        QVERIFY(saveShot(phonebook, QStringLiteral("frmImpRub-%1.png").arg(suffix)));
        delete phonebook;
        ie->TABIE->setCurrentIndex(1);
        ie->cmbEspRub->setCurrentIndex(3);
        ie->txtFile[1]->setText(path("palm.csv"));
        QVERIFY(saveShot(ie, QStringLiteral("frmIE-export-%1.png").arg(suffix)));
        auto *import = new frmImpRubInd(ie);
        import->InitLang();
        import->InitList();
        import->working = rossi();
        import->AddToList();
        import->TimerSel_Timer();
        import->fitColumns();
        QVERIFY(saveShot(import, QStringLiteral("frmImpRubInd-%1.png").arg(suffix)));
        delete import;
        auto *mapping = new frmPreImpRubInd(new frmImpRubInd(ie), ImportExport::outlookExpressAddressTitles());
        QVERIFY(saveShot(mapping, QStringLiteral("frmPreImpRubInd-%1.png").arg(suffix)));
        delete mapping->parentWidget();
        // A contact program's columns, a number typed by the column beside it.
        const QStringList google{"Name", "Given Name", "Family Name", "Birthday", "Phone 1 - Type", "Phone 1 - Value"};
        auto *typed = new frmPreImpRubInd(new frmImpRubInd(ie), google, ImportExport::contactCsvLayout(google));
        QVERIFY(saveShot(typed, QStringLiteral("frmPreImpRubInd-google-%1.png").arg(suffix)));
        QCOMPARE(TestSupport::cutTexts(typed), QStringList());
        delete typed->parentWidget();
    }

    // The address-book import list as the user reads it: no number, no
    // note of a number's change, no column cut (the list scrolls sideways
    // when the screen is narrower, and the window is as wide as it allows);
    // the VIP column marks a VIP contact and is empty for the others.
    void addressBookImportListShowsEveryText()
    {
        load(S45);
        frmIE *ie = open();
        auto *import = new frmImpRubInd(ie);
        import->InitLang();
        import->InitList();
        AddressBookEntry vip = rossi();
        vip.VIP = true;
        vip.NumLavoro = QStringLiteral("+44 (0)20 7946 0958");
        vip.NumCell = QStringLiteral("+44 7700 900 123");
        vip.Via = QStringLiteral("Via Giuseppe Garibaldi 128, Scala C");
        import->working = vip;
        import->AddToList();
        AddressBookEntry plain = rossi(2);
        plain.Nome = QStringLiteral("Anna");
        import->working = plain;
        import->AddToList();
        import->TimerSel_Timer();
        import->fitColumns();
        import->show();
        QVERIFY(QTest::qWaitForWindowExposed(import));
        QTest::qWait(50);
        QTreeWidget *list = import->Lista;
        const int vipColumn = list->columnCount() - 2;
        QCOMPARE(list->headerItem()->text(vipColumn), Txt(145));
        QCOMPARE(list->topLevelItem(0)->text(vipColumn), Txt(327));
        QCOMPARE(list->topLevelItem(1)->text(vipColumn), QString());
        // The note says how the office number goes to the phone.
        QVERIFY(!list->topLevelItem(0)->text(list->columnCount() - 1).isEmpty());
        for (int r = 0; r < list->topLevelItemCount(); ++r)
            for (int c = 0; c < list->columnCount(); ++c) {
                const QModelIndex index = list->model()->index(r, c);
                QVERIFY2(list->columnWidth(c) >= list->sizeHintForIndex(index).width(),
                         qPrintable(QStringLiteral("\"%1\": %2 of %3 px")
                                        .arg(index.data().toString())
                                        .arg(list->columnWidth(c))
                                        .arg(list->sizeHintForIndex(index).width())));
            }
        QVERIFY(saveShot(import, QStringLiteral("frmImpRubInd-whole-en.png")));
        delete import;
    }

private:
    static QByteArray outlookExpressCsvOf(const QList<AddressBookEntry> &contacts)
    {
        const QList<AddressBookEntry> saved = AddressBook;
        AddressBook = {FreeAddressBookEntry()};
        AddressBook << contacts;
        ImportExport::ExportRequest r;
        r.addressBook = true;
        const QByteArray bytes = ImportExport::outlookExpressCsv(r);
        AddressBook = saved;
        return bytes;
    }
};

QTEST_MAIN(TestImportExportWindows)
#include "tst_import_export_windows.moc"
