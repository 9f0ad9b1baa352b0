#pragma once
// The send dialog of "Put Phonebook" driven as a user drives it, each click
// given to the dialog's window. Header only: for the tests that link the
// windows.

#include "main_window_events.h"
#include "user_clicks.h"

#include "phonebook/ui/frm_invia_rub.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QTest>

#include <functional>

namespace TestSupport {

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
