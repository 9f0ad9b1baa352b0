#include "link/phone_identity.h"

#include "core/file_services.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/caller_group_hooks.h"
#include "link/lock_facilities.h"
#include "link/menu_language.h"
#include "link/operation_stops.h"
#include "link/status_queries.h"
#include "link/wait_window.h"
#include "platform/app_paths.h"
#include "platform/settings_store.h"
#include "platform/vb.h"

#include <QHash>

namespace Identity {

namespace {

quint8 modelBefore = 0;

// The family's model replies, by index; 255 marks the replies of the models
// the program does not serve.
const QHash<QString, quint8> &modelRows()
{
    static const QHash<QString, quint8> rows = [] {
        const struct {
            quint8 model;
            std::initializer_list<const char *> replies;
        } table[] = {
            {0, {"D25"}},
            {1, {"S35i", "3568i"}},
            {2, {"C35i", "3508i"}},
            {3, {"M35i", "3518i"}},
            {4, {"SL45", "6688", "SLIK", "SLCK", "SL42", "6686", "SL45i", "SL42i"}},
            {5, {"S45", "6618", "S45i", "6618i"}},
            {6, {"ME45", "3618"}},
            {7, {"C45", "2118"}},
            {8, {"M50", "MT50", "3118", "M50I"}},
            {255, {"A50"}},
            {10, {"C55"}},
            {11, {"S55", "S56", "S57"}},
            {12, {"SL55"}},
            {13, {"M55"}},
            {14, {"C60"}},
            {255, {"C62"}},
            {16, {"MC60"}},
            {17, {"CF62", "CFX62"}},
            {18, {"A65"}},
            {19, {"C65", "CT65", "CV65"}},
            {20, {"CX65", "CXT65", "CXV65"}},
            {21, {"M65", "MT65", "MV65"}},
            {22, {"S65"}},
            {23, {"SL65"}},
        };
        QHash<QString, quint8> h;
        for (const auto &row : table)
            for (const char *reply : row.replies)
                h.insert(QString::fromLatin1(reply), row.model);
        return h;
    }();
    return rows;
}

// Why the identification under way stopped asking: the phone fell silent
// at a question (its line probe unanswered too), or the link went.
OperationStop::Why stoppedBy = OperationStop::Why::None;

// The identification asks nothing more: the user cancelled, or the phone
// stopped answering (each question would wait out its time-out, and the
// third silence closes the link).
bool stopped()
{
    return WaitWindow::CancelPressed() || stoppedBy != OperationStop::Why::None;
}

// A reading of the identification that sends questions of its own (the
// menu language, the network status): its last one may have met silence.
void noteStop()
{
    if (OperationStop::PhoneStopped())
        stoppedBy = OperationStop::OfLastCommand();
}

// One question; once the identification stopped none goes out anymore.
QString ask(const QString &command)
{
    if (stopped())
        return AtResults::Errore;
    const QString reply = Modulo1::SendAT(command, 6, true);
    noteStop();
    return reply;
}

} // namespace

std::optional<quint8> ModelRowOf(const QString &modelReply)
{
    const auto it = modelRows().constFind(modelReply);
    if (it == modelRows().constEnd())
        return std::nullopt;
    return it.value();
}

quint8 ModelOfUnknownReply(const QString &manufacturer)
{
    return manufacturer.toUpper() == QLatin1String("SIEMENS") ? 0 : ModelNotSupported;
}

QString AfterEmptyLine(const QString &reply)
{
    const qsizetype at = reply.indexOf(QLatin1String("\n\n"));
    return at < 0 ? reply : reply.mid(at + 2);
}

QString ModelKeyOf(const QString &modelReply)
{
    return modelReply.startsWith(QLatin1String("SL42")) ? QStringLiteral("SL42") : modelReply;
}

bool NeedsAnotherAttempt(const QString &manufacturer, const QString &model)
{
    return manufacturer.contains(u'\r') || model.contains(u'\r');
}

std::optional<QString> SimCardIdOf(const QString &reply)
{
    if (reply.size() < 8)
        return std::nullopt;
    return vb::Mid(reply, 8, reply.size() - 8);
}

std::optional<std::pair<QString, QString>> InfoLinesOf(const QString &reply)
{
    if (!reply.toUpper().contains(QLatin1String("SIEMENS")))
        return std::nullopt;
    const qsizetype cr = vb::InStr(reply, u"\r");
    if (cr == 0)
        return std::nullopt;
    return std::make_pair(vb::Left(reply, cr - 1), vb::Mid(reply, cr + 2));
}

qint16 MelodySlotsOf(int midCount, quint8 model)
{
    int count = midCount;
    if (Modulo1::CountsOneMelodyTooMany(model))
        count -= 1;
    // A phone without a "mid" range, or a reply without its brackets, has
    // no slots: a count below zero would size the slot table below zero.
    return qint16(qBound(0, count, 32767));
}

bool CallerGroupsNeedReset(quint8 model, quint8 previous)
{
    return model != ModelNotSupported && model != previous && Modulo1::HasCallerGroups(model);
}

quint8 ModelBeforeIdentification()
{
    return modelBefore;
}

void resetForTests()
{
    PhoneInfo = PhoneInfoRecord();
    MelodieCustom = 0;
    MelodySlotTable.clear();
    modelBefore = 0;
}

} // namespace Identity

