#pragma once
// The simulated phone: one phone of a chosen model, byte for byte as a
// program sees it on the serial line.
//
// Bytes from the client go in through feed() (through receiveFromLine(),
// paced to the chosen baud rate, from the endpoints); everything the phone
// says comes out of the output() signal, paced to the chosen baud rate and
// after the chosen reply delay. An endpoint (PtyEndpoint, TcpEndpoint) connects
// the two to a pseudo-terminal or a TCP client; a test may also drive a
// Phone directly. Everything is event driven in the caller's thread.
//
// What it speaks:
//   - command lines "AT..." ended by CR, several commands per line
//     ("ATE0+CSQ", "AT+CMEE=1;+CGMI"); text before the "AT" is ignored;
//   - echo (ATE0/ATE1, on after start and ATZ), ATQ0/ATQ1, ATV0/ATV1;
//   - result framing: "\r\n<line>\r\n...\r\n\r\nOK\r\n", "\r\nOK\r\n",
//     "\r\nERROR\r\n", "\r\n+CME ERROR: n\r\n" (AT+CMEE=1; plain ERROR
//     under AT+CMEE=0), "\r\n+CMS ERROR: n\r\n", the prompt "\r\n> ",
//     after which everything up to Ctrl-Z is taken as data (Esc cancels,
//     answered OK), command lines included: the phone is in data mode
//     from the moment it takes the command line, however late its prompt
//     goes out, and stays so when the line is cut;
//   - the commands of its CommandTable (command_sets.h) and the canned
//     replies of its ModelProfile; anything else is "ERROR";
//   - OBEX after "AT^SQWE=3" or "AT^SBFB=1" on the models that have it is
//     spoken by the OBEX front end (obex_front_end.h), which takes the line
//     over while the phone keeps silent.
// Timing: by default as a real phone on a 115200 bit/s line: about 40 ms
// from the command's CR to its reply; each line of the reply goes out as
// it is produced, one after the other at the line's pace (10 bits a byte:
// a long line in the slices the line carries in 5 ms), so a client reads
// an answer in the pieces a real phone's answer comes in; the final
// result's closing CR LF goes out on its own a few milliseconds after the
// rest ("\r\nOK" then "\r\n"). The split acts on every reply the phone
// sends, scripted and data replies included, and can hold back the whole
// final result line instead of its CR LF. A test that does not test timing
// sets setFastTiming() (the link fixture does): every reply at once, in
// one piece. Where meaning is at stake instead, the output can be cut at
// random byte boundaries, with small random gaps between the pieces
// (setRandomCuts, seeded): what an answer means must never depend on how
// its bytes are cut into reads. Started with MARENTIX_PHONE_CUTS set to a
// seed, every phone whose output would go in one piece cuts it so, from
// that seed (printed once with qInfo), so a whole test runs under random
// cuts unchanged.
// Faults for tests: silence (at once or after N commands: nothing at all
// goes out, not even what was already on its way), garbage and
// unsolicited text at any time, garbage before every reply, an indication
// inside or right after the next reply, output split into small chunks,
// a cut line (at once or after N commands), and the handset switched off
// and on with the line open (at once, or as the command after N arrives).

#include "phonesim/command_table.h"
#include "phonesim/model_profile.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QRandomGenerator>
#include <QTimer>

#include <functional>
#include <optional>

namespace PhoneSim {

class Phone : public QObject
{
    Q_OBJECT
public:
    explicit Phone(const ModelProfile &profile = ModelProfile::builtIn(QStringLiteral("s45")), QObject *parent = nullptr);

    CommandTable &commands() { return table; }
    ModelProfile &profile() { return model; }

