// The model tables and the capability predicates, over every model index
// and the "not supported" value.
#include "core/model_tables.h"
#include "core/string_table.h"

#include <QTest>

namespace {

using Predicate = bool (*)(int);

// One predicate and the models for which it holds, as decimal numbers with exactly one blank
// between them. An empty entry would be read as 0, so neither a double blank nor an empty list may
// stand here: both would claim model 0. The type of the function pointer picks the overload that
// takes a model.
struct Row {
    const char *name;
    Predicate predicate;
    const char *models; // the indices for which it is true
};

// As the model table of the program's documentation lists them.
const Row kPredicates[] = {
    {"UsesIrMC", Modulo1::UsesIrMC, "11 12 13 17 19 20 21 22 23"},
    {"SupportsLongSms", Modulo1::SupportsLongSms, "5 6 8 10 11 12 13 14 16 17 18 19 20 21 22 23"},
    {"HasOrganiser", Modulo1::HasOrganiser, "11 12 13 17 20 21 22 23"},
    {"HasFlexMemory", Modulo1::HasFlexMemory, "11 12 13 14 16 17 18 19 20 21 22 23"},
    {"HasMemoryCard", Modulo1::HasMemoryCard, "4 22"},
    {"HasReminderCalendar", Modulo1::HasReminderCalendar, "0 1 2 3 4 5 6 7 8 10 16 17"},
    {"SupportsMultiDayRepeat", Modulo1::SupportsMultiDayRepeat, "4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 255"},
    {"HasCallerGroups", Modulo1::HasCallerGroups, "7 8 10 11 12 13 14 15 16 17 18 19 20 21 22 23"},
    {"HasFourGroups", Modulo1::HasFourGroups, "7 8 14"},
    {"PhonebookGroupField", Modulo1::PhonebookGroupField, "10 16"},
    {"PhonebookHasGroups", Modulo1::PhonebookHasGroups, "7 8 10 14 16"},
    {"HasAddressBook", Modulo1::HasAddressBook, "4 5 6 11 12 13 17 20 21 22 23"},
    {"RemindersHaveEndTime", Modulo1::RemindersHaveEndTime, "4 5 6 11 12 13 14 15 16 17 20 21 22 23"},
    {"HasPhonePhonebook", Modulo1::HasPhonePhonebook, "0 1 2 3 4 5 6 7 8 10 14 16"},
    {"HasFileSystemInfo", Modulo1::HasFileSystemInfo, "11 12 13 14 15 16 17 18 19 20 21 22 23 255"},
    {"PathsTakeDrive", Modulo1::PathsTakeDrive, "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17"},
    {"TakesLongObexParts", Modulo1::TakesLongObexParts, "19 20 21 22 23 255"},
    {"PicturesInDataFolder", Modulo1::PicturesInDataFolder, "19 20 21 22 23 255"},
    {"EscapeUnanswered", Modulo1::EscapeUnanswered, "20 21 22 23 255"},
    {"SelectsMemoryWithSpbs", Modulo1::SelectsMemoryWithSpbs, "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19"},
    {"UsesSerialFraming", Modulo1::UsesSerialFraming, "0 1 2 3 4 5 6 7 8 9 10"},
    {"SendsAudioAlarm", Modulo1::SendsAudioAlarm, "5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 255"},
    {"HasWeekdayRepeat", Modulo1::HasWeekdayRepeat, "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 255"},
    {"RepeatRuleEndsWithCount", Modulo1::RepeatRuleEndsWithCount, "16 17 18 19 20 21 22 23 255"},
    {"LeavesEmptyLogoSlotBlank", Modulo1::LeavesEmptyLogoSlotBlank, "10"},
    {"HasCustomMelodies", Modulo1::HasCustomMelodies, "0 1 2 3 4 5 6 7 8 9 11 12 13 14 15 16 17 18 19 20 21 22 23 255"},
    {"HasColourDisplay", Modulo1::HasColourDisplay, "11 12 13 14 15 16 17 18 19 20 21 22 23 255"},
    {"HasTallScreen", Modulo1::HasTallScreen, "19 20 21 22 23 255"},
    {"NamesSmsArchiveInFull", Modulo1::NamesSmsArchiveInFull, "14 15 16 17 18 19 20 21 22 23 255"},
    {"KeepsSmsArchiveInData", Modulo1::KeepsSmsArchiveInData, "20 21 22 23 255"},
    {"TakesLongNotes", Modulo1::TakesLongNotes, "20 21 22 23 255"},
    {"SettingsLackCalendar", Modulo1::SettingsLackCalendar, "11 12 13 17"},
    {"CountsOneMelodyTooMany", Modulo1::CountsOneMelodyTooMany, "5 6 7 8 10"},
};

// The current-model forms, in the same order, to check they follow PhoneModel.
bool (*const kCurrent[])() = {
    Modulo1::UsesIrMC, Modulo1::SupportsLongSms, Modulo1::HasOrganiser, Modulo1::HasFlexMemory,
    Modulo1::HasMemoryCard, Modulo1::HasReminderCalendar, Modulo1::SupportsMultiDayRepeat,
    Modulo1::HasCallerGroups, Modulo1::HasFourGroups, Modulo1::PhonebookGroupField,
    Modulo1::PhonebookHasGroups, Modulo1::HasAddressBook, Modulo1::RemindersHaveEndTime,
    Modulo1::HasPhonePhonebook, Modulo1::HasFileSystemInfo, Modulo1::PathsTakeDrive, Modulo1::TakesLongObexParts,
    Modulo1::PicturesInDataFolder, Modulo1::EscapeUnanswered, Modulo1::SelectsMemoryWithSpbs,
    Modulo1::UsesSerialFraming, Modulo1::SendsAudioAlarm, Modulo1::HasWeekdayRepeat,
    Modulo1::RepeatRuleEndsWithCount, Modulo1::LeavesEmptyLogoSlotBlank, Modulo1::HasCustomMelodies,
    Modulo1::HasColourDisplay, Modulo1::HasTallScreen, Modulo1::NamesSmsArchiveInFull, Modulo1::KeepsSmsArchiveInData,
    Modulo1::TakesLongNotes, Modulo1::SettingsLackCalendar, Modulo1::CountsOneMelodyTooMany,
};

// This compares the counts only. One row number is used for both arrays, so a new predicate must
// go to the same place in each; two swapped entries would still compile and then be tested against
// each other's models.
static_assert(std::size(kCurrent) == std::size(kPredicates));

// Gives the indices from 0 up to ModelCount - 1 and then 255, the value for a phone that is not
// supported, so each predicate is also asked about that one.
QList<int> allModels()
{
    QList<int> list;
    for (int m = 0; m < ModelCount; ++m)
        list << m;
    return list << 255;
}

} // namespace

