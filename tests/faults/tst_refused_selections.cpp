// A selection the phone refuses (AT+CPMS, AT+CPBS, the address book's
// AT^SPBS), as a phone does for a while after switching on (its memories
// back at the SIM) or at any time: what would act on the selection never
// goes out. Driven through the main window of the simulated S45: an SMS
// deleted and stored on either memory, an unsent message changed and sent,
// the SMS page read again with its phone memory refused, messages moved
// into the disk archive, "Add only new numbers" into the phone memory, a
// new phonebook entry, a deleted one, a new contact in the address book,
// and the complete overwrite of the address book or of the phone memory.
// Each cell checks what the phone's memories hold, what
// the program's table shows, and the message, which names the memory the
// phone refused.

#include "link_fixture.h"
#include "main_window_events.h"
#include "phonebook_transfer_bench.h"
#include "sms_bench.h"

#include "addressbook/address_book.h"
#include "addressbook/ui/frm_ri.h"
#include "core/app_settings.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "link/operation_stops.h"
#include "phonebook/phonebook_store.h"
#include "phonebook/ui/frm_input_voce_rub.h"
#include "phonebook/ui/frm_invia_rub.h"
#include "phonebook/ui/msg_box_rub.h"
#include "phonesim/addressbook_commands.h"
#include "phonesim/phonebook_commands.h"
#include "phonesim/sms_commands.h"
#include "platform/sound.h"
#include "platform/user_prompts.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "sms/composer/ui/frm_sms.h"
#include "sms/composer/ui/message_text_box.h"
#include "sms/archive/archive_tables.h"
#include "sms/archive/sms_move.h"
#include "sms/sms_table.h"
#include "sound_recorder.h"
#include "test_support.h"
#include "window_on_phone.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

#include <algorithm>

using Entries = QMap<int, QString>; // location -> "name|number", or message text

namespace {

constexpr quint8 S45 = 5;

// What the user does.
enum class Change {
    SmsDelete,      // the message's row selected, the Delete key, Yes
    SmsStore,       // a new message saved in the phone from the composer
    AddingTransfer, // the send dialog: add only new numbers to the phone memory
    NewEntry,       // the phone memory's page: New, a name and a number, OK
    DeleteEntry,    // the phone memory's page: Bruno's row, Delete, Yes
    AddressBookWrite, // a new contact, OK
    OverwriteAddressBook, // the send dialog: complete overwrite of the address book
    OverwritePhone,   // the send dialog: complete overwrite of the phone memory
};

const Entries PbSim{{1, "Carla|+3981"}, {2, "Dario|+3982"}};
const Entries PbPhone{{1, "Anna|+391"}, {2, "Bruno|+392"}};

const QByteArray RossiCard = "BEGIN:VCARD\r\nVERSION:1.0\r\nN:Rossi;Mario\r\nTEL;CELL:+39347030\r\nEND:VCARD\r\n";

// A click of the window system at `pos` of `widget`, into its window.
void clickThroughWindow(QWidget *widget, QPoint pos, Qt::KeyboardModifiers modifiers = {})
{
    QWindow *window = widget->window()->windowHandle();
    QVERIFY(window);
    QTest::mouseClick(window, Qt::LeftButton, modifiers, widget->mapTo(widget->window(), pos));
}

} // namespace

class tst_refused_selections : public QObject, private TestSupport::MainWindowOnPhone
{
    Q_OBJECT

private:
    PhoneSim::SimSmsMemory &sms(const char *code) { return PhoneSim::smsStoreOf(link->phone).memory(code); }
    PhoneSim::SimPhonebookMemory &pb(const char *code) { return PhoneSim::phonebooksOf(link->phone).memory(code); }

    Entries phoneOf(const char *code) { return TransferBench::entriesOf(pb(code)); }

    void fill(const char *code, const Entries &entries) { TransferBench::fillMemory(pb(code), entries); }

    // The texts of the messages a memory of the phone holds, by location.
    Entries smsOf(const char *code)
    {
        Entries out;
        const auto &messages = sms(code).messages;
        for (auto it = messages.cbegin(); it != messages.cend(); ++it)
            out.insert(it.key(), QString::fromLatin1(it.value().pdu));
        return out;
    }

    // The texts the program's SMS table shows, by slot.
    Entries smsTable()
    {
        Entries out;
        for (int slot = 1; slot <= SmsTableSlots; ++slot)
            if (SmsTable[size_t(slot)].inUse())
                out.insert(slot, SmsTable[size_t(slot)].Testo);
        return out;
    }

    QTreeWidgetItem *rowHolding(const QString &text)
    {
        for (int i = 0; i < w->List1->topLevelItemCount(); ++i)
            for (int column = 0; column < w->List1->columnCount(); ++column)
                if (w->List1->topLevelItem(i)->text(column).contains(text))
                    return w->List1->topLevelItem(i);
        return nullptr;
    }

