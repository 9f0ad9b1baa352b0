#pragma once
// The phone's state: battery, network registration, operator, cell, signal
// and menu language, read into PhoneInfo (link/phone_identity.h) for the
// power and network pages and the status timer.
//
// Each procedure sends its commands through Modulo1::SendAT (6 seconds, CR
// appended) and reads the replies with the pure functions of namespace
// StatusReplies, which the status timer and the pages may call on replies of
// their own. A reply that cannot be read leaves its fields as they were.

#include <QChar>
#include <QString>

#include <functional>
#include <optional>

namespace Modulo1 {

// "AT+CBC": PhoneInfo.PowerSource, PowerSourceText and BatteryLevelText,
// then BatteryRead (also when the reply could not be read). Shows the wait
// window with its default message.
void ReadBattery();
// "AT+CREG=2", "AT+CREG?" (once more when the reply does not begin with
// "+"), "AT+COPS=3,2", "AT+COPS?", "AT+CSQ": the registration state, the
// operator, area and cell (only for states 1, 3 and 5, else "---"), the
// signal and the bit error rate, then NetworkRead. Shows the credit-query
// menu exactly when the operator is "22288". Shows the wait window unless
// `silent`.
void ReadNetworkStatus(bool silent);
// "ATE0+CSQ": the signal text of the status bar (see StatusReplies::SignalText);
// text 342 "Unknown" when the reply cannot be read (an error is no reading).
QString ReadSignal();
// "AT^SLNG?": the menu language code.
qint16 GetPhoneLanguage();
// "AT^SLNG= <code>" (one blank after the "=", as the phone has always been
// sent it): true when the phone answered OK; then, unless `temporary`,
// PhoneInfo.MenuLanguage = code.
bool SetPhoneLanguage(qint16 code, bool temporary);

} // namespace Modulo1

namespace StatusQueries {

// Shows or hides the credit-query menu item and its separator; the main
// window installs it. Until then the network read shows nothing.
inline std::function<void(bool visible)> ShowCreditMenu;

// The operator whose subscribers can ask their prepaid credit from the menu.
inline const QString CreditOperator = QStringLiteral("22288");

} // namespace StatusQueries

namespace StatusReplies {

// "+CBC: 1,80": the connection code (first character after the prefix) and
// the level text ("80%"; "1010%" reads "100%"). None for anything that is
// not "+CBC: <digit>,<digits>" (an error reply, an empty one).
struct BatteryReading {
    quint8 source = 0;
    QString levelText;
};
std::optional<BatteryReading> ParseCbc(const QString &reply);

// "+CREG: 2,1,"1A2B","3C4D"" (or unquoted, "+CREG: 2,1,1A2B,3C4D"): the
// state is the 10th character; area and cell are read only for the states
// 1, 3 and 5, else "---". "ERRORE" reads as state 0.
struct Registration {
    quint8 state = 0;
    QString area;
    QString cell;
};
Registration ParseCreg(const QString &reply);
// True for the states in which the phone is on a network (1, 3 and 5).
bool IsRegistered(quint8 state);

// The operator code of "+COPS: 0,2,"22201"" (5 characters from the 13th)
// or of the unquoted "+COPS: 0,2,22201" (from the 12th to the end).
QString OperatorOf(const QString &reply);

// "+CSQ: 15,99": the rssi text (before the first comma) and the bit error
// rate digit (the last character). None when the reply is no "+CSQ: " reply.
struct SignalQuality {
    QString rssi;
    QChar ber;
};
std::optional<SignalQuality> ParseCsq(const QString &reply);
// The signal text of an rssi: "99" text 342 "Unknown", "0" "< -113 dBm",
// "31" "> -51 dBm", any other n from 1 to 30 "2n-113 dBm" (15 gives
// "-83 dBm"); a value outside 0 to 31 is no reading: text 342.
QString SignalText(const QString &rssi);
// The bit error rate text: text 342 for the digit 9 (the rate 99), the digit
// itself otherwise.
QString BitErrorRateText(QChar ber);

// The menu language of "^SLNG: 1": the number from the 7th character on
// (leading blanks skipped, up to the first character that is no digit; 0
// when there is none).
qint16 LanguageOf(const QString &reply);
// The phone accepted a setting: characters 3 and 4 of the reply are "OK"
// (a bare OK comes back from the engine with its CR LF framing).
bool IsBareOk(const QString &reply);

} // namespace StatusReplies
