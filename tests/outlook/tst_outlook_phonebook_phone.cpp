// The desktop contacts synchronised into a phonebook of the simulated S45
// while the handset's user keeps using the phone: after the program read
// the SIM, entries are added on the handset itself, then the user opens
// the synchronisation window from the main window, chooses the direction
// towards the phonebook and clicks Synchronise. The places the new entries
// will take are read from the phone first: an entry of the handset's is
// never overwritten, a phone without room says so before anything is
// written, and a phone that does not answer writes nothing and the user is
// told why. The phone's memory is checked after each.

#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "link_fixture.h"
#include "main_window_events.h"
#include "outlook/contact_cards.h"
#include "outlook/outlook_items.h"
#include "outlook/ui/frm_ol_sync_rub.h"
#include "outlook_fixture.h"
#include "phonebook/phonebook_store.h"
#include "phonesim/phonebook_commands.h"
#include "platform/user_prompts.h"
#include "shell/feature_command.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "sync_window_fixture.h"
#include "test_support.h"
#include "window_on_phone.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

using Entries = QMap<int, QString>; // location -> "name|number"

namespace {

constexpr quint8 S45 = 5;

PhoneSim::SimPhonebookEntry simEntry(const QString &name, const QString &number)
{
    PhoneSim::SimPhonebookEntry e;
    e.number = number;
    e.type = number.startsWith(u'+') ? 145 : 129;
    e.name = name;
    return e;
}

} // namespace

class tst_outlook_phonebook_phone : public QObject
{
    Q_OBJECT

    frmMain *w = nullptr;
    std::unique_ptr<DesktopFolders> folders;
    std::unique_ptr<LinkFixture::PhoneOnLink> link;
    std::unique_ptr<Prompts::ScriptedPrompts> prompts;

    PhoneSim::SimPhonebooks &books() { return PhoneSim::phonebooksOf(link->phone); }

    Entries phoneOf(const char *code)
    {
        Entries out;
        const auto &entries = books().memory(code).entries;
        for (auto it = entries.cbegin(); it != entries.cend(); ++it)
            out.insert(it.key(), it.value().name + u'|' + it.value().number);
        return out;
    }

private slots:
    void init()
    {
        TestSupport::startWindowsOnThePhone();
        folders = std::make_unique<DesktopFolders>();
        prompts = std::make_unique<Prompts::ScriptedPrompts>();
        Connected = false;
        LinkIdle = true;
    }

    void cleanup()
    {
        delete Forms::slot<frmOlSyncRub>().data();
        delete Forms::slot<frmMain>().data();
        w = nullptr;
        link.reset();
        prompts.reset();
        folders.reset();
        LinkFixture::resetLinkLayer();
        PhonebookStore::resetForTests();
    }

    void syncWritesWhereThePhoneHasRoom_data()
    {
        QTest::addColumn<int>("capacity");
        QTest::addColumn<int>("handsetAdds"); // entries added on the handset after the read
        QTest::addColumn<bool>("silent");     // the phone stops answering before the sync
        QTest::addColumn<Entries>("after");
        QTest::addColumn<QString>("told");    // the one message shown ("266…": text 266 and why)
        QTest::addColumn<bool>("stillOpen");

        QTest::newRow("the handset took the place the table shows free")
            << 10 << 1 << false << Entries{{1, "Old|+390"}, {2, "Hand1|+3971"}, {3, "Ufficio (Mob.)|3471111"}}
            << Txt(440) + "1" + Txt(441) + "1" + Txt(443) << false;
        QTest::newRow("the handset took the last free places")
            << 3 << 2 << false << Entries{{1, "Old|+390"}, {2, "Hand1|+3971"}, {3, "Hand2|+3972"}}
            << QStringLiteral("There is not enough free space in the phonebook:\r\n1 selected contacts in excess.") << true;
        QTest::newRow("the phone does not answer")
            << 10 << 0 << true << Entries{{1, "Old|+390"}} << QStringLiteral("266…") << true;
    }

    void syncWritesWhereThePhoneHasRoom()
    {
        QFETCH(int, capacity);
        QFETCH(int, handsetAdds);
        QFETCH(bool, silent);
        QFETCH(Entries, after);
        QFETCH(QString, told);
        QFETCH(bool, stillOpen);

        OutlookContact c;
        c.FullName = QStringLiteral("Ufficio");
        c.MobileTelephoneNumber = QStringLiteral("3471111");
        DesktopFolders::write(folders->contacts + QStringLiteral("/u.vcf"), ContactCards::cardOf(c, QStringLiteral("u")).toUtf8());

        w = TestSupport::showMainWindow(S45);
        link = std::make_unique<LinkFixture::PhoneOnLink>(LinkFixture::Kind::Serial);
        QVERIFY(link->open());
        Connected = true;
        LinkIdle = true;
        books().memory("SM").capacity = capacity;
        books().memory("SM").entries = {{1, simEntry("Old", "+390")}};
        TestSupport::clickNode(w, QStringLiteral("RUB_SIM"));
        QVERIFY(PbLoaded[MemorySim]);
        prompts->shown.clear();
        // The handset's user adds entries: each takes the first free place.
        for (int i = 1; i <= handsetAdds; ++i)
            books().addOnHandset("SM", QStringLiteral("Hand") + QString::number(i), QStringLiteral("+397") + QString::number(i));
        if (silent)
            link->phone.setSilentAfter(0);

        bool wasOpen = false;
        SyncWindowFixture::whileOpen<frmOlSyncRub>(
            [this] { w->runCommand(Shell::command(Command::SyncRub, MemorySim)); },
            [&](frmOlSyncRub *sync) {
                QTest::mouseClick(sync->optSync[1], Qt::LeftButton, {}, TestSupport::indicatorOf(sync->optSync[1]));
                sync->Timer1_Timer();
                QVERIFY(sync->pSync->isEnabled());
                QTest::mouseClick(sync->pSync, Qt::LeftButton);
                wasOpen = sync->isVisible();
            });
        link->phone.setSilent(false);

        const QStringList messages = prompts->messages();
        QCOMPARE(messages.size(), 1);
        if (told.startsWith(QStringLiteral("266"))) {
            QVERIFY2(messages.first().startsWith(Txt(266)), qPrintable(messages.first()));
            QVERIFY(messages.first().size() > Txt(266).size()); // with why
        } else {
            QCOMPARE(messages.first(), told);
        }
        QCOMPARE(wasOpen, stillOpen);
        QCOMPARE(phoneOf("SM"), after);
        // The table shows what the phone holds (the sync's entry too when
        // it was written).
        for (auto it = after.cbegin(); it != after.cend(); ++it)
            QCOMPARE(Phonebooks[MemorySim][it.key()].Nome + u'|' + Phonebooks[MemorySim][it.key()].Numero, it.value());
    }
};

QTEST_MAIN(tst_outlook_phonebook_phone)
#include "tst_outlook_phonebook_phone.moc"
