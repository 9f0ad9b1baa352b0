#pragma once
// The send dialog of "Put Phonebook" driven as a user drives it, each click
// given to the dialog's window. Header only: for the tests that link the
// windows.

#include "main_window_events.h"
#include "user_clicks.h"

#include "addressbook/address_book.h"
#include "phonebook/phonebook_store.h"
#include "phonebook/ui/frm_invia_rub.h"
#include "shell/toolbar_table.h"
#include "shell/ui/frm_main.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QTest>

#include <functional>

namespace TestSupport {

// Every phonebook memory taken as read, and the program's address book
// holding one contact the phone lacks (Mario Rossi, +39347030), as a file
// gives it; then the merged phonebook page, where "Put Phonebook" is on.
inline void showAContactToPut(frmMain *w)
{
    for (int m = 0; m < PbMemoryCount; ++m)
        PbLoaded[m] = true;
    AddressBookLoaded = true;
    AddressBookEntry rossi;
    rossi.Pos = 1;
    rossi.Cognome = QStringLiteral("Rossi");
    rossi.Nome = QStringLiteral("Mario");
    rossi.NumCell = QStringLiteral("+39347030");
    AddressBook = {rossi};
    clickNode(w, QStringLiteral("RUB"));
    QTRY_VERIFY(w->toolbarButton(ToolbarKey::pInviaRub)->isEnabled());
}

// "Only new entries" into the address book, then OK; `beforeOk` runs right
// before the click (the phone made slow, a watch armed).
inline void putAddressBookAdding(frmInviaRub *dialog, const std::function<void()> &beforeOk)
{
    QRadioButton *adding = dialog->optX[2];
    clickThroughWindow(adding, Qt::LeftButton, {}, indicatorOf(adding));
    QCheckBox *book = dialog->Check1[4];
    clickThroughWindow(book, Qt::LeftButton, {}, indicatorOf(book));
    QVERIFY(book->isChecked());
    beforeOk();
    clickThroughWindow(dialog->pOk);
}

} // namespace TestSupport
