#pragma once
// Which page a tree node stands for, and what the refresh and redisplay
// commands do for it: the three tables of the main window's page services,
// as data. The main window runs the page calls they return.

#include "core/loaded_flags.h"

#include <QList>
#include <QString>

// The page procedures of the main window (each belongs to the subsystem
// that owns the page's data).
enum class Page {
    ShowInfo,              // identity ("D25")
    ShowAlim,              // power supply
    ShowRete,              // network status
    AggiornaRete,          // network status read again
    ShowRubricaCompleta,   // merged phonebooks
    ShowRubricaIndirizzi,  // address book: flag = detail only, number = group (99 all)
    ShowRubrica,           // phonebook view: 0-4, or a caller group's code 31-39
    ShowCalendario,        // reminder list
    ShowSMSInfo,           // SMS summary
    ShowSMS,               // SMS folder 0 received, 1 sent, 2 not sent
    ShowSMSArchive,        // disk-archive folder by tree key
    ShowSMSArchiveMobile,  // phone-side archive folder by tree key
    ShowListFolder,        // call-list folder
    ShowList,              // call list 0 received, 1 missed, 2 dialled
    ShowTrasfFolder,       // call-divert folder
    ShowTrasferimenti,     // diverts of reason 0-3
    ShowBlocchi,           // call barrings
    ShowDataOra,           // clock panel
    ShowMidi,              // ring-tone panel
    ShowLogo,              // picture window
    ShowBrunvexor,         // FlexMemory window
    ShowOrgInfo,           // organiser summary
    ShowOrg,               // organiser list: text "VEVENT", "VTODO" or "VNOTE"
};

// One call of a page procedure with its arguments.
struct PageCall {
    Page page = Page::ShowInfo;
    int number = 0;     // view, folder, reason or group
    QString text;       // tree key of an archive folder, or organiser kind
    bool flag = false;  // ShowRubricaIndirizzi: detail only

    friend bool operator==(const PageCall &, const PageCall &) = default;
};

// What the refresh command does for a node.
struct RefreshPlan {
    QList<LoadedFlag> cleared;       // in this order
    bool resetMelodySlots = false;   // the custom-melody slot table is emptied first
    QList<PageCall> pages;           // then these run, in order
};

namespace Shell {

inline PageCall pageCall(Page page, int number = 0, const QString &text = QString(), bool flag = false)
{
    return PageCall{page, number, text, flag};
}

// The node click: the page calls for a node with this key and tag, first by
// tag, then by key. Empty for keys without a page ("RUB_GRP" and unknown
// keys). "RETE" runs the network refresh after its page only when connected.
QList<PageCall> nodeClickPages(const QString &key, const QString &tag, bool connected);

// The refresh command (toolbar "pAggiorna") for the selected node.
// `hasAddressBook` answers for the current model ("RUB" also forgets the
// address book on such models).
RefreshPlan refreshPlan(const QString &key, const QString &tag, bool hasAddressBook);

// The redisplay from memory for the selected node; no flag is cleared.
QList<PageCall> redisplayPages(const QString &key, const QString &tag);

// A readable form of a page call, for logs and test output.
QString describe(const PageCall &call);

} // namespace Shell
