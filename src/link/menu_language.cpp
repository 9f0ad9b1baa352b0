#include "link/menu_language.h"

#include "core/debug_log.h"
#include "link/at_engine.h"
#include "link/at_link.h"
#include "link/link_state.h"
#include "link/phone_identity.h"
#include "link/status_queries.h"

namespace MenuLanguage {

namespace {

// The language to put back (-1: none) and the phone it belongs to.
qint16 pendingCode = -1;
QString pendingImei;

bool putBack()
{
    if (pendingCode < 0)
        return true;
    if (!Connected || !Link::PortaAperta() || AtEngine::Busy())
        return false;
    if (!Modulo1::SetPhoneLanguage(pendingCode, false)) {
        Debug::LogDebug(QStringLiteral("menu language %1 not put back yet").arg(pendingCode));
        return false;
    }
    pendingCode = -1;
    pendingImei.clear();
    return true;
}

} // namespace

Switch::Switch(qint16 code)
{
    // A switch still pending keeps the user's language as the one to restore.
    if (pendingCode < 0) {
        pendingCode = PhoneInfo.MenuLanguage;
        pendingImei = PhoneInfo.Imei;
    }
    Modulo1::SetPhoneLanguage(code, true);
}

Switch::~Switch()
{
    if (putBackNow_)
        putBack();
}

bool RestorePending()
{
    return pendingCode >= 0;
}

bool RestoreIfPending()
{
    return putBack();
}

qint16 AfterIdentification(const QString &imei, qint16 readCode)
{
    if (pendingCode < 0)
        return readCode;
    if (imei != pendingImei) {
        // Another phone: the switch of the one before cannot be put back here.
        pendingCode = -1;
        pendingImei.clear();
        return readCode;
    }
    const qint16 own = pendingCode;
    if (readCode == own || putBack()) {
        pendingCode = -1;
        pendingImei.clear();
    }
    return own;
}

void resetForTests()
{
    pendingCode = -1;
    pendingImei.clear();
}

} // namespace MenuLanguage
