#pragma once
// Which phone the program talks to: its identity and status as display
// texts (PhoneInfo), the model index it maps to (PhoneModel, see
// core/model_tables.h), and the identification that fills both when a phone
// answers (Modulo1::IdentifyPhone).
//
// The identification asks maker and model, looks the model reply up in a
// fixed table of the family's replies, and for a known reply reads firmware,
// IMEI, IMSI, SIM card id, the lock password lengths, the ATI information
// lines, the number of custom melody slots, the menu language and the
// network status. The pure readings of single replies are in namespace
// Identity below, so the identity page and the tests can use them alone.

#include "link/operation_stops.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

// The phone's identity and status, as the pages show them. Only Manufacturer,
// Model (the "not supported" message) and Imsi (its first five digits name
// the SIM's home network) are ever read back by the program.
struct PhoneInfoRecord {
    bool Identified = false;     // an ATI reply carried the maker's name and a line break
    QString Manufacturer;        // AT+CGMI (or AT+GMI)
    QString Model;               // AT+CGMM (or AT+GMM), cut as Modulo1::IdentifyPhone says
    QString Firmware;            // AT+CGMR
    QString InfoA;               // first line of the information reply, or text 81
    QString InfoB;               // the rest of it, or text 81
    QString Imei;                // AT+CGSN
    QString Imsi;                // AT+CIMI
    qint16 MenuLanguage = 0;     // the phone's menu language code (AT^SLNG?)
    bool BatteryRead = false;    // the power fields are current
    quint8 PowerSource = 0;      // +CBC connection code: 0 battery, 1 external with battery,
                                 // 2 external without battery, 3 error
    QString PowerSourceText;     // PowerSourceNames entry of that code
    QString BatteryLevelText;    // "80%"
    bool NetworkRead = false;    // the network fields are current
    quint8 RegState = 0;         // +CREG state 0 to 5
    QString RegStateText;        // RegStateNames entry of that state
    QString OperatorCode;        // five digits, or "---"
    QString SimCardId;           // AT^SCID
    QString AreaCode;            // four hex digits, or "---"
    QString CellId;              // four hex digits, or "---"
    QString Signal;              // "-83 dBm", "< -113 dBm", "> -51 dBm" or text 342
    QString BitErrorRate;        // the digit, or text 342
};

inline PhoneInfoRecord PhoneInfo;

// The number of custom melody slots of the phone (AT^SBNR=? "mid" range),
// never below 0; read by the ring-tone slider and the melody features.
inline qint16 MelodieCustom = 0;
// One entry per custom melody slot, true when the slot holds a melody; the
// identification re-creates it all false, the melody reader fills it.
inline QList<bool> MelodySlotTable;

namespace Modulo1 {

// Identifies the phone on the open link and fills PhoneModel, PhoneInfo,
// MelodieCustom, MelodySlotTable and the lock password lengths; records the
// model under "Marenta Tavix"/"General" ("Cell", "Mod"). A model reply that
// no row knows gives 0 for a Siemens phone and 255 otherwise, and ends the
// identification after maker and model. Resets the caller groups' custom
// names when a different model with caller groups is found. Shows the wait
// window (text 360) with Cancel while it works; after Cancel nothing more
// is asked, and when maker and model were not known by then, the model in
// use, PhoneInfo and the records stay as they were. A phone that falls
// silent at a question (its line probe unanswered too), or a link that
// goes, ends the identification the same way: nothing more is asked.
// Returns why it stopped (None: it ran to its end).
OperationStop::Why IdentifyPhone();

// The number of objects of `type` ("mid") in an AT^SBNR=? reply, which
// lists each type in quotes followed by its range in brackets ("(0-4)"):
// high - low + 1. 0 when the type is absent, -1 when no "(" follows it,
// 1 when the dash lies 6 or more characters past the "(", 0 when there is
// no dash at all, and 0 for a range no phone can have (an end below 0 or
// above Identity::HighestObjectIndex, or the ends the wrong way round).
int ParseRangeList(const QString &reply, const QString &type);

} // namespace Modulo1

namespace Identity {

// The identification asks maker and model at most this many times.
constexpr int MaxMakerModelAttempts = 9;
// The highest object index a range may name: its count still fits 16 bits.
constexpr long long HighestObjectIndex = 32766;

// The index of a model reply in the family's table (exact, case-sensitive
// comparison of the whole text): 0 to 23, or 255 for the rows of the models
// the program does not serve ("A50", "C62"); none when no row has it.
std::optional<quint8> ModelRowOf(const QString &modelReply);
// The model of a reply that no row has: 0 (treated as a D25) when the
// manufacturer, upper-cased, is exactly "SIEMENS"; 255 otherwise.
quint8 ModelOfUnknownReply(const QString &manufacturer);

// The text after the first empty line (LF LF) of a reply; the reply itself
// when it has none.
QString AfterEmptyLine(const QString &reply);
// A model reply as the table is searched with it: "SL42" for every reply
// that begins with "SL42".
QString ModelKeyOf(const QString &modelReply);
// True while the maker or the model reply still holds a line break, so the
// two are asked again.
bool NeedsAnotherAttempt(const QString &manufacturer, const QString &model);

// The SIM card id of an AT^SCID reply ("^SCID: 8939...0"): from its 8th
// character, dropping the last one. None for a reply under 8 characters.
std::optional<QString> SimCardIdOf(const QString &reply);
// The two information rows of an ATIn reply that names the maker (its upper
// case holds "SIEMENS") and has a line break: the text before the first CR,
// and the text from two characters after it. None otherwise.
std::optional<std::pair<QString, QString>> InfoLinesOf(const QString &reply);

// MelodieCustom from the "mid" count of the object ranges: one less on the
// S45, ME45, C45, M50 and C55, never below 0.
qint16 MelodySlotsOf(int midCount, quint8 model);

// True when a phone identified as `model` after `previous` must lose the
// custom caller-group names: a served model, different from the previous
// one, with caller groups.
bool CallerGroupsNeedReset(quint8 model, quint8 previous);

// PhoneModel as it was when the last identification began.
quint8 ModelBeforeIdentification();

// Tests: PhoneInfo, MelodieCustom, MelodySlotTable and the model before the
// identification back to their initial state.
void resetForTests();

} // namespace Identity
