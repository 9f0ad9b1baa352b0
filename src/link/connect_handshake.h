#pragma once
// The steps of the connect handshake that need no window: what the connect
// command clears, how the phone is woken and set to the result format the
// program reads, and what an unsupported phone leaves behind. The main
// window runs them in order from its connect command and its two one-shot
// timers (frmMain::Connetti, TimerEcho_Timer, TimerGetT_Timer in
// link/ui/frm_main_link.cpp).

#include "core/loaded_flags.h"

#include <QList>
#include <QString>

namespace ConnectHandshake {

// Seconds the connect command gives the phone for its first answer.
constexpr int FirstAnswerSeconds = 10;
// The one-shot steps after opening: the echo step as soon as the connect
// command is over (the first command goes out as the window shows), the
// handshake one step interval (a second) after it: the silence the phone
// must hear before "+++". Tests shorten the interval.
inline constexpr int EchoDelayMs = 0;
int StepIntervalMs();
void setStepIntervalMsForTests(int ms);
// The status timer's counters after a successful connect, so that it polls
// battery and signal soon.
constexpr int BatteryPollTicksAfterConnect = 165;
constexpr int SignalPollTicksAfterConnect = 110;

// Deletes the working copies "tmp.rub" and "tmp.ri" of the program folder.
void DeleteWorkingCopies();

// The already-read flags a connection clears, in order. The phonebooks and
// the address book keep theirs when `autoLoadRub` is on: the copies loaded
// from disk at start stay marked as loaded.
QList<LoadedFlag> ClearedFlags(bool autoLoadRub);
// Clears PhoneInfo.Identified and every flag of ClearedFlags for the
// current AppSettings.AutoLoadRub.
void ClearReadFlags();

// Wakes the phone: "+++" (no wait), then "AT" four times (2, 1, 1 and
// 2 seconds); once "+++" or the first probe goes unanswered, Esc brings
// back a phone still at a data prompt. The engine drops the late answers of the probes
// (and the Esc's) before each next command. Awake when the last "AT" was
// answered OK; answered when any line of the wake-up was (the cable reaches
// the phone, whatever follows). Each probe shows in the wait window
// (text 896: the link, the attempt and their number); Cancel there ends the
// probes at once, not awake.
constexpr int WakeAttempts = 4;
constexpr int ProgressText = 896;
struct WakeUpResult {
    bool awake = false;
    bool answered = false;
};
WakeUpResult WakePhone();
// The link as the progress names it: "COM3", or "IrDA".
QString LinkName();
// The phone put in the GSM character set ("AT+CSCS=\"GSM\"", 6 s), the
// first command once the line is in step: whatever set another program,
// or a session cut during a read under "UCS2", left it in, what it is in
// is known from here on (link/line_charset.h). A phone that refuses it is
// asked which set it is in, keeps it for the connection, and the user is
// told so.
void LearnCharacterSet();
// The result format the program reads: "ATQ0V1", "AT+CMEC=2" (replies not
// tested: a phone that refuses them is used as it is).
void SetResultFormat();
// Numeric error codes off and the echo off: "AT+CMEE=0", then "ATE0" three
// times (replies not tested).
void PrepareConnection();

// The model the program goes on with after a phone that it does not serve:
// the one in use before the identification (0 when that was none), so the
// user's settings and custom group names stay those of their phone.
quint8 ModelAfterUnsupportedPhone();
// What a failed connect tells: text 100 (unplug and replug the cable) only
// when the phone never answered the wake-up; a phone that answered it and
// then stopped, or refused the line check on every way, is told so
// (texts 1340 and 1341), with the reason after it.
QString FailureText(bool answered, bool checkRefused, bool silentWhileIdentified);
// "Phone not supported (<manufacturer> <model>)".
QString NotSupportedText(const QString &manufacturer, const QString &model);
// The first node of the tree after identification: manufacturer and model
// joined by a blank; text 32 "Phone" when both are empty.
QString PhoneNodeText(const QString &manufacturer, const QString &model);

} // namespace ConnectHandshake
