/*
 * Answers what a phone model can do and fills the start-up tables. Each set of models is a
 * constant bit mask; a predicate that takes a model tests its bit through in(), and the overload
 * without an argument passes PhoneModel on. InitTables copies its texts out of the string table,
 * so they stay in the old language until it runs again. The masks and DefaultPbCapacity go by
 * position in PhoneModelList: a model inserted in its middle shifts the meaning of every later
 * index.
 */
#include "core/model_tables.h"

#include "codecs/gsm_codec.h"
#include "core/string_table.h"

#include <initializer_list>

namespace {

// A set of model indices as a bit mask (bit i = model i).
constexpr quint32 models(std::initializer_list<int> indices)
{
    // models({4, 22}) sets bits 4 and 22, which is 0x400010. An index must stay below 32, the
    // width of the mask; as the sets are constexpr, a larger or negative one does not compile.
    quint32 mask = 0;
    for (int i : indices)
        mask |= quint32(1) << i;
    return mask;
}

constexpr quint32 IrMCModels = models({11, 12, 13, 17, 19, 20, 21, 22, 23});
constexpr quint32 LongSmsModels = models({5, 6, 8, 10, 11, 12, 13, 14, 16, 17, 18, 19, 20, 21, 22, 23});
constexpr quint32 OrganiserModels = models({11, 12, 13, 17, 20, 21, 22, 23});
constexpr quint32 FlexMemoryModels = models({11, 12, 13, 14, 16, 17, 18, 19, 20, 21, 22, 23});
constexpr quint32 MemoryCardModels = models({4, 22});
// Not the complement of OrganiserModels: the CF62 (17) is in both sets, and 9, 14, 15, 18 and 19
// are in neither, so one answer cannot be derived from the other.
constexpr quint32 ReminderCalendarModels = models({0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 16, 17});
constexpr quint32 ThirtyRemindersModels = models({0, 1, 2, 3}); // also: no multi-day repeat
constexpr quint32 CallerGroupsModels = models({7, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23});
constexpr quint32 FourGroupsModels = models({7, 8, 14});
constexpr quint32 GroupFieldModels = models({10, 16});
// The union of FourGroupsModels and GroupFieldModels, which have no model in common; keep the
// three in step.
constexpr quint32 PbGroupsModels = models({7, 8, 10, 14, 16});
constexpr quint32 AddressBookModels = models({4, 5, 6, 11, 12, 13, 17, 20, 21, 22, 23});
constexpr quint32 EndTimeModels = models({4, 5, 6, 11, 12, 13, 14, 15, 16, 17, 20, 21, 22, 23});
constexpr quint32 PhonePhonebookModels = models({0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 14, 16});

// The models below a threshold, 0 to first - 1.
constexpr quint32 modelsBelow(int first)
{
    // Sets all bits under bit `first`: modelsBelow(11) is 0x7FF, models 0 to 10. `first` must stay
    // below 32 for the shift to be defined.
    return (quint32(1) << first) - 1;
}

constexpr quint32 BeforeS55 = modelsBelow(11);   // up to the C55
constexpr quint32 BeforeA65 = modelsBelow(18);
constexpr quint32 BeforeC65 = modelsBelow(19);
constexpr quint32 BeforeC60 = modelsBelow(14);
// Four predicates share this threshold, so moving it changes the escape, the memory selection, the
// archive folder and the length of notes together.
constexpr quint32 BeforeCX65 = modelsBelow(20);
constexpr quint32 SingleAlarmModels = models({0, 1, 2, 3, 4});
constexpr quint32 D25 = models({0});
constexpr quint32 BeforeMC60 = modelsBelow(16);
constexpr quint32 C55 = models({10});
constexpr quint32 NoCalendarSettingsModels = models({11, 12, 13, 17});
constexpr quint32 OneMelodyTooManyModels = models({5, 6, 7, 8, 10});

// The range test comes first because shifting a 32-bit mask by 255, the index of an unsupported
// phone, is undefined. Such a model is in no set, so a predicate written as !in(...) answers true
// for it.
bool in(quint32 set, int model) { return model >= 0 && model < ModelCount && (set >> model) & 1u; }

void fillTexts(QStringList &table, int firstKey, int count)
{
    // Sized and overwritten, not appended to, so a second run after a language change replaces the
    // old texts. For PbMemoryNames the keys are 333 to 337.
    table.resize(count);
    for (int i = 0; i < count; ++i)
        table[i] = Txt(firstKey + i);
}

} // namespace