    void clickRow(const QString &text, Qt::KeyboardModifiers modifiers = {})
    {
        QTreeWidgetItem *row = rowHolding(text);
        QVERIFY2(row, qPrintable(text));
        w->List1->scrollToItem(row);
        clickThroughWindow(w->List1->viewport(), w->List1->visualItemRect(row).center(), modifiers);
    }

    // The S45's main window on the simulated phone: two messages at
    // location 1 of each SMS memory (the SIM's full when `simFull`), two
    // entries in each phonebook memory, a card in the address book.
    void showWindow(bool simFull)
    {
        w = TestSupport::showMainWindow(S45);
        link = std::make_unique<LinkFixture::PhoneOnLink>(LinkFixture::Kind::Serial);
        link->phone.profile() = PhoneSim::ModelProfile::builtIn(QStringLiteral("s45"));
        QVERIFY(link->open());
        Connected = true;
        LinkIdle = true;
        PollAllowed = false;
        SmscNumber = QStringLiteral("+393401234567");
        SmscLoaded = true;
        sms("SM").capacity = 6;
        sms("SM").messages = {{1, {1, SmsBench::deliverPdu(QStringLiteral("Ciao dalla SIM"))}}};
        if (simFull)
            for (int location = 2; location <= 6; ++location)
                sms("SM").messages.insert(location, {1, SmsBench::deliverPdu(QStringLiteral("Pieno %1").arg(location))});
        sms("ME").capacity = 6;
        sms("ME").messages = {{1, {1, SmsBench::deliverPdu(QStringLiteral("Pronto dal telefono"))}}};
        fill("SM", PbSim);
        fill("ME", PbPhone);
        PhoneSim::contactSlotsOf(link->phone).lastSlot = 20;
        PhoneSim::contactSlotsOf(link->phone).cards = {{1, RossiCard}};
    }

    // The phone's refusal of `command`'s selection of `memory`: from now
    // on, or once it restarts (which it does here, unseen).
    void refuse(const QByteArray &command, const QByteArray &memory, bool afterRestart)
    {
        if (afterRestart) {
            link->phone.refuseSelections(command, -1, memory, PhoneSim::Phone::RefusalStart::AfterSwitchOn);
            link->phone.restart();
        } else {
            link->phone.refuseSelections(command, -1, memory);
        }
        prompts->shown.clear();
        link->phone.clearReceived();
    }

    // The lines the phone received that start with `prefix`.
    int received(const QByteArray &prefix)
    {
        int n = 0;
        for (const QByteArray &line : link->phone.receivedLines())
            n += line.startsWith(prefix) ? 1 : 0;
        return n;
    }

private slots:
    void init()
    {
        startTestWithSoundsOn();
    }

    void cleanup()
    {
        delete Forms::slot<frmInputVoceRub>().data();
        delete Forms::slot<frmRI>().data();
        if (Forms::isLoaded<frmSMS>())
            delete Forms::instance<frmSMS>();
        endTest();
        PhonebookStore::resetForTests();
        AddressBookTable::resetForTests();
        Modulo1::ResetSmsTableState();
    }

