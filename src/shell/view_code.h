#pragma once
// The page on show in the main window's content area.
//
// `CurrentView` holds one ViewCode value; the layout, the list, menu,
// toolbar and tree handlers and several feature pages read it to know what
// the main list holds. Every page procedure sets it first (page protocol);
// the main window's load handler and the connect command set ViewInfo.

#include <QtGlobal>

enum ViewCode : quint8 {
    ViewInfo = 0,               // identity, power supply, merged phonebooks
    ViewSMS = 2,                // an SMS folder, the disk or the phone-side archive
    ViewSMSInfo = 3,            // SMS summary
    ViewRubrica = 4,            // one phonebook memory, the VIP book or a caller group
    ViewListFolder = 5,         // call-list folder
    ViewList = 6,               // one call list
    ViewMidi = 7,               // ring-tone panel
    ViewCalendario = 8,         // reminder list
    ViewDataOra = 9,            // clock panel
    ViewBlocchi = 10,           // call barrings
    ViewTrasfFolder = 11,       // call-divert folder
    ViewTrasferimenti = 12,     // diverts of one reason
    ViewSelRete = 13,           // network selection
    ViewRete = 14,              // network status
    ViewRubricaIndirizzi = 15,  // address book without the detail pane
    ViewDettagliRI = 16,        // address book with the contact detail pane
    ViewOrgInfo = 17,           // organiser summary
    ViewOrg = 18,               // appointments, tasks or notes
    ViewBrunvexor = 20,         // the FlexMemory window is open over the main window
};

// The page on show (a ViewCode value).
inline quint8 CurrentView = ViewInfo;

// Tests: back to the state of a freshly loaded main window.
inline void resetCurrentViewForTests() { CurrentView = ViewInfo; }