class tst_ModelTables : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and each data row. The tests leave PhoneModel and LangBase
    // changed without putting them back, so a test must not count on what the one before it has
    // set.
    void init()
    {
        StringTable::resetForTests();
        ModelTables::resetForTests();
    }

    void predicateMatrix_data()
    {
        QTest::addColumn<int>("row");
        // The row carries just its number, because the test needs it for both arrays.
        for (int r = 0; r < int(std::size(kPredicates)); ++r)
            QTest::newRow(kPredicates[r].name) << r;
    }
    // Turns the list of a row into a set and asks the predicate about each model, so a wrong true
    // is found as well as a wrong false. With "4 22" the answer must be true for 4 and 22 and
    // false for 5, 23 and 255.
    void predicateMatrix()
    {
        QFETCH(int, row);
        const Row &p = kPredicates[row];
        QSet<int> expected;
        for (const QString &n : QString::fromLatin1(p.models).split(u' '))
            expected.insert(n.toInt());
        for (int model : allModels()) {
            const bool want = expected.contains(model);
            QVERIFY2(p.predicate(model) == want, qPrintable(QStringLiteral("model %1").arg(model)));
            // The form without a parameter must follow PhoneModel at the time of the call. The
            // variable changes in each round, so a result remembered from an earlier model would
            // show. The value 255 still fits into the quint8.
            PhoneModel = quint8(model);
            QVERIFY2(kCurrent[row]() == want, qPrintable(QStringLiteral("current model %1").arg(model)));
        }
    }

    void maxReminders()
    {
        for (int model : allModels()) {
            // The step lies between 3 and 4: model 3 gives 30, model 4 gives 50, and 255 falls on
            // the side of 50 as well.
            const int want = model <= 3 ? 30 : 50;
            QCOMPARE(Modulo1::MaxReminders(model), want);
            PhoneModel = quint8(model);
            QCOMPARE(Modulo1::MaxReminders(), want);
        }
    }

    void namesAndCapacities_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("appName");
        QTest::addColumn<int>("capacity");
        // This array and the next are read by model index up to ModelCount, with no check of their
        // length. A new model therefore needs an entry in both, at its own index, or the loop
        // reads past their end.
        const char *names[] = {"D25", "S35", "C35", "M35", "SL45", "S45", "ME45", "C45", "M50", "A50", "C55", "S55",
                               "SL55", "M55", "C60", "C62", "MC60", "CF62", "A65", "C65", "CX65", "M65", "S65", "SL65"};
        // Zero is an expected capacity here, at index 15 and from 17 on, so code that divides by
        // the capacity or loops over it has to allow for it.
        const int capacity[] = {50, 100, 100, 100, 50, 50, 50, 50, 50, 50, 50, 50,
                                50, 50, 100, 0, 100, 0, 0, 0, 0, 0, 0, 0};
        for (int m = 0; m < ModelCount; ++m)
            QTest::newRow(names[m]) << m << QString::fromLatin1(names[m])
                                    << QStringLiteral("Marenta ") + QString::fromLatin1(names[m]) << capacity[m];
    }
    void namesAndCapacities()
    {
        QFETCH(int, model);
        QFETCH(QString, name);
        QFETCH(QString, appName);
        QFETCH(int, capacity);
        QCOMPARE(PhoneModelList.at(model), name);
        // The name is checked in the table and through the function, so a function that built it
        // in another way could not drift from the table unnoticed.
        QCOMPARE(AppNames.at(model), appName);
        QCOMPARE(Modulo1::AppNameOf(model), appName);
        // Converted to int so that both sides of the comparison have the same type.
        QCOMPARE(int(DefaultPbCapacity.at(model)), capacity);
    }

    // Message box titles may be asked for before the settings are loaded.
    void initTestCase()
    {
        // Qt Test calls initTestCase() once, before the first init(). The tables are therefore
        // seen as they stand at program start, with no reset and no InitTables() before them, and
        // the name of model 0 shows that PhoneModel starts at 0.
        QCOMPARE(AppNames.size(), ModelCount);
        QCOMPARE(Modulo1::AppName(), QStringLiteral("Marenta D25"));
    }

    void emptiedNamesGiveNoTitle()
    {
        // With an empty list even a valid index such as 5 must give an empty string and not read
        // outside the list. FillAppNames() then has to build the names again from nothing.
        AppNames.clear();
        QCOMPARE(Modulo1::AppNameOf(5), QString());
        Modulo1::FillAppNames();
        QCOMPARE(Modulo1::AppNameOf(5), QStringLiteral("Marenta S45"));
    }

    void notSupportedHasNoAppName()
    {
        PhoneModel = ModelNotSupported;
        QCOMPARE(Modulo1::AppName(), QString());
        // 24 is the first index past the last model and -1 lies below the first, so both ends of
        // the range are covered, besides the not supported value above.
        QCOMPARE(Modulo1::AppNameOf(24), QString());
        QCOMPARE(Modulo1::AppNameOf(-1), QString());
    }

    void nameTablesFollowTheLanguage()
    {
        QCOMPARE(PbMemoryNames, QStringList({"SIM", "Special SIM", "Phone", "Own numbers", "VIP phonebook"}));
        QCOMPARE(RegStateNames, QStringList({"Not checked in", "Checked in", "Seeking a network",
                                             "Check-in denied by network", "Unknown", "Registered, roaming"}));
        QCOMPARE(PowerSourceNames, QStringList({"From battery", "External (battery present)",
                                                "External (battery not present)", "Error"}));
        // Nine names, as many as there are codes in LockFacilities below. The name at 7 stands at
        // the same index as the code "AI", so an entry added to one list needs its partner in the
        // other.
        QCOMPARE(LockNames.size(), 9);
        QCOMPARE(LockNames.at(7), QStringLiteral("Bar all incoming calls"));
        // The same words as in the next list, but each with a blank at its end. The comparison is
        // exact, so trimming the texts would fail here.
        QCOMPARE(ServiceClassNames, QStringList({"Voice ", "Fax ", "Data "}));
        QCOMPARE(DivertClassNames, QStringList({"Voice", "Fax", "Data"}));
        // Kept in a variable because it is compared twice: these codes must be the same after the
        // change of language, unlike the names.
        const QStringList facilities = {"CS", "PS", "SC", "FD", "AO", "OI", "OX", "AI", "IR"};
        QCOMPARE(LockFacilities, facilities);
        const auto capacities = DefaultPbCapacity;

        // The language has to be set before InitTables(), which fills the tables with the texts of
        // the language in force at that moment. In the other order the tables would still hold the
        // earlier texts.
        LangBase = StringTable::BaseOf(StringTable::German);
        Modulo1::InitTables();
        QCOMPARE(PbMemoryNames.at(0), StringTable::Text(333, StringTable::German));
        // Index 8 is the last lock name, and index 2 below is the last class name. An entry
        // missing earlier in a list would shift these, so checking the end covers more than
        // checking the start.
        QCOMPARE(LockNames.at(8), StringTable::Text(356, StringTable::German));
        QCOMPARE(DivertClassNames.at(2), StringTable::Text(455, StringTable::German));
        // The checks above compare with the string table itself and would also pass if it gave
        // English texts for German. This one compares with the English word and rules that out.
        QVERIFY(PbMemoryNames.at(2) != QStringLiteral("Phone"));
        QCOMPARE(LockFacilities, facilities);
        QVERIFY(DefaultPbCapacity == capacities);
    }
};

// No window system is needed, as this main makes a QCoreApplication. The .moc file has to be
// included below because the class with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(tst_ModelTables)
#include "tst_model_tables.moc"
