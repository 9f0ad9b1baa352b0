// What a node click, the refresh command and the redisplay run for each
// tree node.
#include "shell/page_dispatch.h"

#include <QTest>


namespace {

// The calls become text so that QCOMPARE can compare them as a QStringList and name the first
// entry that differs. Order and arguments both count, and an empty result means that no page is
// run.
QStringList described(const QList<PageCall> &calls)
{
    QStringList out;
    for (const PageCall &c : calls)
        out << Shell::describe(c);
    return out;
}

// Keeps the order of the flags, so a row fails when the right flags are cleared in a different
// order.
QStringList flagNames(const QList<LoadedFlag> &flags)
{
    QStringList out;
    for (LoadedFlag f : flags)
        out << Shell::loadedFlagName(f);
    return out;
}

} // namespace

// Qt Test pairs each test slot with the slot of the same name ending in _data and runs it once for
// each row. The functions under test get the node's key, its tag and any further state as
// arguments, so no row depends on another or on a window.
class TestPageDispatch : public QObject
{
    Q_OBJECT

private slots:
    // The column names and types must match the QFETCH lines in nodeClick(), which looks the
    // values up by name at run time.
    void nodeClick_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QStringList>("pages");
        // The values are streamed in the order of the addColumn calls, and Qt Test checks each
        // one's type against its column. A new column therefore needs a new value at the same
        // position here.
        auto row = [](const char *name, const char *key, const char *tag, bool connected, QStringList pages) {
            QTest::newRow(name) << QString::fromLatin1(key) << QString::fromLatin1(tag) << connected << pages;
        };
        row("D25", "D25", "", false, {"ShowInfo"});
        row("ALIM", "ALIM", "", false, {"ShowAlim"});
        row("RETE disconnected", "RETE", "", false, {"ShowRete"});
        // Being connected adds a second call after ShowRete and does not replace it. The row
        // above, with the same key, proves that the flag alone makes the difference.
        row("RETE connected", "RETE", "", true, {"ShowRete", "AggiornaRete"});
        row("RUB", "RUB", "", false, {"ShowRubricaCompleta"});
        // The parent node passes 99, while the group nodes below pass their own digit. Group 0 is
        // a group like the others, so 0 can't be used to mean the parent.
        row("RUB_MMC", "RUB_MMC", "", false, {"ShowRubricaIndirizzi(False, 99)"});
        row("RUBMMC_GRP0", "RUBMMC_GRP0", "", false, {"ShowRubricaIndirizzi(False, 0)"});
        row("RUBMMC_GRP8", "RUBMMC_GRP8", "", false, {"ShowRubricaIndirizzi(False, 8)"});
        row("RUB_SIM", "RUB_SIM", "", false, {"ShowRubrica(0)"});
        row("RUB_SIMSP", "RUB_SIMSP", "", false, {"ShowRubrica(1)"});
        row("RUB_TEL", "RUB_TEL", "", false, {"ShowRubrica(2)"});
        row("RUB_PER", "RUB_PER", "", false, {"ShowRubrica(3)"});
        row("RUB_ROS", "RUB_ROS", "", false, {"ShowRubrica(4)"});
        // A group's argument is its digit plus 31: RUB_GRP1 gives 32 and RUB_GRP8 gives 39. The
        // two rows hold both ends of the range.
        row("RUB_GRP1 by group code", "RUB_GRP1", "", false, {"ShowRubrica(32)"});
        row("RUB_GRP8 by group code", "RUB_GRP8", "", false, {"ShowRubrica(39)"});
        // Without a digit the key names no group, so the result is an empty list.
        row("RUB_GRP folder has no page", "RUB_GRP", "", false, {});
        row("CAL", "CAL", "", false, {"ShowCalendario"});
        row("SMS", "SMS", "", false, {"ShowSMSInfo"});
        row("SMS_IN", "SMS_IN", "", false, {"ShowSMS(0)"});
        row("SMS_OUT", "SMS_OUT", "", false, {"ShowSMS(1)"});
        row("SMS_NOOUT", "SMS_NOOUT", "", false, {"ShowSMS(2)"});
        row("SMS_ARC root", "SMS_ARC", "SMS_ARC", false, {"ShowSMSArchive(\"SMS_ARC\")"});
        // The C++ literal holds one backslash, so the key is \in. The expected text has the same
        // single backslash, which means the description quotes the key without escaping it.
        row("disk folder \\in", "\\in", "SMS_ARC", false, {"ShowSMSArchive(\"\\in\")"});
        row("disk folder \\Work\\Old", "\\Work\\Old", "SMS_ARC", false, {"ShowSMSArchive(\"\\Work\\Old\")"});
        row("SMS_MMC root", "SMS_MMC", "SMS_MMC", false, {"ShowSMSArchiveMobile(\"SMS_MMC\")"});
        row("phone folder", "SMS ARCHIVE/Inbox", "SMS_MMC", false, {"ShowSMSArchiveMobile(\"SMS ARCHIVE/Inbox\")"});
        // The key alone would give ShowInfo. With this tag it is taken as a folder name and passed
        // on, so a folder named like a fixed node still opens as a folder.
        row("tag before key", "D25", "SMS_ARC", false, {"ShowSMSArchive(\"D25\")"});
        row("LIST", "LIST", "", false, {"ShowListFolder"});
        row("LIST_RC", "LIST_RC", "", false, {"ShowList(0)"});
        row("LIST_MC", "LIST_MC", "", false, {"ShowList(1)"});
        row("LIST_LD", "LIST_LD", "", false, {"ShowList(2)"});
        row("TRASF", "TRASF", "", false, {"ShowTrasfFolder"});
        row("TRASF0", "TRASF0", "", false, {"ShowTrasferimenti(0)"});
        row("TRASF3", "TRASF3", "", false, {"ShowTrasferimenti(3)"});
        row("BLOCK", "BLOCK", "", false, {"ShowBlocchi"});
        row("ORA", "ORA", "", false, {"ShowDataOra"});
        row("MEL", "MEL", "", false, {"ShowMidi"});
        row("LOGO", "LOGO", "", false, {"ShowLogo"});
        row("FLEX", "FLEX", "", false, {"ShowBrunvexor"});
        row("ORG", "ORG", "", false, {"ShowOrgInfo"});
        row("ORG_APP", "ORG_APP", "", false, {"ShowOrg(\"VEVENT\")"});
        row("ORG_ATT", "ORG_ATT", "", false, {"ShowOrg(\"VTODO\")"});
        row("ORG_NOT", "ORG_NOT", "", false, {"ShowOrg(\"VNOTE\")"});
        row("keys compare exactly", "rub_sim", "", false, {});
        // 8 is the last group, so 9 must give nothing and not ShowRubrica(40).
        row("group number out of range", "RUB_GRP9", "", false, {});
        // The whole key has to match: a leading 1 followed by another character is not read as
        // group 1.
        row("group number with a tail", "RUBMMC_GRP1x", "", false, {});
        row("unknown", "NOPE", "", false, {});
    }
    void nodeClick()
    {
        QFETCH(QString, key);
        QFETCH(QString, tag);
        QFETCH(bool, connected);
        QFETCH(QStringList, pages);
        QCOMPARE(described(Shell::nodeClickPages(key, tag, connected)), pages);
    }

    void refresh_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("hasAddressBook");
        QTest::addColumn<QStringList>("cleared");
        QTest::addColumn<bool>("resetMelodies");
        QTest::addColumn<QStringList>("pages");
        // The expected plan is spread over three columns: the flags cleared, the melody reset and
        // the pages run afterwards.
        auto row = [](const char *name, const char *key, const char *tag, bool ab, QStringList cleared, bool mel,
                      QStringList pages) {
            QTest::newRow(name) << QString::fromLatin1(key) << QString::fromLatin1(tag) << ab << cleared << mel << pages;
        };
        row("ALIM", "ALIM", "", false, {"PhoneInfo.BatteryRead"}, false, {"ShowAlim"});
        // Unlike a click, this leaves out ShowRete, and the plan takes no connection state.
        row("RETE runs the refresh alone", "RETE", "", false, {"PhoneInfo.NetworkRead"}, false, {"AggiornaRete"});
        row("RUB_MMC", "RUB_MMC", "", true, {"AddressBookLoaded"}, false, {"ShowRubricaIndirizzi(False, 99)"});
        row("RUB without address book", "RUB", "", false,
            {"PbLoaded(0)", "PbLoaded(1)", "PbLoaded(2)", "PbLoaded(3)", "PbLoaded(4)"}, false, {"ShowRubricaCompleta"});
        // With an address book, its flag follows the five phonebook flags. The row above has the
        // same key and stops at PbLoaded(4).
        row("RUB with address book", "RUB", "", true,
            {"PbLoaded(0)", "PbLoaded(1)", "PbLoaded(2)", "PbLoaded(3)", "PbLoaded(4)", "AddressBookLoaded"}, false,
            {"ShowRubricaCompleta"});
        row("RUB_SIM", "RUB_SIM", "", false, {"PbLoaded(0)"}, false, {"ShowRubrica(0)"});
        row("RUB_SIMSP", "RUB_SIMSP", "", false, {"PbLoaded(1)"}, false, {"ShowRubrica(1)"});
        row("RUB_TEL", "RUB_TEL", "", false, {"PbLoaded(2)"}, false, {"ShowRubrica(2)"});
        // This page clears two flags, its own 4 first and then 0, though it shows only
        // ShowRubrica(4).
        row("RUB_ROS: VIP then SIM", "RUB_ROS", "", false, {"PbLoaded(4)", "PbLoaded(0)"}, false, {"ShowRubrica(4)"});
        row("RUB_PER", "RUB_PER", "", false, {"PbLoaded(3)"}, false, {"ShowRubrica(3)"});
        row("SMS", "SMS", "", false, {"SmscLoaded"}, false, {"ShowSMSInfo"});
        row("SMS_IN", "SMS_IN", "", false, {"SmsTableLoaded"}, false, {"ShowSMS(0)"});
        row("SMS_NOOUT", "SMS_NOOUT", "", false, {"SmsTableLoaded"}, false, {"ShowSMS(2)"});
        // The flag covers the whole archive, so refreshing one folder clears it for the others
        // too. Only the page call carries the folder's key.
        row("disk archive sub-folder", "\\Work", "SMS_ARC", false, {"DiskArchiveLoaded"}, false,
            {"ShowSMSArchive(\"\\Work\")"});
        row("phone archive folder", "SMS/Inbox", "SMS_MMC", false, {"FlexArchiveLoaded"}, false,
            {"ShowSMSArchiveMobile(\"SMS/Inbox\")"});
        row("CAL", "CAL", "", false, {"OrganiserLoaded"}, false, {"ShowCalendario"});
        row("LIST_MC", "LIST_MC", "", false, {"CallListLoaded(1)"}, false, {"ShowList(1)"});
        row("TRASF", "TRASF", "", false, {"DivertsLoaded"}, false, {"ShowTrasfFolder"});
        row("TRASF2", "TRASF2", "", false, {"DivertsLoaded"}, false, {"ShowTrasferimenti(2)"});
        row("BLOCK", "BLOCK", "", false, {"LocksLoaded"}, false, {"ShowBlocchi"});
        row("ORA", "ORA", "", false, {"ClockLoaded"}, false, {"ShowDataOra"});
        // No loaded flag is cleared here; resetMelodySlots takes that role, and this is the one
        // row that expects it to be true.
        row("MEL resets the melody slots", "MEL", "", false, {}, true, {"ShowMidi"});
        row("LOGO", "LOGO", "", false, {"LogoLoaded"}, false, {"ShowLogo"});
        row("ORG", "ORG", "", false, {"OrganiserLoaded"}, false, {"ShowOrgInfo"});
        row("ORG_NOT", "ORG_NOT", "", false, {"OrganiserLoaded"}, false, {"ShowOrg(\"VNOTE\")"});
        row("D25 is not refreshed", "D25", "", true, {}, false, {});
        row("LIST is not refreshed", "LIST", "", true, {}, false, {});
        row("FLEX is not refreshed", "FLEX", "", true, {}, false, {});
        // Group pages open on a click but have an empty refresh plan, even with an address book
        // present.
        row("phonebook group page", "RUB_GRP3", "", true, {}, false, {});
        row("address-book group page", "RUBMMC_GRP3", "", true, {}, false, {});
        row("no node", "", "", true, {}, false, {});
    }
    void refresh()
    {
        QFETCH(QString, key);
        QFETCH(QString, tag);
        QFETCH(bool, hasAddressBook);
        QFETCH(QStringList, cleared);
        QFETCH(bool, resetMelodies);
        QFETCH(QStringList, pages);
        // QCOMPARE leaves the slot at the first mismatch, so a wrong flag list hides any fault in
        // the melody reset or the pages.
        const RefreshPlan plan = Shell::refreshPlan(key, tag, hasAddressBook);
        QCOMPARE(flagNames(plan.cleared), cleared);
        QCOMPARE(plan.resetMelodySlots, resetMelodies);
        QCOMPARE(described(plan.pages), pages);
    }

    void redisplay_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QStringList>("pages");
        // The key doubles as the row's name, so each key should appear once to keep failures easy
        // to tell apart.
        auto row = [](const char *key, const char *tag, QStringList pages) {
            QTest::newRow(key) << QString::fromLatin1(key) << QString::fromLatin1(tag) << pages;
        };
        row("ALIM", "", {"ShowAlim"});
        // As in the refresh, only AggiornaRete runs, without ShowRete before it.
        row("RETE", "", {"AggiornaRete"});
        row("RUB", "", {"ShowRubricaCompleta"});
        row("RUB_ROS", "", {"ShowRubrica(4)"});
        row("RUB_PER", "", {"ShowRubrica(3)"});
        row("SMS_OUT", "", {"ShowSMS(1)"});
        row("\\in", "SMS_ARC", {"ShowSMSArchive(\"\\in\")"});
        row("TRASF1", "", {"ShowTrasferimenti(1)"});
        row("MEL", "", {"ShowMidi"});
        row("LOGO", "", {"ShowLogo"});
        // No redisplay for the organiser, the address book and the phone archive.
        row("ORG", "", {});
        row("ORG_APP", "", {});
        row("RUB_MMC", "", {});
        row("RUBMMC_GRP2", "", {});
        row("SMS_MMC", "SMS_MMC", {});
        row("SMS ARCHIVE/Inbox", "SMS_MMC", {});
        // These last nodes have a page on a click, yet nothing is run to redisplay them.
        row("D25", "", {});
        row("LIST", "", {});
        row("FLEX", "", {});
        row("RUB_GRP2", "", {});
    }
    void redisplay()
    {
        QFETCH(QString, key);
        QFETCH(QString, tag);
        QFETCH(QStringList, pages);
        QCOMPARE(described(Shell::redisplayPages(key, tag)), pages);
    }
};

// A QCoreApplication is enough because the slots compare only strings and booleans. A test that
// creates a widget would need QTEST_MAIN.
QTEST_GUILESS_MAIN(TestPageDispatch)
#include "tst_page_dispatch.moc"
