#pragma once
// Why an operation of many commands stopped before its end, and how the
// user is told. A read that did not finish is never taken for the phone's
// whole content: its caller leaves the store's loaded flag clear, and the
// user reads here that what is shown is only a part, and why:
//   - Cancel, pressed in the wait window (the command in flight ended at
//     once, and the operation stopped at its next step);
//   - the link, closed under the program (a cable pulled, the bridge gone);
//   - the phone, silent past a command's time-out;
//   - the phone, answering but refusing the line check the engine makes
//     while answers are owed (link/at_engine.h): the command was not sent;
//   - the phone, refusing the switch to the character set the command is
//     written in (link/line_charset.h): the command was not sent.

#include <QString>

namespace OperationStop {

enum class Why {
    None,
    Cancelled,
    LinkLost,
    NoAnswer,
    // The command was not sent: the phone refuses the line check.
    NotSentLineCheck,
    // A command went out and its answer was lost, and the phone could not be
    // asked again, as it refuses the line check (for a change: LostAnswers).
    UnaskedLineCheck,
    // The command was not sent: the phone refused the character set it is
    // written in.
    NotSentCharset
};

// Text 958: not everything could be read (a read of a few questions that
// stopped: locks, diverts, operators, melodies, pictures); text 959: the
// search for networks failed.
constexpr int NotAllReadText = 958;
constexpr int SearchFailedText = 959;

// How the last command ended, in these terms: None when the phone
// answered it (OK, or a refusal that the operation judges itself). A
// command that ended unanswered with the line check refused was not sent
// (NotSentLineCheck), or went out and met silence, and the probe after it
// was refused (UnaskedLineCheck: a read; no probe follows a write, a delete
// or a send that went out).
Why OfLastCommand();
// True when the last command ended in one of the stops above.
inline bool Stopped() { return OfLastCommand() != Why::None; }
// The last command met silence, the link went, or the phone refuses the
// line check: a chain of questions asks the phone nothing more (each would
// only wait out its time-out, or not be sent).
inline bool PhoneStopped()
{
    const Why why = OfLastCommand();
    return why == Why::NoAnswer || why == Why::LinkLost || why == Why::NotSentLineCheck || why == Why::UnaskedLineCheck
        || why == Why::NotSentCharset;
}
// The sentence that says why (texts 893 "You cancelled it.", 894 "The link
// to the phone was lost.", 895 "The phone stopped answering.", 1200 "The
// phone answers, but refuses the line check...: nothing was sent...", 1600
// "...refuses the line check...: it could not be asked what it holds...",
// 1842 "The phone refused to switch to the character set...: nothing was
// sent...");
// empty for None.
QString Reason(Why why);
// `text`, and after an empty line the reason, when there is one.
QString WithReason(const QString &text, Why why);
// A warning box that says the user cancelled it (text 893): an operation
// that Cancel stopped before its end, and nothing the phone did wrong.
void TellCancelled();
// A warning box: text `textKey` (which says what was read only in part)
// and the reason.
void TellIncompleteRead(int textKey, Why why);
// The same with the text itself (one that names what it says).
void TellIncompleteRead(const QString &text, Why why);
// A caller that reads what it lacks and, should the read stop short, puts
// back what the read changed (a save) tells the user itself: while a
// QuietReads lives, TellIncompleteRead shows nothing (its text would say
// that what arrived is shown) and keeps the reason. At its end, text 990
// ("…nothing that was shown was changed…") and the reason are told when a
// read stopped short meanwhile; a caller whose read the user never asked
// for (the automatic copy, which is simply not written then) tells nothing.
class QuietReads
{
public:
    enum class AtEnd { TellNothingChanged, TellNothing };
    explicit QuietReads(AtEnd atEnd = AtEnd::TellNothingChanged);
    ~QuietReads();
    QuietReads(const QuietReads &) = delete;
    QuietReads &operator=(const QuietReads &) = delete;
    // A read stopped short while this lived (told at its end).
    bool stopped() const { return stopped_; }

private:
    friend void TellIncompleteRead(const QString &text, Why why);
    QuietReads *outer_;
    AtEnd atEnd_;
    bool stopped_ = false;
    Why why_ = Why::None;
};

// After a command of an operation: when it ended in one of the stops
// above, the wait window goes, the user reads text `textKey` and the
// reason, and true (the operation asks nothing more).
bool StoppedAndTold(int textKey = NotAllReadText);

} // namespace OperationStop
