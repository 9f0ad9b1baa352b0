#pragma once
// The phone models the program serves, and what each of them can do.
//
// PhoneModel indexes PhoneModelList (0 to 23); 255 means "not supported".
// Every feature asks what the connected model can do through the
// capability predicates of Modulo1 below, never by comparing model indices
// itself. Each predicate reads PhoneModel at the moment of the call; the
// overloads taking a model answer for that model instead.

#include <QStringList>

#include <array>

// Number of models, and the value of PhoneModel for a phone we do not serve.
constexpr int ModelCount = 24;
constexpr quint8 ModelNotSupported = 255;
// The family-wide application name in the settings store.
inline const QString FamilyAppName = QStringLiteral("Marenta Tavix");

// The connected (or last used) model: 0 (D25) until config.ini names one.
inline quint8 PhoneModel = 0;

// The models, by index: "D25", "S35", ... "SL65".
inline const QStringList PhoneModelList = {
    QStringLiteral("D25"), QStringLiteral("S35"), QStringLiteral("C35"), QStringLiteral("M35"),
    QStringLiteral("SL45"), QStringLiteral("S45"), QStringLiteral("ME45"), QStringLiteral("C45"),
    QStringLiteral("M50"), QStringLiteral("A50"), QStringLiteral("C55"), QStringLiteral("S55"),
    QStringLiteral("SL55"), QStringLiteral("M55"), QStringLiteral("C60"), QStringLiteral("C62"),
    QStringLiteral("MC60"), QStringLiteral("CF62"), QStringLiteral("A65"), QStringLiteral("C65"),
    QStringLiteral("CX65"), QStringLiteral("M65"), QStringLiteral("S65"), QStringLiteral("SL65")};

// The application title of each model ("Marenta S45"): the name under which
// the model's settings are stored and the title of the message boxes.
// Filled from the start; Modulo1::FillAppNames (the first step of
// Modulo1::LoadSettings) writes them again.
inline QStringList AppNames = [] {
    QStringList names;
    for (const QString &model : PhoneModelList)
        names << QStringLiteral("Marenta ") + model;
    return names;
}();

// Start-up tables, built by Modulo1::InitTables.
// The capacity a phonebook memory is given when it is emptied.
inline std::array<quint8, ModelCount> DefaultPbCapacity{};
// Localized names (texts 333-359 and 453-455 of the language in use).
inline QStringList PbMemoryNames;     // 0..4 by phonebook memory: SIM, Special SIM, Phone, Own numbers, VIP
inline QStringList RegStateNames;     // 0..5 by network registration state
inline QStringList PowerSourceNames;  // 0..3 by power-source code
inline QStringList LockNames;         // 0..8 by lock row
inline QStringList ServiceClassNames; // 0..2: "Voice ", "Fax ", "Data " (with a trailing blank)
inline QStringList DivertClassNames;  // 0..2: "Voice", "Fax", "Data"
// The AT+CLCK facility of each lock row, never translated.
inline QStringList LockFacilities;

namespace Modulo1 {

// Fills AppNames with the 24 application titles.
void FillAppNames();
// Builds DefaultPbCapacity, the name tables and LockFacilities from the
// string table of the language in use, then the GSM alphabet tables; run
// again after a language change.
void InitTables();

// The application title of a model; empty for a model we do not serve.
QString AppNameOf(int model);
// The title of the current model (PhoneModel).
QString AppName();

// The capability predicates. The sets are fixed per model index; a model
// outside 0..23 (255) has none of them except SupportsMultiDayRepeat.
bool UsesIrMC();              bool UsesIrMC(int model);
bool SupportsLongSms();       bool SupportsLongSms(int model);
bool HasOrganiser();          bool HasOrganiser(int model);
bool HasFlexMemory();         bool HasFlexMemory(int model);
bool HasMemoryCard();         bool HasMemoryCard(int model);
bool HasReminderCalendar();   bool HasReminderCalendar(int model);
bool SupportsMultiDayRepeat(); bool SupportsMultiDayRepeat(int model);
bool HasCallerGroups();       bool HasCallerGroups(int model);
bool HasFourGroups();         bool HasFourGroups(int model);
bool PhonebookGroupField();   bool PhonebookGroupField(int model);
bool PhonebookHasGroups();    bool PhonebookHasGroups(int model);
bool HasAddressBook();        bool HasAddressBook(int model);
bool RemindersHaveEndTime();  bool RemindersHaveEndTime(int model);
bool HasPhonePhonebook();     bool HasPhonePhonebook(int model);
// The thresholds of the file system, the link and the organiser by model.
// A "from model N on" answer holds for 255 too, as does a "not on model N".
bool HasFileSystemInfo();     bool HasFileSystemInfo(int model);     // from the S55: the OBEX size queries
bool PathsTakeDrive();        bool PathsTakeDrive(int model);        // below the A65: "A:", no leading "/"
bool TakesLongObexParts();    bool TakesLongObexParts(int model);    // from the C65: 700-byte parts, not 384
bool PicturesInDataFolder();  bool PicturesInDataFolder(int model);  // from the C65: "/Data/Pictures"
bool EscapeUnanswered();      bool EscapeUnanswered(int model);      // from the CX65: "+++" not waited for
bool SelectsMemoryWithSpbs(); bool SelectsMemoryWithSpbs(int model); // below the CX65: AT^SPBS=ME first
bool UsesSerialFraming();     bool UsesSerialFraming(int model);     // up to the C55: framed OBEX blocks
bool SendsAudioAlarm();       bool SendsAudioAlarm(int model);       // from the S45: AALARM beside DALARM
bool HasWeekdayRepeat();      bool HasWeekdayRepeat(int model);      // all but the D25 ("D7" there)
bool RepeatRuleEndsWithCount(); bool RepeatRuleEndsWithCount(int model); // from the MC60: " #0"
bool LeavesEmptyLogoSlotBlank(); bool LeavesEmptyLogoSlotBlank(int model); // the C55
bool HasCustomMelodies();     bool HasCustomMelodies(int model);     // all but the C55
bool HasColourDisplay();      bool HasColourDisplay(int model);      // from the S55: pictures, no tinted logo
bool HasTallScreen();         bool HasTallScreen(int model);         // from the C65: a 132 x 176 stand-by skin
bool NamesSmsArchiveInFull(); bool NamesSmsArchiveInFull(int model); // from the C60: "SMS ARCHIVE", not "SMS"
bool KeepsSmsArchiveInData(); bool KeepsSmsArchiveInData(int model); // from the CX65: below "Data"
bool TakesLongNotes();        bool TakesLongNotes(int model);        // from the CX65: 160 characters, not 150
bool SettingsLackCalendar();  bool SettingsLackCalendar(int model);  // S55, SL55, M55, CF62: a phonebook-only tab
bool CountsOneMelodyTooMany(); bool CountsOneMelodyTooMany(int model); // S45, ME45, C45, M50, C55: "mid" range
// The number of reminder slots: 30 on D25, S35, C35, M35, else 50.
int MaxReminders();           int MaxReminders(int model);

} // namespace Modulo1

namespace ModelTables {
// Tests: PhoneModel 0, AppNames filled, the start-up tables built anew.
void resetForTests();
} // namespace ModelTables