    // --- settings ---------------------------------------------------------
    bool echo() const { return echoOn; }
    void setEcho(bool on) { echoOn = on; }
    bool quiet() const { return quietOn; }
    void setQuiet(bool on) { quietOn = on; }
    bool verbose() const { return verboseOn; }
    void setVerbose(bool on) { verboseOn = on; }
    int cmee() const { return cmeeMode; }
    void setCmee(int mode) { cmeeMode = mode; }
    // Both directions paced as a serial line of this speed (10 bits a
    // byte): what the phone says goes out line by line as it is produced,
    // what the client writes arrives at that pace. 0: no pacing, each piece
    // of output at once and whole (unless cut, below), input at once.
    void setBaudRate(int baud) { baudRate = baud; }
    int baud() const { return baudRate; }
    // Milliseconds between a command line's CR and the start of its reply.
    void setReplyDelay(int ms) { replyDelayMs = ms; }
    int replyDelay() const { return replyDelayMs; }
    // What of a reply's final result goes out `gapMs` after the rest: its
    // closing CR LF, as real phones send it, or the whole final result line
    // ("\r\nOK\r\n", "\r\n+CMS ERROR: 500\r\n", the prompt "\r\n> "),
    // so a test can hold a reply's end back. It acts on every reply, the
    // scripted ones too; a negative gap sends the reply in one piece.
    enum class FinalSplit { ClosingCrLf, WholeResult };
    void setFinalSplit(int gapMs, FinalSplit what = FinalSplit::ClosingCrLf)
    {
        finalSplitMs = gapMs;
        finalSplitWhat = what;
    }
    int finalSplit() const { return finalSplitMs; }
    FinalSplit finalSplitKind() const { return finalSplitWhat; }
    // No reply delay, no split and no pacing: for tests that do not test
    // timing.
    void setFastTiming() { replyDelayMs = 0; finalSplitMs = -1; baudRate = 0; }
    // The real phone's timing (the default).
    static constexpr int RealReplyDelayMs = 40;
    static constexpr int RealFinalSplitMs = 5;
    static constexpr int RealBaudRate = 115200;
    // Every piece of output cut at random byte boundaries (a piece of a
    // few bytes, of about a line, or the rest whole), the client free to
    // read between any two, a gap of a millisecond or two after some of
    // them, drawn from `seed`: for tests of
    // meaning, where no cut may change what an answer says. The bit rate,
    // when set, still paces the pieces; explicit chunking (setChunking)
    // comes first. std::nullopt turns it off.
    void setRandomCuts(std::optional<quint32> seed);
    std::optional<quint32> randomCuts() const { return cutSeed; }
    // The seed of MARENTIX_PHONE_CUTS, when it is set to one.
    static std::optional<quint32> cutSeedFromEnvironment();
    // The factory state: echo on, Q0, V1, CMEE 0, and the profile's
    // settings: character set, registration reports, operator format,
    // error reports (ATZ and AT&F).
    void resetToDefaults();
    // Free-form state that command handlers keep between commands.
    QByteArray var(const QByteArray &key, const QByteArray &fallback = {}) const { return vars.value(key, fallback); }
    void setVar(const QByteArray &key, const QByteArray &value) { vars.insert(key, value); }

    // --- scripted replies ---------------------------------------------------
    struct Timed { QByteArray bytes; int delayMs = 0; };
    enum class Match { Exact, Prefix };
    // The next `times` command lines (or data after a prompt) equal to (or
    // starting with) `line`, compared without regard to case, get these
    // bytes instead of the normal reply, each part `delayMs` after the previous one (the first after
    // the reply delay). times < 0: every time.
    void script(const QByteArray &line, const QList<Timed> &parts, int times = 1, Match match = Match::Exact);
    void script(const QByteArray &line, const QByteArray &bytes, int times = 1, Match match = Match::Exact);
    void clearScripts() { scripts.clear(); }

