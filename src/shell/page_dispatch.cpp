/*
 * Turns a tree node's key and tag into the page calls for a click, a refresh or a redisplay; it
 * runs none of them. The three functions look at the archive tag first, then at "RETE", and fall
 * back on a shared table of fixed keys, whose two booleans can keep a row out of refresh or
 * redisplay. Only the click also understands numbered group keys. describe turns a call into text.
 */
#include "shell/page_dispatch.h"

#include <array>

namespace Shell {

namespace {

using F = LoadedFlag;

// One fixed node key: the page it shows, the flags its refresh clears, and
// whether the refresh and the redisplay run it at all.
struct KeyRow {
    const char *key;
    PageCall page;
    QList<LoadedFlag> cleared;
    bool refreshes;
    bool redisplays;
};

PageCall call(Page page, int number = 0, const char *text = "", bool flag = false)
{
    return PageCall{page, number, QString::fromLatin1(text), flag};
}

const QList<KeyRow> &keyRows()
{
    // Built on the first call and not changed after, so the row pointers that rowOf hands out stay
    // valid while the program runs.
    static const QList<KeyRow> rows = {
        {"D25", call(Page::ShowInfo), {}, false, false},
        {"ALIM", call(Page::ShowAlim), {F::BatteryRead}, true, true},
        // "RETE" differs between click and refresh: handled apart.
        {"RUB_MMC", call(Page::ShowRubricaIndirizzi, 99, "", false), {F::AddressBookLoaded}, true, false},
        {"RUB", call(Page::ShowRubricaCompleta), {F::PbLoaded0, F::PbLoaded1, F::PbLoaded2, F::PbLoaded3, F::PbLoaded4}, true, true},
        {"RUB_SIM", call(Page::ShowRubrica, 0), {F::PbLoaded0}, true, true},
        {"RUB_SIMSP", call(Page::ShowRubrica, 1), {F::PbLoaded1}, true, true},
        {"RUB_TEL", call(Page::ShowRubrica, 2), {F::PbLoaded2}, true, true},
        {"RUB_ROS", call(Page::ShowRubrica, 4), {F::PbLoaded4, F::PbLoaded0}, true, true},
        {"RUB_PER", call(Page::ShowRubrica, 3), {F::PbLoaded3}, true, true},
        {"SMS", call(Page::ShowSMSInfo), {F::SmscLoaded}, true, true},
        {"SMS_IN", call(Page::ShowSMS, 0), {F::SmsTableLoaded}, true, true},
        {"SMS_OUT", call(Page::ShowSMS, 1), {F::SmsTableLoaded}, true, true},
        {"SMS_NOOUT", call(Page::ShowSMS, 2), {F::SmsTableLoaded}, true, true},
        {"SMS_ARC", call(Page::ShowSMSArchive, 0, "SMS_ARC"), {F::DiskArchiveLoaded}, true, true},
        {"SMS_MMC", call(Page::ShowSMSArchiveMobile, 0, "SMS_MMC"), {F::FlexArchiveLoaded}, true, false},
        {"CAL", call(Page::ShowCalendario), {F::OrganiserLoaded}, true, true},
        {"LIST", call(Page::ShowListFolder), {}, false, false},
        {"LIST_RC", call(Page::ShowList, 0), {F::CallListLoaded0}, true, true},
        {"LIST_MC", call(Page::ShowList, 1), {F::CallListLoaded1}, true, true},
        {"LIST_LD", call(Page::ShowList, 2), {F::CallListLoaded2}, true, true},
        {"TRASF", call(Page::ShowTrasfFolder), {F::DivertsLoaded}, true, true},
        {"TRASF0", call(Page::ShowTrasferimenti, 0), {F::DivertsLoaded}, true, true},
        {"TRASF1", call(Page::ShowTrasferimenti, 1), {F::DivertsLoaded}, true, true},
        {"TRASF2", call(Page::ShowTrasferimenti, 2), {F::DivertsLoaded}, true, true},
        {"TRASF3", call(Page::ShowTrasferimenti, 3), {F::DivertsLoaded}, true, true},
        {"BLOCK", call(Page::ShowBlocchi), {F::LocksLoaded}, true, true},
        {"ORA", call(Page::ShowDataOra), {F::ClockLoaded}, true, true},
        {"MEL", call(Page::ShowMidi), {}, true, true},
        {"LOGO", call(Page::ShowLogo), {F::LogoLoaded}, true, true},
        {"FLEX", call(Page::ShowBrunvexor), {}, false, false},
        {"ORG", call(Page::ShowOrgInfo), {F::OrganiserLoaded}, true, false},
        {"ORG_APP", call(Page::ShowOrg, 0, "VEVENT"), {F::OrganiserLoaded}, true, false},
        {"ORG_ATT", call(Page::ShowOrg, 0, "VTODO"), {F::OrganiserLoaded}, true, false},
        {"ORG_NOT", call(Page::ShowOrg, 0, "VNOTE"), {F::OrganiserLoaded}, true, false},
    };
    return rows;
}

const KeyRow *rowOf(const QString &key)
{
    // Compares the whole key, so "RUB" does not catch "RUB_SIM". "RETE" and the group keys have no
    // row and give a null pointer, which callers must test for.
    for (const KeyRow &row : keyRows())
        if (key == QLatin1String(row.key))
            return &row;
    return nullptr;
}

// The group number n of "<prefix>n", n a single digit 0 to 8; -1 otherwise.
int groupNumber(const QString &key, QLatin1String prefix)
{
    // The exact length guarantees that the digit read below exists and turns away "RUB_GRP" and
    // "RUB_GRP12"; "RUB_GRP3" passes and gives 3.
    if (!key.startsWith(prefix) || key.size() != prefix.size() + 1)
        return -1;
    const QChar digit = key.at(prefix.size());
    if (digit < u'0' || digit > u'8')
        return -1;
    return digit.digitValue();
}

PageCall archivePage(const QString &key, const QString &tag)
{
    // Whatever is not "SMS_ARC" falls through to the phone-side page, so callers check the tag
    // before they come here.
    if (tag == u"SMS_ARC")
        return PageCall{Page::ShowSMSArchive, 0, key, false};
    return PageCall{Page::ShowSMSArchiveMobile, 0, key, false};
}

bool isArchiveTag(const QString &tag)
{
    return tag == u"SMS_ARC" || tag == u"SMS_MMC";
}

} // namespace

QList<PageCall> nodeClickPages(const QString &key, const QString &tag, bool connected)
{
    // The tag goes first so that an archive folder whose key has no table row still gets a page;
    // its key travels as the call's text. "SMS_SIM" is no archive tag, so "SMS_IN" goes on to the
    // table.
    if (isArchiveTag(tag))
        return {archivePage(key, tag)};
    if (key == u"RETE") {
        QList<PageCall> pages{call(Page::ShowRete)};
        if (connected)
            pages.append(call(Page::AggiornaRete));
        return pages;
    }
    // The group number is passed unchanged here: "RUBMMC_GRP3" gives 3, while "RUB_GRP3" below
    // gives 34.
    if (const int n = groupNumber(key, QLatin1String("RUBMMC_GRP")); n >= 0)
        return {PageCall{Page::ShowRubricaIndirizzi, n, QString(), false}};
    // A phonebook group page is shown by the group's code, 31 for group 0
    // up to 39 for group 8.
    if (const int n = groupNumber(key, QLatin1String("RUB_GRP")); n >= 0)
        return {PageCall{Page::ShowRubrica, 31 + n, QString(), false}};
    if (const KeyRow *row = rowOf(key))
        return {row->page};
    return {};
}

RefreshPlan refreshPlan(const QString &key, const QString &tag, bool hasAddressBook)
{
    RefreshPlan plan;
    if (tag == u"SMS_ARC") {
        plan.cleared = {F::DiskArchiveLoaded};
        plan.pages = {archivePage(key, tag)};
        return plan;
    }
    if (tag == u"SMS_MMC") {
        plan.cleared = {F::FlexArchiveLoaded};
        plan.pages = {archivePage(key, tag)};
        return plan;
    }
    // Unlike the click, this leaves out ShowRete and returns AggiornaRete without regard to the
    // link, whose state is not passed in.
    if (key == u"RETE") {
        plan.cleared = {F::NetworkRead};
        plan.pages = {call(Page::AggiornaRete)};
        return plan;
    }
    const KeyRow *row = rowOf(key);
    // The plan is still empty at this point, so unknown keys, group keys and rows such as "D25"
    // clear nothing and run nothing.
    if (!row || !row->refreshes)
        return plan;
    plan.cleared = row->cleared;
    // plan.cleared is a copy of the row's list, so the append leaves the shared table alone. With
    // an address book, "RUB" clears six flags, the five phonebook ones first.
    if (key == u"RUB" && hasAddressBook)
        plan.cleared.append(F::AddressBookLoaded);
    // The "MEL" row has no flag to clear; the slot reset is what its refresh does instead.
    plan.resetMelodySlots = key == u"MEL";
    plan.pages = {row->page};
    return plan;
}

QList<PageCall> redisplayPages(const QString &key, const QString &tag)
{
    // Only the disk archive is shown again by tag. The "SMS_MMC" node goes on to the table, where
    // redisplays is false, so it gets no page.
    if (tag == u"SMS_ARC")
        return {archivePage(key, tag)};
    if (key == u"RETE")
        return {call(Page::AggiornaRete)};
    const KeyRow *row = rowOf(key);
    if (!row || !row->redisplays)
        return {};
    return {row->page};
}

QString describe(const PageCall &call)
{
    // Indexed by the enumerator's value, so the names must follow the order of Page exactly. A
    // page added there needs its name at the same place and a larger array size.
    static const std::array<const char *, 23> names = {
        "ShowInfo", "ShowAlim", "ShowRete", "AggiornaRete", "ShowRubricaCompleta", "ShowRubricaIndirizzi",
        "ShowRubrica", "ShowCalendario", "ShowSMSInfo", "ShowSMS", "ShowSMSArchive", "ShowSMSArchiveMobile",
        "ShowListFolder", "ShowList", "ShowTrasfFolder", "ShowTrasferimenti", "ShowBlocchi", "ShowDataOra",
        "ShowMidi", "ShowLogo", "ShowBrunvexor", "ShowOrgInfo", "ShowOrg"};
    const QString name = QString::fromLatin1(names.at(static_cast<size_t>(call.page)));
    switch (call.page) {
    case Page::ShowRubricaIndirizzi:
        // The flag is printed before the number, the reverse of PageCall's field order: a click on
        // "RUBMMC_GRP3" reads ShowRubricaIndirizzi(False, 3).
        return QStringLiteral("%1(%2, %3)").arg(name, call.flag ? QStringLiteral("True") : QStringLiteral("False"))
            .arg(call.number);
    case Page::ShowRubrica:
    case Page::ShowSMS:
    case Page::ShowList:
    case Page::ShowTrasferimenti:
        return QStringLiteral("%1(%2)").arg(name).arg(call.number);
    case Page::ShowSMSArchive:
    case Page::ShowSMSArchiveMobile:
    case Page::ShowOrg:
        // Both values go in with one arg call, so a percent sign and digit inside a folder key are
        // not taken for a placeholder.
        return QStringLiteral("%1(\"%2\")").arg(name, call.text);
    default:
        return name;
    }
}

} // namespace Shell