namespace Modulo1 {

int ParseRangeList(const QString &reply, const QString &type)
{
    qsizetype p = vb::InStr(reply, type);
    if (p == 0)
        return 0;
    p = vb::InStr(p, reply, u"(");
    if (p == 0)
        return -1;
    const qsizetype s = p + 1;
    const qsizetype d = vb::InStr(s, reply, u"-");
    if (d == 0)
        return 0;
    if (d >= s + 6)
        return 1;
    const long long low = vb::ValInt(vb::Mid(reply, s, d - s));
    const qsizetype h = vb::InStr(d + 1, reply, u")");
    const long long high = vb::ValInt(h == 0 ? vb::Mid(reply, d + 1) : vb::Mid(reply, d + 1, h - d - 1));
    // A range outside what a phone can have ("(5--99999999999999999999)",
    // a count beyond 16 bits, the ends the wrong way round) is no range.
    if (low < 0 || high < low || high > Identity::HighestObjectIndex)
        return 0;
    return int(high - low + 1);
}

OperationStop::Why IdentifyPhone()
{
    ShowWait(Txt(360), true);
    Identity::stoppedBy = OperationStop::Why::None;

    // Maker and model; asked again while either reply holds more than one line.
    QString manufacturer;
    QString model;
    for (int attempt = 1; attempt <= Identity::MaxMakerModelAttempts; ++attempt) {
        manufacturer = Identity::ask(QStringLiteral("AT+CGMI"));
        if (manufacturer == AtResults::Errore)
            manufacturer = Identity::ask(QStringLiteral("AT+GMI"));
        model = Identity::ask(QStringLiteral("AT+CGMM"));
        if (model == AtResults::Errore)
            model = Identity::ask(QStringLiteral("AT+GMM"));
        model = Identity::AfterEmptyLine(model);
        if (!Identity::NeedsAnotherAttempt(manufacturer, model))
            break;
    }
    if (Identity::stopped()) {
        // Cancelled, or the phone silent, before it said what it is: the
        // model in use stays.
        HideWait();
        return WaitWindow::CancelPressed() ? OperationStop::Why::Cancelled : Identity::stoppedBy;
    }
    model = Identity::ModelKeyOf(model);
    PhoneInfo.Manufacturer = manufacturer;
    PhoneInfo.Model = model;

    const quint8 previous = PhoneModel;
    Identity::modelBefore = previous;
    const std::optional<quint8> row = Identity::ModelRowOf(model);
    if (row) {
        PhoneModel = *row;
        SettingsStore::SaveSetting(FamilyAppName, QStringLiteral("General"), QStringLiteral("Cell"),
                                   QString::number(PhoneModel));
        SettingsStore::SaveSetting(FamilyAppName, QStringLiteral("General"), QStringLiteral("Mod"),
                                   QStringLiteral("0"));

        // Each answer is taken only when it came: after Cancel nothing more is
        // asked (the engine sends nothing more), and the fields keep what
        // they held.
        const auto cancelled = [] { return Identity::stopped(); };
        const auto take = [&cancelled](const QString &command, const auto &into) {
            const QString reply = Identity::ask(command);
            if (!cancelled())
                into(reply);
        };
        take(QStringLiteral("AT+CGMR"), [](const QString &r) { PhoneInfo.Firmware = r; });
        take(QStringLiteral("AT+CGSN"), [](const QString &r) { PhoneInfo.Imei = r; });
        take(QStringLiteral("AT+CIMI"), [](const QString &r) { PhoneInfo.Imsi = Identity::AfterEmptyLine(r); });
        take(QStringLiteral("AT^SCID"), [](const QString &r) {
            if (const auto id = Identity::SimCardIdOf(r))
                PhoneInfo.SimCardId = *id;
        });
        take(QStringLiteral("AT+CPWD=?"), [](const QString &r) { ParseLockFacilities(r); });

        // The information rows: those of the last reply that names the maker
        // on two lines; "Unavailable" only when none of the ten does.
        if (!cancelled()) {
            bool identified = false;
            for (int n = 0; n <= 9 && !cancelled(); ++n) {
                if (const auto lines = Identity::InfoLinesOf(Identity::ask(QStringLiteral("ATI%1").arg(n)))) {
                    PhoneInfo.InfoA = lines->first;
                    PhoneInfo.InfoB = lines->second;
                    identified = true;
                }
            }
            PhoneInfo.Identified = identified && !cancelled();
            if (!identified && !cancelled()) {
                PhoneInfo.InfoA = Txt(81);
                PhoneInfo.InfoB = Txt(81);
            }
        }

        take(QStringLiteral("AT^SBNR=?"), [](const QString &r) {
            MelodieCustom = Identity::MelodySlotsOf(ParseRangeList(r, QStringLiteral("mid")), PhoneModel);
            MelodySlotTable = QList<bool>(MelodieCustom, false);
        });
        if (!cancelled()) {
            const qint16 language = GetPhoneLanguage();
            Identity::noteStop();
            if (!cancelled())
                PhoneInfo.MenuLanguage = MenuLanguage::AfterIdentification(PhoneInfo.Imei, language);
        }
        if (!cancelled()) {
            ReadNetworkStatus(true);
            Identity::noteStop();
        }
    } else {
        // Nothing else is asked of a phone whose model no row knows.
        PhoneModel = Identity::ModelOfUnknownReply(manufacturer);
    }

    HideWait();

    // A different model with caller groups starts from the default group
    // names.
    if (Identity::CallerGroupsNeedReset(PhoneModel, previous)) {
        DeleteFileIfExists(AppPaths::programFile(QStringLiteral("custom.grp")));
        if (CallerGroupHooks::InitGroupNames)
            CallerGroupHooks::InitGroupNames();
    }
    return WaitWindow::CancelPressed() ? OperationStop::Why::Cancelled : Identity::stoppedBy;
}

} // namespace Modulo1