    // --- faults -------------------------------------------------------------
    // A silent phone reads everything and says nothing at all: no echo, no
    // answer, no indication, no OBEX packet; what was on its way when it
    // fell silent never goes out.
    void setSilent(bool on);
    bool isSilent() const { return silent; }
    // Silent from the command line after the next `n` (n < 0: never).
    void setSilentAfter(int n) { silentAfter = n; }
    // Answers the next command line that starts with `prefix` (with a reply
    // scripted cut short, say), then falls silent: a phone that stopped in
    // the middle of its answer.
    void fallSilentAfterAnswering(const QByteArray &prefix) { silentAfterAnswering = prefix; }
    // The line is cut when the command line after the next `n` arrives
    // (n < 0: never).
    void setCutAfter(int n) { cutAfter = n; }
    // These bytes go out before every reply (line noise), OBEX responses
    // included.
    void setGarbageBeforeReplies(const QByteArray &bytes) { garbage = bytes; }
    QByteArray garbageBeforeReplies() const { return garbage; }
    // The command line takes nothing: while the OBEX front end holds the
    // line (obex_front_end.h). Unlike silence, it says nothing of what the
    // phone sends in OBEX mode.
    void setDeaf(bool on) { deaf = on; }
    bool isDeaf() const { return deaf; }
    // Every output item is cut into chunks of `bytes` with `gapMs` between
    // them; bytes <= 0 turns it off.
    void setChunking(int bytes, int gapMs) { chunkBytes = bytes; chunkGapMs = gapMs; }
    // Bytes that arrive on their own (garbage, an indication), `delayMs`
    // after the output queued so far. `burst`: the bytes go out in one piece
    // (they take the line for as long as the baud rate says, afterwards), as
    // the data cable hands over a framed OBEX response; chunking still cuts
    // them.
    void sendRaw(const QByteArray &bytes, int delayMs = 0, bool burst = false);
    enum class Placement {
        BeforeReply, // before the first line of the reply
        Middle,      // after the reply's first information line (before the final result when it has none)
        AfterFinal   // right after the final result, in the same output chunk
    };
    // Puts `text` (framed by the caller, e.g. "\r\n+CMTI: \"SM\",3\r\n") into
    // the next reply, a scripted one too.
    void injectIntoNextReply(const QByteArray &text, Placement where);
    // A phone busy at its own work (storing into its memory) answers late:
    // from holdAnswers() on, it goes on taking what comes but everything it
    // says from then on waits, in order (and what it said before goes out
    // first), until resumeAnswers(), and goes out `afterMs` after it on the
    // phone's clock. Tests tie a late answer to the program's time-out this
    // way, not to the machine's speed: what the phone says after the resume
    // is not held, until it holds again.
    void holdAnswers() { holding = true; }
    void resumeAnswers(int afterMs);
    bool holdingAnswers() const { return holding; }
    // The data prompt of the next command that gives one is lost on the
    // wire: the phone is at its prompt, and nobody heard it say so.
    void losePrompt() { promptLost = true; }
    // Ends the connection: the endpoint drops the client (TCP) or closes the
    // terminal (pty). Pending output is discarded.
    void cutLine();
    // The handset switched off and on again (its key, a battery swap) with
    // the serial line left open. Off, it takes nothing and says nothing:
    // what was on its way is lost, a data prompt with it (an OBEX session
    // of the front end is not ended: no test needs it yet).
    // On, it is as a real phone after switching on: the factory state
    // (resetToDefaults: echo on, CMEE 0, the profile's character set...),
    // PIN2 not given, and every selection back at its start (the phonebook
    // memory is the SIM again: switchedOn()). What its memories hold stays.
    void switchOff();
    void switchOn();
    bool isOff() const { return off; }
    // Off and on at once, between two command lines: a restart the program
    // never sees.
    void restart();
    // A restart on the phone's own clock: the command line after the next
    // `n` arrives while the phone is switching off (it is lost, unanswered),
    // and the phone is on again `offMs` later. n < 0: never.
    void restartAfter(int n, int offMs);

    // A phone that will not take a selection for now, as a phone still
    // reading its SIM after switching on, or busy at its own menu, refuses
    // it: the next `times` selections (set commands) named `name`
    // ("+CPMS", "+CPBS", "^SPBS") whose first parameter is `memory` (any,
    // when empty) are refused as the model refuses them
    // (selectionRefusalOf), framed under the phone's settings, and select
    // nothing. `times` < 0: every one. With AfterSwitchOn the count starts
    // when the handset is next switched on (restart(), switchOn()).
    enum class RefusalStart { Now, AfterSwitchOn };
    void refuseSelections(const QByteArray &name, int times, const QByteArray &memory = {},
                          RefusalStart start = RefusalStart::Now);
    // The model's refusal of a selection: "+CMS ERROR: 302" (operation not
    // allowed) for AT+CPMS, +CME ERROR 3 for AT+CPBS (a plain ERROR under
    // AT+CMEE=0), a plain ERROR for AT^SPBS.
    static Reply selectionRefusalOf(const QByteArray &name);

    // A phone that does not take the S-parameters as V.250 has them (the
    // program's line probe sets and reads one): setting any of `registers`
    // is refused, with ERROR (Refused) or "+CME ERROR: 3" under AT+CMEE=1
    // or 2 (RefusedCme: ERROR under AT+CMEE=0, as every refusal), or every
    // S-parameter reads back without its leading zeros ("45", where V.250
    // gives "045": TwoDigits), in four digits ("0045": FourDigits), or
    // named as an information line ("+S7: 045": Named). Standard turns it
    // off.
    enum class SParameters { Standard, Refused, RefusedCme, TwoDigits, FourDigits, Named };
    void setSParameters(SParameters how, const QList<int> &registers = {7});
    SParameters sParameters() const { return sParameterWay; }
    bool sParameterRefused(int number) const { return sParametersRefused.contains(number); }

    // --- what happened ------------------------------------------------------
    // Every command line received, in order, without its CR.
    const QList<QByteArray> &receivedLines() const { return received; }
    void clearReceived() { received.clear(); bytesIn.clear(); }
    // Every byte fed to the phone, as it came.
    const QByteArray &receivedBytes() const { return bytesIn; }
    // Data lines received after a prompt, without the Ctrl-Z.
    const QList<QByteArray> &receivedData() const { return dataReceived; }
    bool outputPending() const { return !queue.isEmpty(); }
    // Milliseconds, on the phone's clock, until the last of what it has on
    // its way is due to start going out (0 when nothing is, or it is due).
    qint64 outputDueInMs() const;

