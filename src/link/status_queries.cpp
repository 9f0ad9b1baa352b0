/*
 * Asks the phone for its battery, network, signal and menu language, and stores the answers in
 * PhoneInfo or hands them back. Each command goes out through one helper, and its reply is cut up
 * by a parser that sends nothing and leaves PhoneInfo alone, so replies can be read without a
 * link. Several parsers count character positions from 1 and therefore depend on the exact layout
 * of the reply. The network reading also depends on the order of its commands, since two of them
 * set the form in which a later query is answered.
 */
#include "link/status_queries.h"

#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/operation_stops.h"
#include "link/phone_identity.h"
#include "link/wait_window.h"
#include "platform/vb.h"

#include <QRegularExpression>

namespace {

QString statusReply(const QString &command)
{
    return Modulo1::SendAT(command, Modulo1::CommandTimeout, true);
}

const QString NoValue = QStringLiteral("---");

// The value after a "+XYZ:" prefix, blanks at either end removed; none when
// the reply does not begin with the prefix.
std::optional<QString> valueAfter(const QString &reply, QLatin1String prefix)
{
    const QString trimmed = vb::Trim(reply);
    if (!trimmed.startsWith(prefix))
        return std::nullopt;
    return vb::Trim(QStringView(trimmed).mid(prefix.size()));
}

} // namespace

namespace StatusReplies {

// The value must be one digit, a comma and digits only, which makes the fixed positions below
// valid: "+CBC: 0,80" gives source 0 and "80%". The source can be any digit up to 9, so a caller
// must check it before using it as an index.
std::optional<BatteryReading> ParseCbc(const QString &reply)
{
    const std::optional<QString> value = valueAfter(reply, QLatin1String("+CBC:"));
    static const QRegularExpression form(QStringLiteral("^[0-9],[0-9]+$"));
    if (!value || !form.match(*value).hasMatch())
        return std::nullopt;
    BatteryReading reading;
    reading.source = quint8(value->at(0).digitValue());
    reading.levelText = vb::Mid(*value, 3) + u'%';
    // A level sent as "1010" is shown as 100%.
    if (reading.levelText == QLatin1String("1010%"))
        reading.levelText = QStringLiteral("100%");
    return reading;
}

bool IsRegistered(quint8 state)
{
    return state == 1 || state == 3 || state == 5;
}

// Without a registered state, area and cell are both "---", and the rest of the reply is not
// looked at. An error result counts as state 0.
Registration ParseCreg(const QString &reply)
{
    Registration reg;
    if (reply == AtResults::Errore)
        return {0, NoValue, NoValue};
    // In "+CREG: 2,1,..." the 10th character is the state, here 1. It counts on a single digit
    // before the comma.
    reg.state = quint8(vb::ValInt(vb::Mid(reply, 10, 1)));
    if (!IsRegistered(reg.state)) {
        reg.area = NoValue;
        reg.cell = NoValue;
        return reg;
    }
    // The quoted form ("+CREG: 2,1,"1A2B","3C4D"") and the older phones'
    // bare one ("+CREG: 2,1,1A2B,3C4D") differ by the quotes alone.
    if (vb::Mid(reply, 12, 1) == QLatin1String("\"")) {
        // With quotes the area fills characters 13 to 16; a quote, a comma and another quote
        // follow, so the cell starts at 20. In the bare form only a comma lies between them, hence
        // 12 and 17 below.
        reg.area = vb::Mid(reply, 13, 4);
        reg.cell = vb::Mid(reply, 20, 4);
    } else {
        reg.area = vb::Mid(reply, 12, 4);
        reg.cell = vb::Mid(reply, 17, 4);
    }
    return reg;
}

// In the reply +COPS: 0,2,"26201" the quote is character 12 and the five digits after it are the
// code. A reply without that quote gives everything from character 12 on, whatever its length.
QString OperatorOf(const QString &reply)
{
    if (vb::Mid(reply, 12, 1) == QLatin1String("\""))
        return vb::Mid(reply, 13, 5);
    return vb::Mid(reply, 12);
}

std::optional<SignalQuality> ParseCsq(const QString &reply)
{
    const std::optional<QString> value = valueAfter(reply, QLatin1String("+CSQ:"));
    if (!value || value->isEmpty())
        return std::nullopt;
    const qsizetype comma = vb::InStr(*value, u",");
    SignalQuality q;
    // "18,99" has its comma at 3, so the strength is "18". Without a comma the whole value is
    // taken as the strength.
    q.rssi = comma == 0 ? *value : vb::Left(*value, comma - 1);
    // Only the last character is kept: "18,99" gives '9', which BitErrorRateText reads as unknown.
    // The value is not empty here, as back() requires.
    q.ber = value->back();
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (!digits.match(q.rssi).hasMatch())
        return std::nullopt;
    return q;
}

QString SignalText(const QString &rssi)
{
    if (rssi == QLatin1String("99"))
        return Txt(342);
    // 0 and 31 are the open ends of the scale and get a bound instead of a figure; the values
    // between them are 2 dBm apart, so 18 gives 2 * 18 - 113 = -77 dBm.
    if (rssi == QLatin1String("0"))
        return QStringLiteral("< -113 dBm");
    if (rssi == QLatin1String("31"))
        return QStringLiteral("> -51 dBm");
    // 27.007 knows 0 to 31 and 99; anything else is no reading.
    const long long level = vb::ValInt(rssi);
    if (level < 0 || level > 31)
        return Txt(342);
    return QString::number(2 * level - 113) + QStringLiteral(" dBm");
}

QString BitErrorRateText(QChar ber)
{
    return ber == u'9' ? Txt(342) : QString(ber);
}

qint16 LanguageOf(const QString &reply)
{
    // Skips the six characters of "^SLNG:" without checking them, then the blanks: "^SLNG: 2"
    // leaves "2".
    const QString rest = vb::LTrim(vb::Mid(reply, 7));
    qsizetype n = 0;
    // isDigit() also accepts digits of other scripts, so the second test keeps to ASCII. Reading
    // stops at the first other character, which drops any text after the code.
    while (n < rest.size() && rest.at(n).isDigit() && rest.at(n).unicode() < 128)
        ++n;
    return qint16(qBound(-32768LL, vb::ValInt(rest.left(n)), 32767LL));
}

// Looks at the 3rd and 4th characters alone, where "OK" stands when a CR LF comes before it.
bool IsBareOk(const QString &reply)
{
    return vb::Mid(reply, 3, 2) == QLatin1String("OK");
}

} // namespace StatusReplies

