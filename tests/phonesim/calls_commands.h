#pragma once
// Voice calls, the call lists and the credit query of the simulated phone.
//
// "ATD<number>;" places a voice call. The phone answers OK at once (as the
// family does by default; with okAtOnce off, the OK comes when the called
// party answers and the call's end is the final result instead) and the
// call then goes through the states "AT+CLCC" lists (2 dialling,
// 3 alerting, 0 active) until it ends:
//   - answered: active after answerAfterMs, ended by the other side after
//     callLastsMs (a negative value: only by ATH) with "NO CARRIER";
//   - busy: "BUSY" after busyAfterMs;
//   - no answer: alerting until ringForMs, then "NO CARRIER";
//   - no dial tone: "NO DIALTONE" at once, as the final result.
// "ATH" ("ATH0") and "AT+CHUP" end the call from our side, with OK. While a
// call is up a second ATD is refused. A dial string with characters a phone
// cannot dial is refused with ERROR; a data call (no ";") finds no carrier.
//
// Supplementary-service strings ("*...#"): the credit code of the model file
// ([identity] creditcode, default "*123#") is answered after ussdAfterMs
// with "+CUSD: 0,"<credittext>",15" and OK; any other such string with OK.
//
// Call lists: the phone keeps the received ("RC"), missed ("MC") and
// dialled ("LD") calls, each with the time of the call, newest first, at
// most ten; a number called again moves to the top. The lists start from
// the model file's "pb.rc.N", "pb.mc.N", "pb.ld.N" entries (an hour apart,
// the first one hour ago) and are what "AT+CPBR" reads after
// "AT+CPBS=RC|MC|LD". Every voice call dialled is added to "LD";
// "AT^SDLD" empties it.

#include "phonesim/command_sets.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace PhoneSim {

class Phone;

enum class CallOutcome { Answer, Busy, NoAnswer, NoDialtone };

struct SimCallLogEntry
{
    QByteArray number;
    int type = 129;
    QString name;
    QDateTime time;
};

class SimCalls : public QObject
{
    Q_OBJECT
public:
    explicit SimCalls(Phone &phone);

    // How a call to `number` ends: `outcomes` by number, else `outcome`.
    QHash<QByteArray, CallOutcome> outcomes;
    CallOutcome outcome = CallOutcome::Answer;
    bool okAtOnce = true;
    int alertAfterMs = 300;
    int answerAfterMs = 2000;
    int callLastsMs = 10000;
    int busyAfterMs = 1500;
    int ringForMs = 20000;
    int ussdAfterMs = 800;

    // The call in progress, as +CLCC lists it: state 2 dialling,
    // 3 alerting, 0 active.
    struct VoiceCall { QByteArray number; int type = 129; int state = 2; };
    std::optional<VoiceCall> call;

    // Call lists by storage code ("RC", "MC", "LD"), newest first.
    QList<SimCallLogEntry> log(const QByteArray &code);
    // Adds a call to a list now (or at `time`), as the phone does.
    void addToLog(const QByteArray &code, const QByteArray &number, const QDateTime &time = QDateTime::currentDateTime());
    void clearLog(const QByteArray &code);

    // The handlers (calls_commands.cpp).
    Reply dial(const VoiceCall &placed);
    Reply hangUp();
    Reply listCalls() const;

private:
    void startLog();
    void writeLog(const QByteArray &code);
    void endCall(const QByteArray &result);
    // Runs `step` after `ms` unless the call ended meanwhile.
    void later(int ms, std::function<void()> step);
    void sendResult(const QByteArray &word);

    Phone &phone;
    bool logStarted = false;
    QHash<QByteArray, QList<SimCallLogEntry>> logs;
    int generation = 0;
};

// The call state of `phone`, made on first use.
SimCalls &callsOf(Phone &phone);

} // namespace PhoneSim