    // --- the wire -----------------------------------------------------------
    void feed(const QByteArray &bytes);
    // Bytes as the line brings them from the client (what the endpoints
    // hand over): at a baud rate the phone has a byte only once the line
    // has carried its 10 bits, in slices of what the line carries in 5 ms,
    // as a phone reads a client that writes faster than the line; at 0, at
    // once. The phone then takes them as feed() does.
    void receiveFromLine(const QByteArray &bytes);

    // Answers one command line as the phone would, without echo, pacing or
    // faults (used by the tests of command handlers).
    QByteArray answer(const QByteArray &line);

signals:
    void output(const QByteArray &chunk);
    void lineReceived(const QByteArray &line);
    // The data after a prompt arrived whole (before the phone acts on it).
    void dataTaken(const QByteArray &data);
    void lineCut();
    // The phone is on again after switchOff(): the command sets put their
    // own state back as after switching on.
    void switchedOn();

private:
    struct Item { QByteArray bytes; qint64 dueMs = 0; bool burst = false; bool held = false; };
    struct Script { QByteArray line; QList<Timed> parts; int times = 1; Match match = Match::Exact; };

    void takeLine(const QByteArray &line);
    void takeData(const QByteArray &data, bool cancelled);
    // Answers a command line (or data after a prompt) from the scripts;
    // false when none has it.
    bool answerFromScript(const QByteArray &text);
    Reply runLine(const QByteArray &commands, bool *promptLeft);
    QByteArray frame(const QList<Reply> &replies, const Reply &final) const;
    QByteArray frameFinal(const Reply &final) const;
    QByteArray frameLines(const QList<QByteArray> &lines) const;
    QByteArray applyInjection(const QList<Reply> &replies, const Reply &final);
    QByteArray inject(const QByteArray &framed);
    void enqueue(const QByteArray &bytes, int delayMs, bool burst = false);
    // A reply: garbage first when set (`withGarbage`), then split before
    // its final result as setFinalSplit says.
    void enqueueReply(const QByteArray &bytes, int delayMs, bool withGarbage = true);
    void pump();
    // How many bytes of the item at the head of the queue go out in the
    // next piece, the gap after it, and whether the client may read before
    // the next piece goes.
    qsizetype nextPiece(const Item &head, int *gapMs, bool *yield);
    void takeArrived();
    qint64 now() const { return clock.elapsed(); }

    ModelProfile model;
    CommandTable table;
    QHash<QByteArray, QByteArray> vars;

    bool echoOn = true;
    bool quietOn = false;
    bool verboseOn = true;
    int cmeeMode = 0;
    int baudRate = RealBaudRate;
    int replyDelayMs = RealReplyDelayMs;

    int finalSplitMs = RealFinalSplitMs;
    FinalSplit finalSplitWhat = FinalSplit::ClosingCrLf;
    bool silent = false;
    bool off = false;
    int restartAfterLines = -1;
    int restartOffMs = 0;
    bool deaf = false;
    bool promptLost = false;
    bool holding = false;
    SParameters sParameterWay = SParameters::Standard;
    QList<int> sParametersRefused;
    int silentAfter = -1;
    QByteArray silentAfterAnswering;
    int cutAfter = -1;
    QByteArray garbage;
    int chunkBytes = 0;
    int chunkGapMs = 0;
    std::optional<quint32> cutSeed;
    QRandomGenerator cutRandom;
    QByteArray injection;
    Placement injectionPlace = Placement::AfterFinal;

    struct SelectionRefusal {
        QByteArray name;
        QByteArray memory;
        int times = 0;
        bool armed = true; // else from the next switching on
    };
    // A selection the phone refuses now (refuseSelections): its reply.
    std::optional<Reply> refusalFor(const Call &call);
    QList<SelectionRefusal> refusals;

    QList<Script> scripts;
    QByteArray lineBuffer;
    bool dataMode = false;
    QByteArray dataBuffer;
    DataHandler dataHandler;

    QList<QByteArray> received;
    QByteArray bytesIn;
    QList<QByteArray> dataReceived;

    QList<Item> queue;
    qint64 busyUntilUs = 0; // the line carries what went out until then (the clock's microseconds)
    QElapsedTimer clock;
    QTimer pumpTimer;

    // What the line is still carrying from the client: the bytes not yet
    // arrived, when the line began carrying them, and how many of those
    // have arrived since.
    QByteArray arriving;
    qint64 arrivalStartNs = 0;
    qint64 arrivedBytes = 0;
    QTimer arrivalTimer;
};

} // namespace PhoneSim
