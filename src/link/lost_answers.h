#pragma once
// A change asked of the phone (a write or a delete) whose answer was lost:
// the command's wait ran out, the user cancelled it, or the link went down
// once the command had gone out. The phone may have made the change or
// not, so the program reports it neither as failed nor as done on that
// ground: it asks the phone. Each writer reads back what it changed (the
// location, the slot, the message, the store's change log) as soon as the
// link answers (the engine lets the late answer arrive first) and takes
// what the phone holds. The change counts as made only when the phone
// holds what was written, as a phone keeps it (each store compares in one
// place of its own); anything else there, the program's old picture of it
// included, means not made. When the phone cannot be asked (the link is gone,
// the user cancelled, or the read-back goes unanswered too) the outcome is
// unknown: the store the change went to is marked as needing a new read,
// so that nothing is taken from it before the phone is read again, and the
// user is told (text 963, then text 964 when the store was so marked, and
// why the answer was lost, or, when the phone could not be asked as it
// refuses the line check, that: OperationStop::Why::UnaskedLineCheck).
//
// A writer calls Begin() when it starts (a change, or a series of them for
// one caller) and Settle() once each change's commands have returned; its
// caller, told false, shows its own failure text only when no change of
// the call had an unknown outcome (AnyUnknown()), as that is told already.

#include "link/operation_stops.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace LostAnswers {

enum class Outcome {
    Done,    // the phone confirmed the change, or reading it back shows it made
    NotDone, // the phone refused it, nothing went out, or reading back shows it not made
    Unknown  // its answer was lost and the phone could not be asked
};

// What the phone holds once asked: true when it holds the change, false
// when it does not; nullopt when it could not be asked (the read's own
// answer lost, or refused).
using ReadBack = std::function<std::optional<bool>()>;

// Why the answer of the last AT command was lost (OperationStop's terms);
// None when the phone answered it or it never went out (the link was not
// open, or the engine refused it); NotSentLineCheck when it was not sent as
// the phone refuses the line check, NotSentCharset as it refused the
// command's character set (Settle takes both as not made, and its caller
// tells why).
OperationStop::Why OfLastCommand();

// A writer starts: what came of earlier changes is forgotten, a selection
// refused among it (link/selection_refusals.h).
void Begin();

// One change, once its commands returned. `lost` None: the phone answered,
// and `confirmed` is its verdict. Otherwise the phone is asked with
// `readBack` while the link is open and the user did not cancel; when it
// cannot be, `markStale` (when given) marks the store for a new read and
// the user is told that the outcome is unknown.
Outcome Settle(bool confirmed, OperationStop::Why lost, const ReadBack &readBack, const std::function<void()> &markStale);

// A change since Begin() had an unknown outcome (and the user was told).
bool AnyUnknown();
// Why the answer of the first change since Begin() whose answer was lost
// was lost, whatever reading it back showed; None when every change was
// answered. A change not made whose answer was lost is no refusal.
OperationStop::Why LostSinceBegin();

// A change that did not go, as its caller finds it right after: its
// outcome unknown (told already), or not made, and why when the link was
// the cause (Cancel, a lost link, silence).
struct NotDone {
    bool unknown = false;
    OperationStop::Why why = OperationStop::Why::None;
};
NotDone NotDoneNow();
// Tells the user that changes were not made: `text` and the reason, in an
// error box under the program's name.
void TellNotDone(const QString &text, OperationStop::Why why);

// A caller that tells the outcome of many changes in one message of its
// own (a transfer of many entries after the user's Cancel): while one
// lives, an unknown outcome is not told at once; its text (text 963, and
// 964 when a store was marked) waits here. The caller takes it into its
// message (take); what it did not take is told when this ends, as Settle
// would have told it. And a change whose wait the user cancelled is read
// back too (that one read goes out after the Cancel), so that the caller
// names each entry by what the phone shows; only when it cannot be read
// is its outcome unknown, told as a wait the user cancelled (text 64).
class HeldTelling
{
public:
    HeldTelling();
    ~HeldTelling();
    HeldTelling(const HeldTelling &) = delete;
    HeldTelling &operator=(const HeldTelling &) = delete;
    // The first unknown outcome's text, without its reason; empty when
    // none. It is no longer told at the end.
    QString take();
    // Why the first unknown outcome's answer was lost; None when none was.
    OperationStop::Why why() const { return why_; }
    // The caller's one message: `lines`, then what is held here (taken),
    // then why the operation stopped (`stopped`). A wait the user
    // cancelled says so already: the Cancel is not told twice.
    QString message(QStringList lines, OperationStop::Why stopped);
    // That message, in an error box under the program's name (as
    // TellNotDone).
    void tellNotDone(const QStringList &lines, OperationStop::Why stopped);

private:
    friend Outcome Settle(bool, OperationStop::Why, const ReadBack &, const std::function<void()> &);
    HeldTelling *outer_;
    QString text_;
    OperationStop::Why why_ = OperationStop::Why::None;
};

// Text 1380, "Your Cancel came too late: the phone had already deleted
// it.": a deletion read back after the user's Cancel that the phone had
// made; text 1383, the same of several that all went.
constexpr int DeletedDespiteCancelText = 1380;
constexpr int AllDeletedDespiteCancelText = 1383;
// The one of them that applies, in an information box under the program's name.
void TellDeletedDespiteCancel(bool several);
// The same for a change the text `textKey` names (a move made all the same).
void TellDoneDespiteCancel(int textKey);

// A HeldTelling lives: a change whose wait the user cancelled is read
// back, so its caller goes on with one more exchange after the Cancel.
bool ReadBackAfterCancel();

// Tests: nothing settled.
void resetForTests();

} // namespace LostAnswers
