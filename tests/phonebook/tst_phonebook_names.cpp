// Names in every script, end to end: the main window offscreen, the
// program's link to the simulated phone over a pseudo-terminal. The SIM
// holds Latin names with the letters the GSM alphabet has (ø, Ø, å, @, £),
// Greek ones (the capitals of the GSM alphabet, and small letters only
// UCS-2 holds), Cyrillic ones and every character of the GSM alphabet's
// extension table. The user opens the SIM page, and opens each entry in the
// editor with a double-click and confirms it unchanged with OK, so that
// each is written back: the bytes the SIM keeps are the same afterwards,
// and gammu, which no one here wrote, reads the names back as they were.
// The search finds a Cyrillic name in what the page read.

#include "core/app_settings.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "gammu_phonebook.h"
#include "link/at_link.h"
#include "link/link_state.h"
#include "link/ui/frm_wait.h"
#include "link_fixture.h"
#include "main_window_events.h"
#include "phonebook/phonebook_hooks.h"
#include "phonebook/phonebook_store.h"
#include "phonebook/ui/frm_input_voce_rub.h"
#include "phonebook_shots.h"
#include "phonesim/phonebook_commands.h"
#include "platform/user_prompts.h"
#include "search/ui/frm_search.h"
#include "shell/installed_services.h"
#include "shell/selected_entry.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "shell/view_code.h"
#include "sound_recorder.h"
#include "test_support.h"
#include "window_on_phone.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QTest>

namespace {

constexpr quint8 S45 = 5;
constexpr quint8 C55 = 10;

// What the SIM keeps of one location: the number, its type, and the name's
// bytes as a SIM holds them (GSM codes, or 80 and UCS-2).
using Stored = QMap<int, QString>;

Stored storedOf(const PhoneSim::SimPhonebookMemory &memory)
{
    Stored out;
    for (auto it = memory.entries.cbegin(); it != memory.entries.cend(); ++it)
        out.insert(it.key(), it.value().number + u'/' + QString::number(it.value().type) + u'/'
                                 + QString::fromLatin1(PhoneSim::SimGsm::storedAlpha(it.value().name).toHex().toUpper()));
    return out;
}

using Names = QMap<int, QString>;

// The names every model's SIM holds here.
Names everyScript()
{
    return {
        {1, QString::fromUtf8("S\u00f8ren \u00d8deg\u00e5rd")},
        {2, QString::fromUtf8("Niccol\u00f2 @ \u00a35_")},
        {3, QString::fromUtf8("\u20ac[]{}")},
        {4, QString::fromUtf8("\\^~|x")},
        {5, QString::fromUtf8("\u039d\u03af\u03ba\u03bf\u03c2 \u03a0\u03b1\u03c0\u03c0\u03ac\u03c2")},
        {6, QString::fromUtf8("\u0394\u03a6\u0393\u039b\u03a9 \u03a0\u03a8\u03a3\u0398\u039e")},
        {7, QString::fromUtf8("\u0418\u0432\u0430\u043d \u041f\u0435\u0442\u0440\u043e\u0432")},
        {8, QString::fromUtf8("Zo\u00eb Mart\u00edn")},
        {9, QString::fromUtf8("J\u00f6rg \u20ac5 [x]")},
    };
}

} // namespace

class tst_phonebook_names : public QObject, private TestSupport::MainWindowOnPhone
{
    Q_OBJECT

private:
    PhoneSim::SimPhonebookMemory &sim() { return PhoneSim::phonebooksOf(link->phone).memory("SM"); }

    // The main window shown, the phone of `model` on the link with `names`
    // on its SIM, connected.
    void start(quint8 model, const Names &names)
    {
        link = std::make_unique<LinkFixture::PhoneOnLink>(LinkFixture::Kind::Serial);
        for (auto it = names.cbegin(); it != names.cend(); ++it) {
            PhoneSim::SimPhonebookEntry e;
            e.number = QStringLiteral("+3934700000%1").arg(it.key(), 2, 10, QLatin1Char('0'));
            e.type = 145;
            e.name = it.value();
            sim().entries.insert(it.key(), e);
        }
        QVERIFY(link->open());
        w = TestSupport::showMainWindow(model);
        // Loading the window leaves the link flags as before a connect.
        Connected = true;
        LinkIdle = true;
    }

    // The user clicks the SIM node: the page reads the phonebooks.
    void openSimPage()
    {
        TestSupport::clickNode(w, QStringLiteral("RUB_SIM"));
        QCOMPARE(CurrentView, quint8(ViewRubrica));
        QVERIFY(PbLoaded[MemorySim]);
    }

    // A double-click on the row of `location` opens the editor; OK is
    // clicked in it without a change. True when the editor opened.
    bool editUnchanged(int location)
    {
        const int index = w->IndexDi(location);
        if (index <= 0)
            return false;
        bool opened = false;
        QObject visit; // the wait for the editor ends with this edit
        TestSupport::whenModal<frmInputVoceRub>(&visit, [&opened](frmInputVoceRub *e) {
            opened = true;
            QTest::mouseClick(e->pOK, Qt::LeftButton);
            if (e->isVisible())
                e->pAnnulla_Click();
        });
        TestSupport::doubleClickRow(w->List1, w->List1->topLevelItem(index - 1));
        return opened;
    }

