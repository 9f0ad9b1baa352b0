#pragma once
// The phone's menu language switched for the length of an operation (the
// organiser's stores answer in the language of code 1) and put back on
// every way out: the end, a failure, Cancel. When putting it back fails
// (the phone silent, the link lost), the switch is remembered and made up
// for at the next chance: when the link is idle again, and at the next
// connect to the same phone, whose identification then takes the user's
// language, not the switched one, as the phone's own.

#include <QString>
#include <QtGlobal>

namespace MenuLanguage {

// Switches the menu language to `code` for as long as it lives.
class Switch
{
public:
    explicit Switch(qint16 code);
    ~Switch();
    Switch(const Switch &) = delete;
    Switch &operator=(const Switch &) = delete;

    // The operation stopped where the phone cannot be asked now (cancelled,
    // silent, still in another mode): the switch is left pending, to be put
    // back when the link is quiet again.
    void leavePending() { putBackNow_ = false; }

private:
    bool putBackNow_ = true;
};

// A switch is still to be put back.
bool RestorePending();
// Puts a pending switch back now; true when nothing is pending anymore.
bool RestoreIfPending();
// Identification read `readCode` from the phone with serial number
// `imei`: the language the program takes as the phone's own (the user's
// language when a switch of this phone is pending, which is then put back).
qint16 AfterIdentification(const QString &imei, qint16 readCode);

void resetForTests();

} // namespace MenuLanguage
