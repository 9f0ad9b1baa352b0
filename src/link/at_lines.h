#pragma once
// Received text becomes lines in one place.
//
// The receive path feeds every text chunk to the link's AtLineSplitter. It
// hands back the text that belongs to the reply of the command in flight
// (to be appended to RxBuffer, framing kept byte for byte), the complete
// reply lines in it (for the engine's final-result test), and the
// unsolicited lines (new SMS, ring, caller id, registration reports), which
// never reach RxBuffer: an indication arriving inside or right after a
// reply neither alters that reply nor delays its end. Every CR or LF ends a
// line, so a stray quote in a name cannot swallow the final OK; chunk
// boundaries do not matter, an unfinished line waits for the next chunk,
// and a line that has begun arriving is read whole, to its end, whatever
// the program writes meanwhile.
//
// An unsolicited line goes out together with its framing (the CR LF before
// it and after it), and with the lines that belong to it (the PDU line of
// "+CMT:"); which lines are unsolicited is the table of
// link/unsolicited_routes.h. The echo of the command just sent is dropped
// as well, whole: for data ended by Ctrl-Z the phone echoes the data
// without the Ctrl-Z. A line the command in flight expects ("+CREG:" after
// "AT+CREG?") is reply text even when it could be an indication at another
// time.

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace AtLines {

// The character that ends data sent after the phone's "> " prompt.
inline constexpr QChar CtrlZ = QChar(26);

// True for a whole line that the phone sends on its own.
bool isUnsolicited(QStringView line, QStringView expectedPrefix = {});
// True when an unfinished line could still become an unsolicited one.
bool mayBecomeUnsolicited(QStringView start, QStringView expectedPrefix = {});

} // namespace AtLines

class AtLineSplitter
{
public:
    struct Line
    {
        QString text; // without CR and LF
        qsizetype end = 0; // position in Output::reply just after the line's CR LF
        bool crOnly = false; // ended by a CR with no LF behind it (so far): a numeric result's ending
    };
    struct Output
    {
        QString reply;            // text for RxBuffer
        QList<Line> lines;        // complete reply lines within `reply`
        QStringList unsolicited;  // complete unsolicited lines, in order
    };

    // A command was written: `echo` is its text as written (without CR),
    // `expectedPrefix` the prefix of the lines that answer it. A line begun
    // before it is still the earlier answer's.
    void startReply(const QString &echo, const QString &expectedPrefix);
    // The wait is over: nothing is expected any more.
    void endReply();
    Output feed(QStringView text);
    // Text held back until its line is complete.
    QString held() const { return pending; }
    // The start of a line that has begun and gone into a reply already, its
    // end still to come (empty when there is none; the data prompt, which
    // has no end, is none).
    QString begun() const;
    // A line has begun arriving, and its end is still to come.
    bool inLine() const;
    void reset();

private:
    enum class LineFeed { None, Keep, Drop };
    qsizetype terminatorLength(qsizetype at);

    QString pending;
    LineFeed lineFeed = LineFeed::None;   // a CR ended the input: a following LF belongs to it
    bool lineStarted = false;             // the start of the current line went out already
    QString startedText;
    bool promptSpaceDue = false;          // the prompt came as ">": its space may still come
    QString echo;
    bool echoPossible = false;
    QString expected;
    int followingDue = 0;                 // lines still to join to the indication in `indication`
    QString indication;
};