namespace Modulo1 {

void FillAppNames()
{
    AppNames.clear();
    for (const QString &model : PhoneModelList)
        AppNames << QStringLiteral("Marenta ") + model;
}

void InitTables()
{
    // One entry per model index; the entries of 0 belong to model 15 and models 17 to 23. The
    // element type is quint8, so a capacity above 255 does not fit.
    DefaultPbCapacity = {50, 100, 100, 100, 50, 50, 50, 50, 50, 50, 50, 50,
                         50, 50, 100, 0, 100, 0, 0, 0, 0, 0, 0, 0};
    fillTexts(PbMemoryNames, 333, 5);
    fillTexts(RegStateNames, 338, 6);
    fillTexts(PowerSourceNames, 344, 4);
    fillTexts(LockNames, 348, 9);
    fillTexts(ServiceClassNames, 357, 3);
    // Row i pairs with LockNames[i], text 348 + i, so both lists need the same nine rows in the
    // same order.
    LockFacilities = {QStringLiteral("CS"), QStringLiteral("PS"), QStringLiteral("SC"),
                      QStringLiteral("FD"), QStringLiteral("AO"), QStringLiteral("OI"),
                      QStringLiteral("OX"), QStringLiteral("AI"), QStringLiteral("IR")};
    fillTexts(DivertClassNames, 453, 3);
    InitGsmAlphabet();
}

QString AppNameOf(int model)
{
    return model >= 0 && model < ModelCount && model < AppNames.size() ? AppNames.at(model) : QString();
}

QString AppName() { return AppNameOf(PhoneModel); }

bool UsesIrMC(int model) { return in(IrMCModels, model); }
bool SupportsLongSms(int model) { return in(LongSmsModels, model); }
bool HasOrganiser(int model) { return in(OrganiserModels, model); }
bool HasFlexMemory(int model) { return in(FlexMemoryModels, model); }
bool HasMemoryCard(int model) { return in(MemoryCardModels, model); }
bool HasReminderCalendar(int model) { return in(ReminderCalendarModels, model); }
bool SupportsMultiDayRepeat(int model) { return !in(ThirtyRemindersModels, model); }
bool HasCallerGroups(int model) { return in(CallerGroupsModels, model); }
bool HasFourGroups(int model) { return in(FourGroupsModels, model); }
bool PhonebookGroupField(int model) { return in(GroupFieldModels, model); }
bool PhonebookHasGroups(int model) { return in(PbGroupsModels, model); }
bool HasAddressBook(int model) { return in(AddressBookModels, model); }
bool RemindersHaveEndTime(int model) { return in(EndTimeModels, model); }
bool HasPhonePhonebook(int model) { return in(PhonePhonebookModels, model); }
// Shares its set with SupportsMultiDayRepeat, so a model added there loses both the multi-day
// repeat and 20 of its 50 slots. Model 255 gets 50.
int MaxReminders(int model) { return in(ThirtyRemindersModels, model) ? 30 : 50; }
bool HasFileSystemInfo(int model) { return !in(BeforeS55, model); }
bool PathsTakeDrive(int model) { return in(BeforeA65, model); }
bool TakesLongObexParts(int model) { return !in(BeforeC65, model); }
bool PicturesInDataFolder(int model) { return !in(BeforeC65, model); }
bool EscapeUnanswered(int model) { return !in(BeforeCX65, model); }
bool SelectsMemoryWithSpbs(int model) { return in(BeforeCX65, model); }
bool UsesSerialFraming(int model) { return in(BeforeS55, model); }
bool SendsAudioAlarm(int model) { return !in(SingleAlarmModels, model); }
bool HasWeekdayRepeat(int model) { return !in(D25, model); }
bool RepeatRuleEndsWithCount(int model) { return !in(BeforeMC60, model); }
bool LeavesEmptyLogoSlotBlank(int model) { return in(C55, model); }
// The exact opposite of LeavesEmptyLogoSlotBlank, as both test the same one-model set.
bool HasCustomMelodies(int model) { return !in(C55, model); }
bool HasColourDisplay(int model) { return !in(BeforeS55, model); }
bool HasTallScreen(int model) { return !in(BeforeC65, model); }
bool NamesSmsArchiveInFull(int model) { return !in(BeforeC60, model); }
bool KeepsSmsArchiveInData(int model) { return !in(BeforeCX65, model); }
bool TakesLongNotes(int model) { return !in(BeforeCX65, model); }
bool SettingsLackCalendar(int model) { return in(NoCalendarSettingsModels, model); }
bool CountsOneMelodyTooMany(int model) { return in(OneMelodyTooManyModels, model); }

// The argument selects the overload above, so the rule for a model is written once and the two
// forms cannot disagree.
bool UsesIrMC() { return UsesIrMC(PhoneModel); }
bool SupportsLongSms() { return SupportsLongSms(PhoneModel); }
bool HasOrganiser() { return HasOrganiser(PhoneModel); }
bool HasFlexMemory() { return HasFlexMemory(PhoneModel); }
bool HasMemoryCard() { return HasMemoryCard(PhoneModel); }
bool HasReminderCalendar() { return HasReminderCalendar(PhoneModel); }
bool SupportsMultiDayRepeat() { return SupportsMultiDayRepeat(PhoneModel); }
bool HasCallerGroups() { return HasCallerGroups(PhoneModel); }
bool HasFourGroups() { return HasFourGroups(PhoneModel); }
bool PhonebookGroupField() { return PhonebookGroupField(PhoneModel); }
bool PhonebookHasGroups() { return PhonebookHasGroups(PhoneModel); }
bool HasAddressBook() { return HasAddressBook(PhoneModel); }
bool RemindersHaveEndTime() { return RemindersHaveEndTime(PhoneModel); }
bool HasPhonePhonebook() { return HasPhonePhonebook(PhoneModel); }
int MaxReminders() { return MaxReminders(PhoneModel); }
bool HasFileSystemInfo() { return HasFileSystemInfo(PhoneModel); }
bool PathsTakeDrive() { return PathsTakeDrive(PhoneModel); }
bool TakesLongObexParts() { return TakesLongObexParts(PhoneModel); }
bool PicturesInDataFolder() { return PicturesInDataFolder(PhoneModel); }
bool EscapeUnanswered() { return EscapeUnanswered(PhoneModel); }
bool SelectsMemoryWithSpbs() { return SelectsMemoryWithSpbs(PhoneModel); }
bool UsesSerialFraming() { return UsesSerialFraming(PhoneModel); }
bool SendsAudioAlarm() { return SendsAudioAlarm(PhoneModel); }
bool HasWeekdayRepeat() { return HasWeekdayRepeat(PhoneModel); }
bool RepeatRuleEndsWithCount() { return RepeatRuleEndsWithCount(PhoneModel); }
bool LeavesEmptyLogoSlotBlank() { return LeavesEmptyLogoSlotBlank(PhoneModel); }
bool HasCustomMelodies() { return HasCustomMelodies(PhoneModel); }
bool HasColourDisplay() { return HasColourDisplay(PhoneModel); }
bool HasTallScreen() { return HasTallScreen(PhoneModel); }
bool NamesSmsArchiveInFull() { return NamesSmsArchiveInFull(PhoneModel); }
bool KeepsSmsArchiveInData() { return KeepsSmsArchiveInData(PhoneModel); }
bool TakesLongNotes() { return TakesLongNotes(PhoneModel); }
bool SettingsLackCalendar() { return SettingsLackCalendar(PhoneModel); }
bool CountsOneMelodyTooMany() { return CountsOneMelodyTooMany(PhoneModel); }

} // namespace Modulo1

namespace ModelTables {

void resetForTests()
{
    // LangBase is not touched here: InitTables takes the texts of the language set at that moment,
    // so a test that expects English ones needs StringTable::resetForTests first.
    PhoneModel = 0;
    Modulo1::FillAppNames();
    Modulo1::InitTables();
}

} // namespace ModelTables