    // An SMS deleted or stored while the phone refuses the memory's
    // selection: "+CMS ERROR: 302". Nothing is deleted nor stored in
    // either memory, the table keeps what it showed, no success sound, and
    // the message names the memory.
    void smsOnARefusedMemory_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<bool>("phoneMemory"); // else the SIM
        QTest::addColumn<bool>("afterRestart");
        for (const bool afterRestart : {false, true})
            for (const bool phoneMemory : {false, true})
                for (const Change change : {Change::SmsDelete, Change::SmsStore})
                    QTest::addRow("%s, %s%s", change == Change::SmsDelete ? "delete" : "store",
                                  phoneMemory ? "phone memory" : "SIM", afterRestart ? ", after a restart" : "")
                        << change << phoneMemory << afterRestart;
    }

    void smsOnARefusedMemory()
    {
        QFETCH(Change, change);
        QFETCH(bool, phoneMemory);
        QFETCH(bool, afterRestart);
        // A message is stored in the SIM while it has room.
        showWindow(change == Change::SmsStore && phoneMemory);
        PbLoaded[MemorySim] = true; // the composer asks nothing of the phonebook
        TestSupport::clickNode(w, QStringLiteral("SMS_IN"));
        QTRY_VERIFY(SmsTableLoaded);
        const Entries simBefore = smsOf("SM");
        const Entries phoneBefore = smsOf("ME");
        const Entries tableBefore = smsTable();
        QVERIFY(tableBefore.contains(SimSmsCapacity + 1));
        refuse("+CPMS", phoneMemory ? "ME" : "SM", afterRestart);

        if (change == Change::SmsDelete) {
            clickRow(phoneMemory ? QStringLiteral("Pronto") : QStringLiteral("Ciao"));
            prompts->answers = {Prompts::Yes};
            QTest::keyClick(w->windowHandle(), Qt::Key_Delete);
            QTRY_COMPARE(prompts->shown.size(), 2);
        } else {
            bool saved = false;
            TestSupport::whenShown<frmSMS>(this, [&](frmSMS *f) {
                f->txtNum->setFocus();
                QTest::keyClicks(f->txtNum, QStringLiteral("+39347123456"));
                f->setMessageText(QStringLiteral("A che ora?"));
                prompts->answers = {Prompts::Cancel}; // not into the disk archive
                clickThroughWindow(f->pSalva, f->pSalva->rect().center());
                saved = true;
            });
            w->menuItem(QStringLiteral("mnuSMSNew"))->trigger();
            QTRY_VERIFY(saved);
            QTRY_COMPARE(prompts->shown.size(), 1);
        }

        QCOMPARE(smsOf("SM"), simBefore);
        QCOMPARE(smsOf("ME"), phoneBefore);
        QCOMPARE(smsTable(), tableBefore);
        QCOMPARE(received("AT+CMGD"), 0);
        QCOMPARE(received("AT+CMGW"), 0);
        const QString told = prompts->shown.last().text;
        QVERIFY2(told.contains(Txt(1034).arg(Txt(phoneMemory ? 38 : 36))), qPrintable(told));
        QVERIFY2(sounds->played.isEmpty(), qPrintable(sounds->played.join(u" ")));
    }

    // "Change and send" of an unsent SIM message while the phone refuses
    // the SIM's selection: the one selection goes out refused, and nothing
    // is deleted, stored or sent; one message names the refusal, and the
    // composer stays open with the text as the user changed it.
    void changeAndSendOnARefusedMemory_data()
    {
        QTest::addColumn<bool>("afterRestart");
        QTest::newRow("now") << false;
        QTest::newRow("after a restart") << true;
    }

    void changeAndSendOnARefusedMemory()
    {
        QFETCH(bool, afterRestart);
        showWindow(false);
        sms("SM").messages.insert(2, {2, SmsBench::submitPdus(QStringLiteral("Arrivo alle")).first().toLatin1()});
        PbLoaded[MemorySim] = true; // the composer asks nothing of the phonebook
        TestSupport::clickNode(w, QStringLiteral("SMS_NOOUT"));
        QTRY_VERIFY(SmsTableLoaded);
        const Entries simBefore = smsOf("SM");
        const Entries phoneBefore = smsOf("ME");
        const Entries tableBefore = smsTable();
        refuse("+CPMS", "SM", afterRestart);

        clickRow(QStringLiteral("Arrivo alle"));
        bool sent = false;
        bool keptOpen = false;
        QString keptText;
        TestSupport::whenShown<frmSMS>(this, [&](frmSMS *f) {
            // The text's end, then " otto" typed.
            clickThroughWindow(f->txtMess->viewport(), f->txtMess->viewport()->rect().center());
            QTest::keyClick(f->windowHandle(), Qt::Key_End, Qt::ControlModifier);
            for (const char c : QByteArray(" otto"))
                QTest::keyClick(f->windowHandle(), c);
            clickThroughWindow(f->pInvia, f->pInvia->rect().center());
            sent = true;
            if (QPointer<frmSMS> still = f; still && still->isVisible()) {
                keptOpen = true;
                keptText = still->messageText();
                clickThroughWindow(still->pAnnulla, still->pAnnulla->rect().center());
            }
        });
        w->menuItem(QStringLiteral("mnuSMSEdit"))->trigger();
        QTRY_VERIFY(sent);

        QVERIFY(keptOpen);
        QCOMPARE(keptText, QStringLiteral("Arrivo alle otto"));
        QCOMPARE(smsOf("SM"), simBefore);
        QCOMPARE(smsOf("ME"), phoneBefore);
        QCOMPARE(smsTable(), tableBefore);
        QCOMPARE(received("AT+CPMS="), 1);
        QCOMPARE(received("AT+CMGD"), 0);
        QCOMPARE(received("AT+CMGW"), 0);
        QCOMPARE(received("AT+CMGS"), 0);
        QCOMPARE(received("AT+CMSS"), 0);
        QCOMPARE(prompts->messages(),
                 QStringList{QStringLiteral("Message not sent.\nThe stored message it was to replace was not deleted: "
                                            "the phone keeps it as it was.\n\n")
                             + Txt(1034).arg(Txt(36))});
        QCOMPARE(prompts->shown.last().icon, Prompts::Icon::Critical);
        QVERIFY2(sounds->played.isEmpty(), qPrintable(sounds->played.join(u" ")));
    }

    // The SMS page read again (Refresh) while the phone refuses its phone
    // memory: the SIM is read, the phone memory's slots keep what the table
    // knew (never emptied), the table does not count as loaded, and the
    // one message tells why. Only the refusal asks the phone which memories
    // it has: a memory it offers is named as refused; when that question is
    // refused or unanswered too, the phone memory is still never taken for
    // one the phone lacks (the silence is what the user reads of).
    void smsReadOfARefusedPhoneMemory_data()
    {
        QTest::addColumn<bool>("afterRestart");
        QTest::addColumn<QByteArray>("offerAnswer"); // the phone's answer to AT+CPMS=?, scripted; empty: its own
        QTest::addColumn<QString>("told");
        const QString refused = Txt(1034).arg(Txt(38));
        QTest::newRow("now") << false << QByteArray() << refused;
        QTest::newRow("after a restart") << true << QByteArray() << refused;
        QTest::newRow("the memories asked, refused") << false << QByteArray("\r\nERROR\r\n") << refused;
        QTest::newRow("the memories asked, unanswered")
            << false << QByteArray("silent") << OperationStop::WithReason(Txt(891), OperationStop::Why::NoAnswer);
    }

    void smsReadOfARefusedPhoneMemory()
    {
        QFETCH(bool, afterRestart);
        QFETCH(QByteArray, offerAnswer);
        QFETCH(QString, told);
        showWindow(false);
        PbLoaded[MemorySim] = true; // the page offers no phonebook read
        TestSupport::clickNode(w, QStringLiteral("SMS_IN"));
        QTRY_VERIFY(SmsTableLoaded);
        QCOMPARE(received("AT+CPMS=?"), 0);
        const Entries tableBefore = smsTable();
        QVERIFY(tableBefore.contains(SimSmsCapacity + 1));
        refuse("+CPMS", "ME", afterRestart);
        if (!offerAnswer.isEmpty())
            link->phone.script("AT+CPMS=?", offerAnswer == "silent" ? QByteArray() : offerAnswer, -1);

        TestSupport::clickToolbar(w, QStringLiteral("pAggiorna"));
        QTRY_COMPARE(prompts->shown.size(), 1);

        QCOMPARE(smsTable(), tableBefore);
        QVERIFY(!SmsTableLoaded);
        QCOMPARE(int(PhoneSmsCapacity), 6);
        QVERIFY(rowHolding(QStringLiteral("Pronto dal telefono")));
        QCOMPARE(received("AT+CMGR"), 6); // the SIM's places only
        QVERIFY(received("AT+CPMS=?") >= 1);
        QCOMPARE(prompts->shown.last().text, told);
        QVERIFY2(sounds->played.isEmpty(), qPrintable(sounds->played.join(u" ")));
    }

    // "Move in disk archive" while the phone refuses the SIM's selection:
    // the first message is copied, its delete's selection refused, and the
    // move stops there: nothing is deleted, nothing more copied, and one
    // message names the memory and the message now in both places, for
    // one message as for three.
    void archiveMoveFromARefusedMemory_data()
    {
        QTest::addColumn<int>("messages");
        QTest::addColumn<bool>("afterRestart");
        for (const bool afterRestart : {false, true}) {
            const char *when = afterRestart ? ", after a restart" : "";
            QTest::addRow("one message%s", when) << 1 << afterRestart;
            QTest::addRow("three messages%s", when) << 3 << afterRestart;
        }
    }

    void archiveMoveFromARefusedMemory()
    {
        QFETCH(int, messages);
        QFETCH(bool, afterRestart);
        showWindow(false);
        sms("SM").messages.insert(2, {1, SmsBench::deliverPdu(QStringLiteral("Secondo"))});
        sms("SM").messages.insert(3, {1, SmsBench::deliverPdu(QStringLiteral("Terzo"))});
        PbLoaded[MemorySim] = true;
        TestSupport::clickNode(w, QStringLiteral("SMS_IN"));
        QTRY_VERIFY(SmsTableLoaded);
        // The disk archive's folder in the test's program folder.
        AppSettings.SMSArcDir = Modulo1::DefaultSmsArchiveFolder();
        QVERIFY(QDir(AppSettings.SMSArcDir).mkpath(QStringLiteral("in")));
        SmsMove::LoadTarget(SmsMove::Target::DiskArchive);
        const SmsArchiveList &archive = *ArchiveListOf(OriginDiskArchive);
        const int archivedBefore = archive.UBound();
        const Entries simBefore = smsOf("SM");
        const Entries phoneBefore = smsOf("ME");
        const Entries tableBefore = smsTable();
        refuse("+CPMS", "SM", afterRestart);

        clickRow(QStringLiteral("Ciao dalla SIM"));
        if (messages == 3) {
            clickRow(QStringLiteral("Secondo"), Qt::ControlModifier);
            clickRow(QStringLiteral("Terzo"), Qt::ControlModifier);
        }
        prompts->answers = {Prompts::Yes};
        TestSupport::clickToolbar(w, QStringLiteral("pSpostaSMS"));
        QTRY_COMPARE(prompts->shown.size(), 2);
        QTest::qWait(50); // nothing more is told

        QCOMPARE(prompts->shown.size(), 2);
        QCOMPARE(smsOf("SM"), simBefore);
        QCOMPARE(smsOf("ME"), phoneBefore);
        QCOMPARE(smsTable(), tableBefore);
        QCOMPARE(received("AT+CMGD"), 0);
        QCOMPARE(received("AT+CPMS=\"SM\""), 1);
        QCOMPARE(archive.UBound() - archivedBefore, 1); // the first, copied before its delete
        const QString told = prompts->shown.last().text;
        QVERIFY2(told.contains(Txt(1034).arg(Txt(36))), qPrintable(told));
        // Either way it says where the first message is now: in both places.
        QVERIFY2(told.contains(Txt(1025).arg(1)), qPrintable(told));
        if (messages == 3)
            QVERIFY2(told.contains(Txt(1026).arg(3).arg(3)), qPrintable(told));
        else
            QVERIFY2(told.startsWith(Txt(435)), qPrintable(told));
        QVERIFY2(sounds->played.isEmpty(), qPrintable(sounds->played.join(u" ")));
    }

    // SIM rows copied or moved into the phone memory while the phone
    // refuses the selection of the SIM (the source) or of the phone memory
    // (the target), from the start or once it took a chosen line: the
    // transfer stops at the first refused selection. Nothing is written or
    // deleted after it: an entry written whose SIM location could not be
    // selected stays in both memories. The tables show what the phone
    // holds, no success sound and no beep, and one message names the
    // entries moved (or copied), those now in both memories, those not
    // touched, and the memory the phone refused.
    void copyMoveOnARefusedMemory_data()
    {
        QTest::addColumn<bool>("move");
        QTest::addColumn<int>("rows");            // Carla, Dario, Elena: the first `rows` of them
        QTest::addColumn<QByteArray>("refused");  // the memory refused: "SM" or "ME"
        QTest::addColumn<QByteArray>("from");     // refused once the phone took this line; empty: from the start
        QTest::addColumn<bool>("afterRestart");
        QTest::addColumn<Entries>("sim");         // what the phone's memories hold afterwards
        QTest::addColumn<Entries>("phone");
        QTest::addColumn<QString>("told");        // the one message, before the refusal's sentence

        const Entries sim3{{1, "Carla|+3981"}, {2, "Dario|+3982"}, {3, "Elena|+3983"}};
        for (const bool afterRestart : {false, true}) {
            const char *when = afterRestart ? ", after a restart" : "";
            QTest::addRow("move one, the SIM refused%s", when)
                << true << 1 << QByteArray("SM") << QByteArray() << afterRestart << sim3
                << Entries{{1, "Anna|+391"}, {2, "Bruno|+392"}, {3, "Carla|+3981"}}
                << QStringLiteral("1 entry of 1 was not moved.\n"
                                  "Not moved: Carla\n"
                                  "Written into Phone but not yet taken from SIM, so now in both: Carla");
        }
        QTest::newRow("move three, the SIM refused")
            << true << 3 << QByteArray("SM") << QByteArray() << false << sim3
            << Entries{{1, "Anna|+391"}, {2, "Bruno|+392"}, {3, "Carla|+3981"}}
            << QStringLiteral("3 of the 3 entries were not moved.\n"
                              "Not moved: Carla, Dario, Elena\n"
                              "Written into Phone but not yet taken from SIM, so now in both: Carla");
        // Carla moved; the SIM refused from her delete on.
        QTest::newRow("move three, the SIM refused after the first")
            << true << 3 << QByteArray("SM") << QByteArray("AT+CPBW=1") << false
            << Entries{{2, "Dario|+3982"}, {3, "Elena|+3983"}}
            << Entries{{1, "Anna|+391"}, {2, "Bruno|+392"}, {3, "Carla|+3981"}, {4, "Dario|+3982"}}
            << QStringLiteral("2 of the 3 entries were not moved.\n"
                              "Moved: Carla\n"
                              "Not moved: Dario, Elena\n"
                              "Written into Phone but not yet taken from SIM, so now in both: Dario");
        for (const bool move : {false, true}) {
            const QString verb = move ? QStringLiteral("moved") : QStringLiteral("copied");
            for (const int rows : {1, 3})
                QTest::addRow("%s %s, the phone memory refused", move ? "move" : "copy", rows == 1 ? "one" : "three")
                    << move << rows << QByteArray("ME") << QByteArray() << false << sim3 << PbPhone
                    << (rows == 1 ? QStringLiteral("1 entry of 1 was not %1.").arg(verb)
                                  : QStringLiteral("%1 of the %1 entries were not %2.").arg(rows).arg(verb));
        }
        // Carla copied (or moved); the phone memory refused from then on.
        QTest::newRow("copy three, the phone memory refused after the first")
            << false << 3 << QByteArray("ME") << QByteArray("AT+CPBW=3,") << false << sim3
            << Entries{{1, "Anna|+391"}, {2, "Bruno|+392"}, {3, "Carla|+3981"}}
            << QStringLiteral("2 of the 3 entries were not copied.\n"
                              "Copied: Carla\n"
                              "Not copied: Dario, Elena");
        QTest::newRow("move three, the phone memory refused after the first")
            << true << 3 << QByteArray("ME") << QByteArray("AT+CPBW=1") << false
            << Entries{{2, "Dario|+3982"}, {3, "Elena|+3983"}}
            << Entries{{1, "Anna|+391"}, {2, "Bruno|+392"}, {3, "Carla|+3981"}}
            << QStringLiteral("2 of the 3 entries were not moved.\n"
                              "Moved: Carla\n"
                              "Not moved: Dario, Elena");
    }

    void copyMoveOnARefusedMemory()
    {
        QFETCH(bool, move);
        QFETCH(int, rows);
        QFETCH(QByteArray, refused);
        QFETCH(QByteArray, from);
        QFETCH(bool, afterRestart);
        QFETCH(Entries, sim);
        QFETCH(Entries, phone);
        QFETCH(QString, told);
        showWindow(false);
        fill("SM", {{1, "Carla|+3981"}, {2, "Dario|+3982"}, {3, "Elena|+3983"}});
        TestSupport::clickNode(w, QStringLiteral("RUB_SIM"));
        QVERIFY(PbLoaded[MemorySim] && PbLoaded[MemoryPhone]);
        // A write's line is known by its start ("AT+CPBW=3,"), a delete's whole.
        const auto isFrom = [from](const QByteArray &line) { return from.endsWith(',') ? line.startsWith(from) : line == from; };
        QObject watching;
        if (from.isEmpty()) {
            refuse("+CPBS", refused, afterRestart);
        } else {
            prompts->shown.clear();
            link->phone.clearReceived();
            connect(&link->phone, &PhoneSim::Phone::lineReceived, &watching, [&](const QByteArray &line) {
                if (isFrom(line)) {
                    link->phone.refuseSelections("+CPBS", -1, refused);
                    disconnect(&link->phone, nullptr, &watching, nullptr);
                }
            });
        }

        clickRow(QStringLiteral("Carla"));
        if (rows == 3) {
            clickRow(QStringLiteral("Dario"), Qt::ControlModifier);
            clickRow(QStringLiteral("Elena"), Qt::ControlModifier);
        }
        QCOMPARE(w->List1->selectedItems().size(), rows);
        TestSupport::whenModal<MsgBoxRub>(this, [move](MsgBoxRub *box) {
            clickThroughWindow(move ? box->pSposta : box->pCopia, (move ? box->pSposta : box->pCopia)->rect().center());
        });
        w->menuItem(QStringLiteral("popRMove"), 0)->trigger();
        QTRY_VERIFY(!prompts->shown.isEmpty());
        QTest::qWait(50); // nothing more is told

        QCOMPARE(phoneOf("SM"), sim);
        QCOMPARE(phoneOf("ME"), phone);
        QCOMPARE(TransferBench::tableOf(MemorySim), sim);
        QCOMPARE(TransferBench::tableOf(MemoryPhone), phone);
        // Nothing sent to the refused memory after its refusal.
        const QList<QByteArray> lines = link->phone.receivedLines();
        const qsizetype armed = from.isEmpty() ? 0 : std::find_if(lines.cbegin(), lines.cend(), isFrom) - lines.cbegin();
        const qsizetype refusal = lines.indexOf("AT+CPBS=" + refused, armed);
        QVERIFY(refusal >= 0);
        for (const QByteArray &line : lines.mid(refusal + 1))
            QVERIFY2(!line.startsWith("AT+CPBW") && !line.startsWith("AT+CPBR"), line.constData());
        const QString refusedSentence = Txt(1420).arg(PbMemoryNames.value(refused == "SM" ? MemorySim : MemoryPhone));
        QCOMPARE(prompts->messages(), QStringList{told + QStringLiteral("\n\n") + refusedSentence});
        QCOMPARE(prompts->shown.last().icon, Prompts::Icon::Critical);
        QVERIFY2(sounds->heard.isEmpty(), qPrintable(sounds->heard.join(u" ")));
    }

    // A SIM row moved into the address book while the phone refuses the
    // SIM's selection: the contact is written, the SIM keeps the entry, the
    // move stops there, and the one message names the entry in both places
    // and the SIM refused; no success sound, no beep.
    void moveIntoTheAddressBookFromARefusedSim()
    {
        showWindow(false);
        TestSupport::clickNode(w, QStringLiteral("RUB_MMC"));
        QVERIFY(AddressBookLoaded);
        TestSupport::clickNode(w, QStringLiteral("RUB_SIM"));
        QVERIFY(PbLoaded[MemorySim]);
        refuse("+CPBS", "SM", false);

        clickRow(QStringLiteral("Carla"));
        TestSupport::whenModal<MsgBoxRub>(this, [](MsgBoxRub *box) {
            clickThroughWindow(box->pSposta, box->pSposta->rect().center());
        });
        w->menuItem(QStringLiteral("popRMove"), 1)->trigger();
        QTRY_VERIFY(!prompts->shown.isEmpty());
        QTest::qWait(50); // nothing more is told

        QCOMPARE(phoneOf("SM"), PbSim);
        QCOMPARE(TransferBench::tableOf(MemorySim), PbSim);
        const QMap<int, QByteArray> cards = PhoneSim::contactSlotsOf(link->phone).cards;
        QCOMPARE(cards.size(), 2);
        QVERIFY2(cards.value(2).contains("N:Carla"), cards.value(2).constData());
        QCOMPARE(received("AT+CPBW"), 0);
        QCOMPARE(prompts->messages(),
                 QStringList{QStringLiteral("1 entry of 1 was not moved.\n"
                                            "Not moved: Carla\n"
                                            "Written into %1 but not yet taken from %2, so now in both: Carla\n\n")
                                 .arg(Txt(131), PbMemoryNames.value(MemorySim))
                             + Txt(1420).arg(PbMemoryNames.value(MemorySim))});
        QVERIFY2(sounds->heard.isEmpty(), qPrintable(sounds->heard.join(u" ")));
    }

    // A phonebook or address-book change while the phone refuses the
    // selection it needs (AT+CPBS=ME, AT^SPBS=ME): nothing is written or
    // deleted on the phone, the table is left as it was known, and the
    // one message names what the phone refused.
    void phonebookOnARefusedMemory_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<bool>("afterRestart");
        for (const bool afterRestart : {false, true}) {
            const char *when = afterRestart ? ", after a restart" : "";
            QTest::addRow("adding transfer%s", when) << Change::AddingTransfer << afterRestart;
            QTest::addRow("new entry%s", when) << Change::NewEntry << afterRestart;
            QTest::addRow("delete%s", when) << Change::DeleteEntry << afterRestart;
            QTest::addRow("address-book write%s", when) << Change::AddressBookWrite << afterRestart;
            QTest::addRow("complete overwrite of the address book%s", when) << Change::OverwriteAddressBook << afterRestart;
            QTest::addRow("complete overwrite of the phone memory%s", when) << Change::OverwritePhone << afterRestart;
        }
    }

    void phonebookOnARefusedMemory()
    {
        QFETCH(Change, change);
        QFETCH(bool, afterRestart);
        showWindow(false);
        TestSupport::clickNode(w, QStringLiteral("RUB_SIM"));
        QVERIFY(PbLoaded[MemorySim]);
        TestSupport::clickNode(w, QStringLiteral("RUB_TEL"));
        QVERIFY(PbLoaded[MemoryPhone]);
        Entries tableBefore = PbPhone;
        QString refused = PbMemoryNames.value(MemoryPhone);

        switch (change) {
        case Change::AddingTransfer: {
            // The phone memory as a file gave it: Anna and Bruno again, and
            // one the phone does not hold.
            TransferBench::setEntry(MemoryPhone, 3, QStringLiteral("Cesare"), QStringLiteral("+393"));
            tableBefore.insert(3, "Cesare|+393");
            refuse("+CPBS", "ME", afterRestart);
            TestSupport::clickNode(w, QStringLiteral("RUB"));
            bool opened = false;
            TestSupport::whenModal<frmInviaRub>(this, [&](frmInviaRub *dialog) {
                opened = true;
                clickThroughWindow(dialog->optX[2], TestSupport::indicatorOf(dialog->optX[2]));
                clickThroughWindow(dialog->Check1[2], TestSupport::indicatorOf(dialog->Check1[2]));
                clickThroughWindow(dialog->pOk, dialog->pOk->rect().center());
            });
            TestSupport::clickToolbar(w, QStringLiteral("pInviaRub"));
            QTRY_VERIFY(opened);
            QTRY_VERIFY(!QApplication::activeModalWidget());
            break;
        }
        case Change::NewEntry: {
            refuse("+CPBS", "ME", afterRestart);
            bool typed = false;
            bool keptOpen = false;
            TestSupport::whenModal<frmInputVoceRub>(this, [&](frmInputVoceRub *e) {
                QTest::keyClicks(e->txtNome, QStringLiteral("Nuovo"));
                QTest::keyClicks(e->txtNumero, QStringLiteral("+3955"));
                clickThroughWindow(e->pOK, e->pOK->rect().center());
                typed = true;
                // Nothing written: the editor keeps what was typed.
                if (QPointer<frmInputVoceRub> still = e; still && still->isVisible()) {
                    keptOpen = true;
                    clickThroughWindow(still->pAnnulla, still->pAnnulla->rect().center());
                }
            });
            w->menuItem(QStringLiteral("mnuRubNuovo"))->trigger();
            QTRY_VERIFY(typed);
            QVERIFY(keptOpen);
            QTRY_COMPARE(prompts->shown.size(), 1);
            break;
        }
        case Change::DeleteEntry:
            refuse("+CPBS", "ME", afterRestart);
            clickRow(QStringLiteral("Bruno"));
            prompts->answers = {Prompts::Yes};
            QTest::keyClick(w->windowHandle(), Qt::Key_Delete);
            QTRY_COMPARE(prompts->shown.size(), 2);
            break;
        case Change::AddressBookWrite: {
            TestSupport::clickNode(w, QStringLiteral("RUB_MMC"));
            QVERIFY(AddressBookLoaded);
            refused = Txt(131);
            refuse("^SPBS", {}, afterRestart);
            bool typed = false;
            bool keptOpen = false;
            TestSupport::whenShown<frmRI>(this, [&](frmRI *e) {
                QTest::keyClicks(e->txtCognome, QStringLiteral("Verdi"));
                clickThroughWindow(e->pOK, e->pOK->rect().center());
                typed = true;
                if (QPointer<frmRI> still = e; still && still->isVisible()) {
                    keptOpen = true;
                    clickThroughWindow(still->pAnnulla, still->pAnnulla->rect().center());
                }
            });
            frmRI::NewContact(Modulo1::NextAddressBookIndex(0));
            QTRY_VERIFY(typed);
            QVERIFY(keptOpen);
            QTRY_COMPARE(prompts->shown.size(), 1);
            QCOMPARE(PhoneSim::contactSlotsOf(link->phone).cards, (QMap<int, QByteArray>{{1, RossiCard}}));
            QCOMPARE(received("AT^SBNW"), 0);
            break;
        }
        case Change::OverwriteAddressBook:
        case Change::OverwritePhone: {
            const bool addressBook = change == Change::OverwriteAddressBook;
            TestSupport::clickNode(w, QStringLiteral("RUB"));
            QVERIFY(AddressBookLoaded);
            // The program's address book as a file gives it: Rossi, and a
            // contact the phone lacks.
            const int verdi = AddressBookTable::append();
            AddressBook[verdi].Pos = 2;
            AddressBook[verdi].Cognome = QStringLiteral("Verdi");
            if (addressBook) {
                refused = Txt(131);
                refuse("^SPBS", {}, afterRestart);
            } else {
                refuse("+CPBS", "ME", afterRestart);
            }
            bool opened = false;
            TestSupport::whenModal<frmInviaRub>(this, [&](frmInviaRub *dialog) {
                opened = true;
                QCheckBox *box = dialog->Check1[addressBook ? 4 : 2];
                clickThroughWindow(box, TestSupport::indicatorOf(box));
                clickThroughWindow(dialog->pOk, dialog->pOk->rect().center());
            });
            TestSupport::clickToolbar(w, QStringLiteral("pInviaRub"));
            QTRY_VERIFY(opened);
            QTRY_VERIFY(!QApplication::activeModalWidget());
            QCOMPARE(prompts->shown.size(), 1);
            QCOMPARE(PhoneSim::contactSlotsOf(link->phone).cards, (QMap<int, QByteArray>{{1, RossiCard}}));
            QCOMPARE(received("AT^SBNW"), 0);
            break;
        }
        default:
            QFAIL("not a phonebook change");
        }

        QCOMPARE(phoneOf("SM"), PbSim);
        QCOMPARE(phoneOf("ME"), PbPhone);
        QCOMPARE(TransferBench::tableOf(MemorySim), PbSim);
        QCOMPARE(TransferBench::tableOf(MemoryPhone), tableBefore);
        QCOMPARE(received("AT+CPBW"), 0);
        QVERIFY(!prompts->shown.isEmpty());
        const QString told = prompts->shown.last().text;
        QVERIFY2(told.contains(Txt(1034).arg(refused)), qPrintable(told));
        QVERIFY2(!told.contains(Txt(266)), qPrintable(told));
        QVERIFY2(sounds->played.isEmpty(), qPrintable(sounds->played.join(u" ")));
    }
};

QTEST_MAIN(tst_refused_selections)
#include "tst_refused_selections.moc"
