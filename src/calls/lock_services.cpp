#include "calls/lock_services.h"

#include "calls/service_classes.h"

#include "core/loaded_flags.h"
#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/at_fields.h"
#include "link/at_results.h"
#include "link/link_state.h"
#include "link/lock_facilities.h"
#include "link/lost_answers.h"
#include "link/operation_stops.h"
#include "link/status_queries.h"
#include "link/wait_window.h"

namespace {

constexpr int QueryTimeoutSeconds = 6;
constexpr int GettingBarrings = 384;
constexpr int FirstLockName = 348;
constexpr int FirstClassName = 357;
// The longest code taken when the phone reported no length.
constexpr int UnreportedCodeLength = 16;

const char *const Facilities[LockRows] = {"CS", "PS", "SC", "FD", "AO", "OI", "OX", "AI", "IR"};

// The LockCodeLengths slot of each row: the phone-to-SIM, SIM PIN and
// barring rows have their own; fixed dialling is guarded by PIN2, whose
// length the phone reports as "P2" (slot 0); the keypad takes no code.
int lengthSlotOf(int row)
{
    if (row == 3)
        return 0;
    return row;
}

// The "+CLCK: <status>[,<class>]" lines of a reply, each as its status
// and class mask (all classes when it names none).
struct LockLine {
    int status = 0;
    int classes = ServiceClasses::AllClasses;
};

QList<LockLine> lockLines(const QString &reply)
{
    QList<LockLine> lines;
    for (const QList<AtFields::Field> &fields : AtFields::linesOf(reply, u"+CLCK:")) {
        const std::optional<int> status = fields.at(0).number();
        if (status)
            lines << LockLine{*status, ServiceClasses::classesOf(fields, 1)};
    }
    return lines;
}

} // namespace

namespace Modulo1 {

const QString NoLockPassword = QStringLiteral("\x01nopassword");

QString LockFacility(int row)
{
    return row >= 0 && row < LockRows ? QString::fromLatin1(Facilities[row]) : QString();
}

QString LockName(int row) { return row >= 0 && row < LockRows ? Txt(FirstLockName + row) : QString(); }

QString ServiceClassName(int classIndex)
{
    return classIndex >= 0 && classIndex < 3 ? Txt(FirstClassName + classIndex) : QString();
}

std::array<quint8, 3> ParseBarringReply(const QString &reply)
{
    std::array<quint8, 3> states{};
    for (const LockLine &line : lockLines(reply)) {
        if (line.status != 1)
            continue;
        const std::array<bool, 3> named = ServiceClasses::indicesOf(line.classes);
        for (size_t i = 0; i < named.size(); ++i)
            if (named[i])
                states[i] = 1;
    }
    return states;
}

quint8 ParseLockReply(const QString &reply)
{
    const QList<LockLine> lines = lockLines(reply);
    return lines.isEmpty() || lines.first().status != 1 ? 0 : 1;
}

void QueryLocks()
{
    ShowWait(Txt(GettingBarrings), false);
    bool failed = false;
    for (int row = 0; row < LockRows; ++row) {
        const QString reply = SendAT(QStringLiteral("AT+CLCK=") + LockFacility(row) + QStringLiteral(",2"), QueryTimeoutSeconds, true);
        // A question left unanswered (Cancel, silence, a lost link) is no
        // state, and the read goes no further: the next would only wait
        // on the same silence.
        if (OperationStop::StoppedAndTold()) {
            LocksLoaded = false;
            return;
        }
        const bool error = reply == AtResults::Errore;
        if (row == 1 && error) {
            LockStates[row][0] = 0; // a phone without the lock: not locked
            continue;
        }
        if (error) {
            failed = true;
            continue;
        }
        if (row < 4)
            LockStates[row][0] = ParseLockReply(reply);
        else
            LockStates[row] = ParseBarringReply(reply);
    }
    LocksLoaded = !failed;
    HideWait();
}

bool SetLock(int row, int mode, const QString &password, quint8 lockClass)
{
    if (row < 0 || row >= LockRows || (mode != 0 && mode != 1))
        return false;
    QString body = u'"' + LockFacility(row) + QStringLiteral("\",") + QString::number(mode);
    if (password != NoLockPassword) {
        if (!IsValidLockCode(row, password))
            return false;
        body += u',' + password;
        if (lockClass != NoLockClass)
            body += u',' + QString::number(lockClass);
    }
    LostAnswers::Begin();
    const bool accepted = StatusReplies::IsBareOk(SendAT(QStringLiteral("AT+CLCK=") + body, QueryTimeoutSeconds, true));
    if (const OperationStop::Why lost = LostAnswers::OfLastCommand(); lost != OperationStop::Why::None) {
        // Sent, and its answer lost: the phone may have taken it. The user
        // is told that this is not known, and the states read before are
        // forgotten, to be read again when next shown.
        LostAnswers::Settle(false, lost, {}, [] { LocksLoaded = false; });
        return false;
    }
    if (!accepted)
        return false;
    const int classIndex = lockClass != NoLockClass && lockClass < 3 ? lockClass : 0;
    LockStates[row][classIndex] = quint8(mode);
    return true;
}

bool ChangePassword(int row, const QString &oldCode, const QString &newCode)
{
    if (row < 0 || row >= LockRows || !IsValidLockCode(row, oldCode) || !IsValidLockCode(row, newCode))
        return false;
    const QString command = QStringLiteral("AT+CPWD=\"") + LockFacility(row) + QStringLiteral("\",") + oldCode + u',' + newCode;
    return StatusReplies::IsBareOk(SendAT(command, QueryTimeoutSeconds, true));
}

int LockCodeLength(int row)
{
    if (row <= 0 || row >= LockRows)
        return 0;
    return LockCodeLengths[lengthSlotOf(row)];
}

bool IsValidLockCode(int row, const QString &code)
{
    const int reported = LockCodeLength(row);
    const int longest = reported > 0 ? reported : UnreportedCodeLength;
    if (code.isEmpty() || code.size() > longest)
        return false;
    for (QChar c : code)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace Modulo1

namespace LockServices {

void install()
{
    LoadedFlagHooks::setClearer(LoadedFlag::LocksLoaded, [] { LocksLoaded = false; });
}

void resetForTests()
{
    for (auto &row : LockStates)
        row.fill(0);
    LocksLoaded = false;
}

} // namespace LockServices