namespace Modulo1 {

void ReadBattery()
{
    ShowWait(DefaultWaitMessage, false);
    // A reply that ParseCbc turns down leaves the source and level texts as they were.
    if (const auto reading = StatusReplies::ParseCbc(statusReply(QStringLiteral("AT+CBC")))) {
        // A code outside 0 to 3 names no power source: those fields stay.
        if (reading->source < PowerSourceNames.size()) {
            PhoneInfo.PowerSourceText = PowerSourceNames.at(reading->source);
            PhoneInfo.PowerSource = reading->source;
        }
        PhoneInfo.BatteryLevelText = reading->levelText;
    }
    PhoneInfo.BatteryRead = true;
    HideWait();
}

// With `silent` the wait window is left alone, because the caller has its own: IdentifyPhone calls
// this between its ShowWait and HideWait.
void ReadNetworkStatus(bool silent)
{
    if (!silent)
        ShowWait(DefaultWaitMessage, false);

    // Once a question met silence or the link went, nothing more is asked:
    // each would only wait out its time-out on a phone that says nothing.
    bool stopped = false;
    const auto ask = [&stopped](const QString &command) {
        if (stopped)
            return AtResults::Errore;
        const QString reply = statusReply(command);
        stopped = OperationStop::PhoneStopped();
        return reply;
    };
    // Mode 2 makes the phone add area and cell to its answer to AT+CREG?, which ParseCreg reads.
    ask(QStringLiteral("AT+CREG=2"));
    QString registration = ask(QStringLiteral("AT+CREG?"));
    // One repeat when the answer does not begin with "+"; the second answer is used as it comes.
    // After a stop the repeat sends nothing.
    if (vb::Left(registration, 1) != QLatin1String("+"))
        registration = ask(QStringLiteral("AT+CREG?"));
    // Selects the numeric operator format without changing the network, so that AT+COPS? answers
    // with the digits OperatorOf expects.
    ask(QStringLiteral("AT+COPS=3,2"));
    const QString network = ask(QStringLiteral("AT+COPS?"));
    const QString quality = ask(QStringLiteral("AT+CSQ"));
    const AtOutcome last = Modulo1::LastAtReply().outcome;
    // Cancel alone is not enough: if it was pressed but the last command still ended in another
    // way, the replies are stored below.
    if (WaitWindow::CancelPressed() && (last == AtOutcome::Cancelled || last == AtOutcome::Refused)) {
        // Cancelled: nothing was read, and the fields stay as they were.
        if (!silent)
            HideWait();
        return;
    }

    const StatusReplies::Registration reg = StatusReplies::ParseCreg(registration);
    PhoneInfo.RegState = reg.state;
    // The state is whatever digit the phone sent, so it is checked against the table before at()
    // is used.
    if (reg.state < RegStateNames.size())
        PhoneInfo.RegStateText = RegStateNames.at(reg.state);
    if (StatusReplies::IsRegistered(reg.state)) {
        PhoneInfo.OperatorCode = StatusReplies::OperatorOf(network);
        PhoneInfo.AreaCode = reg.area;
        PhoneInfo.CellId = reg.cell;
    } else {
        PhoneInfo.OperatorCode = NoValue;
        PhoneInfo.AreaCode = NoValue;
        PhoneInfo.CellId = NoValue;
    }
    // The hook may be unset. It runs after OperatorCode is settled, since it is told whether that
    // code is the credit operator's.
    if (StatusQueries::ShowCreditMenu)
        StatusQueries::ShowCreditMenu(PhoneInfo.OperatorCode == StatusQueries::CreditOperator);

    if (const auto q = StatusReplies::ParseCsq(quality)) {
        PhoneInfo.Signal = StatusReplies::SignalText(q->rssi);
        PhoneInfo.BitErrorRate = StatusReplies::BitErrorRateText(q->ber);
    } else {
        PhoneInfo.BitErrorRate = Txt(342);
    }

    PhoneInfo.NetworkRead = true;
    if (!silent)
        HideWait();
}

QString ReadSignal()
{
    // E0 turns the phone's command echo off in the same command line as the query. PhoneInfo is
    // not touched; the caller gets the text.
    const auto q = StatusReplies::ParseCsq(statusReply(QStringLiteral("ATE0+CSQ")));
    return q ? StatusReplies::SignalText(q->rssi) : Txt(342);
}

qint16 GetPhoneLanguage()
{
    return StatusReplies::LanguageOf(statusReply(QStringLiteral("AT^SLNG?")));
}

bool SetPhoneLanguage(qint16 code, bool temporary)
{
    if (!StatusReplies::IsBareOk(statusReply(QStringLiteral("AT^SLNG=") + vb::Str(code))))
        return false;
    // A temporary change leaves PhoneInfo.MenuLanguage at the lasting language's code. A change
    // the phone did not confirm has already returned above.
    if (!temporary)
        PhoneInfo.MenuLanguage = code;
    return true;
}

} // namespace Modulo1