    QStringList writes() const
    {
        QStringList out;
        for (const QByteArray &line : link->phone.receivedLines())
            if (line.startsWith("AT+CPBW"))
                out << QString::fromLatin1(line);
        return out;
    }

private slots:
    void init()
    {
        PhonebookStore::resetForTests();
        PhonebookHooks::resetForTests();
        startTest();
        resetSelectedEntryIndexForTests();
        Connected = false;
    }

    void cleanup()
    {
        delete Forms::slot<frmSearch>().data();
        delete Forms::slot<frmInputVoceRub>().data();
        endTest();
        PhonebookHooks::resetForTests();
    }

    void untouchedEditKeepsThePhonesBytes_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<Names>("names");
        QTest::addColumn<Names>("shown"); // what the page shows, where it differs
        Names s45 = everyScript();
        s45.insert(10, QStringLiteral("Anna!")); // the VIP mark
        QTest::newRow("S45") << int(S45) << s45 << Names{{10, QStringLiteral("Anna")}};
        // On a phone with caller groups the group travels as the name's
        // last code: 96 (¿) is group 3, 2 ($) group 5.
        Names c55 = everyScript();
        c55.insert(10, QString::fromUtf8("Anna\u00bf"));
        c55.insert(11, QStringLiteral("Bob$"));
        c55.insert(12, QString::fromUtf8("\u0418\u0432\u0430\u043d\u00bf"));
        QTest::newRow("C55") << int(C55) << c55
                             << Names{{10, QStringLiteral("Anna")}, {11, QStringLiteral("Bob")}, {12, QString::fromUtf8("\u0418\u0432\u0430\u043d")}};
    }
    void untouchedEditKeepsThePhonesBytes()
    {
        QFETCH(int, model);
        QFETCH(Names, names);
        QFETCH(Names, shown);
        start(quint8(model), names);
        const Stored before = storedOf(sim());
        openSimPage();

        Names read;
        for (auto it = names.cbegin(); it != names.cend(); ++it)
            read.insert(it.key(), Phonebooks[MemorySim][it.key()].Nome);
        QVERIFY(PhonebookShots::save(w, QStringLiteral("names_sim_page_%1.png").arg(QString::fromLatin1(QTest::currentDataTag()).toLower())));

        link->phone.clearReceived();
        for (auto it = names.cbegin(); it != names.cend(); ++it)
            QVERIFY2(editUnchanged(it.key()), qPrintable(it.value()));
        // Every entry was written back, and the SIM keeps the same bytes.
        QCOMPARE(writes().size(), names.size());
        QCOMPARE(storedOf(sim()), before);
        // The page showed every name whole.
        for (auto it = names.cbegin(); it != names.cend(); ++it)
            QCOMPARE(read.value(it.key()), shown.value(it.key(), it.value()));
        QVERIFY(prompts->shown.isEmpty());
        QCOMPARE(link->phone.var("CSCS", "GSM"), QByteArray("GSM"));

        // gammu reads back the names as they were.
        if (QStandardPaths::findExecutable(QStringLiteral("gammu")).isEmpty())
            QSKIP("gammu is not installed");
        Link::PortaChiudi();
        QTemporaryDir dir;
        const GammuPhonebook::Book book = GammuPhonebook::read(dir, link->pty->slavePath(), QStringLiteral("SM"));
        QCOMPARE(book.size(), names.size());
        for (auto it = names.cbegin(); it != names.cend(); ++it)
            QCOMPARE(book.value(it.key()).first, it.value());
    }

    // The user searches the phonebooks for "Иван" (and "иван"): the
    // Cyrillic name the page read is found.
    void searchFindsACyrillicName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("as written") << QString::fromUtf8("\u0418\u0432\u0430\u043d");
        QTest::newRow("small letters") << QString::fromUtf8("\u0438\u0432\u0430\u043d");
    }
    void searchFindsACyrillicName()
    {
        QFETCH(QString, typed);
        start(S45, everyScript());
        openSimPage();
        w->menuItem(QStringLiteral("mnuTSearch"))->trigger();
        frmSearch *s = Forms::slot<frmSearch>().data();
        QVERIFY(s && s->isVisible());
        // Typed on a Cyrillic keyboard: each key brings its letter.
        TestSupport::typeText(s->txtFind, typed);
        QCOMPARE(s->txtFind->text(), typed);
        for (QCheckBox *box : s->chkFind)
            if (box->isChecked() != (box == s->chkFind.front()))
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        QVERIFY(s->chkFind.front()->isChecked());
        QVERIFY(s->pOK->isEnabled());
        QTest::mouseClick(s->pOK, Qt::LeftButton);
        QStringList found;
        for (int i = 0; i < s->ListRes->model()->rowCount(); ++i)
            found << s->ListRes->model()->index(i, 1).data().toString();
        QCOMPARE(found, QStringList{QString::fromUtf8("\u0418\u0432\u0430\u043d \u041f\u0435\u0442\u0440\u043e\u0432   +393470000007")});
    }
};

QTEST_MAIN(tst_phonebook_names)
#include "tst_phonebook_names.moc"
