// The phonebook file (".rub"): both forms written byte for byte, loaded by
// selector (skipping memories by their counts), the group suffixes, the
// files that must fail (another magic text, a capacity of 251, a record out
// of place, a file cut short, no service centre) with the table untouched
// and the flags cleared, another memory's file, and a save that cannot be
// written leaving the old file whole; names Windows-1252 cannot hold in the
// UTF-8 form, back from every selector, its records laid out byte by byte
// and refused when damaged, and names above ASCII that Windows-1252 holds
// kept in its bytes.

#include "files/file_io.h"
#include "files/phonebook_file.h"
#include "files_test_tables.h"
#include "core/model_tables.h"
#include "sms/sms_table.h"
#include "test_support.h"

#include <QTest>

using namespace FilesTest;

namespace {

// V1: SIM 2 locations (Mario, one free), FD none, ME Anna (VIP), ON none.
void v1Table()
{
    memory(MemorySim, 2, 1, 14);
    memory(MemoryFixedDialling, 0, 0, 14);
    memory(MemoryPhone, 1, 1, 18);
    memory(MemoryOwnNumbers, 0, 0, 14);
    put(MemorySim, 1, QStringLiteral("Mario"), QStringLiteral("+39061234"));
    put(MemoryPhone, 1, QStringLiteral("Anna"), QStringLiteral("0612"), 1);
    SmscNumber = QStringLiteral("+393359609600");
    SmscLoaded = true;
}

const char *V1Hex =
    "00313440313440313840313440202020204D6172656E746120443235202D2046696C652052756272696361202020200000"
    "00312020202020202020202020202020203220202020202020202020202020202020202020202020202020202020200000"
    "014D6172696F20202020202020202020202B33393036313233342020202020202020202020202020202020202020200000"
    "02202020202020202020202020202020202020202020202020202020202020202020202020202020202020202020200000"
    "01302020202020202020202020202020203020202020202020202020202020202020202020202020202020202020200000"
    "02312020202020202020202020202020203120202020202020202020202020202020202020202020202020202020200000"
    "01416E6E61212020202020202020202020303631322020202020202020202020202020202020202020202020202020FFFF"
    "03302020202020202020202020202020203020202020202020202020202020202020202020202020202020202020200000"
    "63534D53432020202020202020202020202B33393333353936303936303020202020202020202020202020202020200000";

const char *V2Hex =
    "01313420202020202020202020202020204D6172656E746120443235202D2046696C652052756272696361202020200000"
    "00312020202020202020202020202020203220202020202020202020202020202020202020202020202020202020200000"
    "014D6172696F00202020202020202020202B33393036313233342020202020202020202020202020202020202020200000"
    "02002020202020202020202020202020202020202020202020202020202020202020202020202020202020202020200000";

// A record whose name and number take these octets.
QByteArray recordOf(int nameOctets, int numberOctets, quint8 pos, const QByteArray &name, const QByteArray &number,
                    qint16 flag)
{
    QByteArray r(1, char(pos));
    r += name.leftJustified(nameOctets, ' ', true) + number.leftJustified(numberOctets, ' ', true);
    r += char(quint16(flag) & 0xFF);
    r += char(quint16(flag) >> 8);
    return r;
}

QByteArray record(quint8 pos, const QByteArray &name, const QByteArray &number, qint16 flag = 0)
{
    return recordOf(16, 30, pos, name, number, flag);
}

// A record of the UTF-8 form: 48 octets of name, 90 of number.
QByteArray utf8Record(quint8 pos, const QByteArray &name, const QByteArray &number, qint16 flag = 0)
{
    return recordOf(48, 90, pos, name, number, flag);
}

const QByteArray Utf8Mark("\xEF\xBB\xBF");

// Names in four scripts and the characters a file format might trip on.
struct Named { int memory; int location; QString name; QString number; quint8 group; };
const QList<Named> &everyScript()
{
    static const QList<Named> names = {
        {MemorySim, 6, u"\u039D\u03AF\u03BA\u03BF\u03C2 \u03A0\u03B1\u03C0\u03C0\u03AC\u03C2"_qs, u"+306912345678"_qs, 0},
        {MemorySim, 7, u"\u0418\u0432\u0430\u043D \u041F\u0435\u0442\u0440\u043E\u0432"_qs, u"+74951234567"_qs, 1},
        {MemorySim, 8, u"5\u20AC^ c:\\dir;x"_qs, u"0612"_qs, 0},
        {MemoryPhone, 4, u"\u0393\u03B9\u03CE\u03C1\u03B3\u03BF\u03C2 \u039B\u03AC\u03BC"_qs, u"+302101234567"_qs, 2},
        {MemoryPhone, 15, u"Zbigniew \u0141ukasik"_qs, u"+48221234567"_qs, 0},
        // Pasted from a file that began with a byte-order mark.
        {MemoryPhone, 16, u"\uFEFFAnna Rossi"_qs, u"+39061234567"_qs, 0},
    };
    return names;
}

} // namespace

class TestPhonebookFile : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        TestSupport::resetProgramState();
        PhonebookStore::resetForTests();
        Modulo1::ResetSmsTableState();
        PhoneModel = 5; // S45: no phonebook groups
    }

    void allFormIsV1()
    {
        v1Table();
        QVERIFY(Modulo1::SavePhonebookFile(path("v1.rub"), 0));
        const QByteArray bytes = bytesOf(path("v1.rub"));
        QCOMPARE(bytes.size(), 441);
        QCOMPARE(bytes.toHex().toUpper(), QByteArray(V1Hex));
    }

    void singleFormIsV2()
    {
        v1Table();
        Phonebooks[MemorySim][2].Gruppo = 1; // a stale group on a free location writes NUL
        QVERIFY(Modulo1::SavePhonebookFile(path("v2.rub"), 1));
        QCOMPARE(bytesOf(path("v2.rub")).toHex().toUpper(), QByteArray(V2Hex));
    }

    void staleGroupOnFreeLocationLoadsBackFree()
    {
        v1Table();
        Phonebooks[MemorySim][2].Gruppo = 1;
        QVERIFY(Modulo1::SavePhonebookFile(path("sim.rub"), 1));
        PhonebookStore::resetForTests();
        QVERIFY(Modulo1::LoadPhonebookFile(path("sim.rub"), 1));
        QCOMPARE(Phonebooks[MemorySim][1].Nome, QStringLiteral("Mario"));
        QCOMPARE(Phonebooks[MemorySim][1].Gruppo, quint8(0));
        QVERIFY(Phonebooks[MemorySim][2].Pos.isEmpty());
        QCOMPARE(PbCapacity[MemorySim], qint16(2));
        QCOMPARE(PbMaxNameLen[MemorySim], quint8(14));
        QVERIFY(PbLoaded[MemorySim] && PbLoaded[MemoryVipView]);
        QVERIFY(!PbLoaded[MemoryPhone]);
    }

    void suffixAloneIsNoEntry()
    {
        // A file of an older writer that gave a free location the suffix of
        // its stale group ("!") loads that location as free.
        QByteArray bytes = QByteArray::fromHex(V2Hex);
        bytes[3 * 49 + 1] = '!';
        QVERIFY(write(path("old.rub"), bytes));
        QVERIFY(Modulo1::LoadPhonebookFile(path("old.rub"), 1));
        QVERIFY(!Phonebooks[MemorySim][1].Pos.isEmpty());
        QVERIFY(Phonebooks[MemorySim][2].Pos.isEmpty());
        QVERIFY(!Phonebooks[MemorySim][2].VIP);
    }

    void v3SizeFromCapacities()
    {
        const int caps[] = {250, 10, 100, 3};
        for (int m = 0; m < 4; ++m)
            memory(m, caps[m], 0);
        SmscLoaded = true;
        QVERIFY(Modulo1::SavePhonebookFile(path("v3.rub"), 0));
        QCOMPARE(bytesOf(path("v3.rub")).size(), 369 * 49);
        // The largest values the header fields take read back: 250
        // locations, a longest name of 255.
        put(MemorySim, 250, QStringLiteral("Last"), QStringLiteral("250"));
        PbMaxNameLen[MemoryPhone] = 255;
        QVERIFY(Modulo1::SavePhonebookFile(path("v3.rub"), 0));
        PhonebookStore::resetForTests();
        QVERIFY(Modulo1::LoadPhonebookFile(path("v3.rub"), 255));
        QCOMPARE(PbCapacity[MemorySim], qint16(250));
        QCOMPARE(Phonebooks[MemorySim][250].Nome, QStringLiteral("Last"));
        QCOMPARE(PbMaxNameLen[MemoryPhone], quint8(255));
    }

    void loadPhoneAloneFromAllForm()
    {
        QVERIFY(write(path("v1.rub"), QByteArray::fromHex(V1Hex)));
        put(MemorySim, 1, QStringLiteral("Keep"), QStringLiteral("111"));
        PbCapacity[MemorySim] = 7;
        QVERIFY(Modulo1::LoadPhonebookFile(path("v1.rub"), 3));
        const PhonebookEntry &anna = Phonebooks[MemoryPhone][1];
        QCOMPARE(anna.Nome, QStringLiteral("Anna"));
        QCOMPARE(anna.Numero, QStringLiteral("0612"));
        QVERIFY(anna.VIP);
        QCOMPARE(anna.Gruppo, quint8(1));
        QCOMPARE(anna.Pos, QStringLiteral("1"));
        QCOMPARE(PbMaxNameLen[MemoryPhone], quint8(18));
        QCOMPARE(PbCapacity[MemoryPhone], qint16(1));
        QCOMPARE(SmscNumber, QStringLiteral("+393359609600"));
        QVERIFY(SmscLoaded);
        // SIM skipped by its count: untouched.
        QCOMPARE(Phonebooks[MemorySim][1].Nome, QStringLiteral("Keep"));
        QCOMPARE(PbCapacity[MemorySim], qint16(7));
        QVERIFY(!PbLoaded[MemorySim]);
        QVERIFY(PbLoaded[MemoryPhone] && PbLoaded[MemoryVipView]);
    }

    void loadAllThenSaveGivesTheSameBytes()
    {
        const QByteArray v1 = QByteArray::fromHex(V1Hex);
        QVERIFY(write(path("v1.rub"), v1));
        QVERIFY(Modulo1::LoadPhonebookFile(path("v1.rub"), 255));
        for (int m = 0; m < 4; ++m)
            QVERIFY(PbLoaded[m]);
        QCOMPARE(PbUsed[MemorySim], qint16(1));
        QVERIFY(Modulo1::SavePhonebookFile(path("again.rub"), 0));
        QCOMPARE(bytesOf(path("again.rub")), v1);
    }

    void groupsModelWritesSuffixes()
    {
        PhoneModel = 7; // C45: phonebook groups
        memory(MemorySim, 3, 3);
        for (int m = 1; m < 4; ++m)
            memory(m, 0, 0);
        put(MemorySim, 1, QStringLiteral("Luca"), QStringLiteral("1"), 2);
        put(MemorySim, 2, QStringLiteral("SixteenCharsName"), QStringLiteral("2"), 5);
        put(MemorySim, 3, QStringLiteral("NoNumber"), QString(), 3);
        SmscLoaded = true;
        QVERIFY(Modulo1::SavePhonebookFile(path("g.rub"), 0));
        const QByteArray bytes = bytesOf(path("g.rub"));
        QCOMPARE(bytes.mid(2 * 49 + 1, 16), QByteArray("Luca\xA1").leftJustified(16, ' '));
        QCOMPARE(bytes.mid(3 * 49 + 1, 16), QByteArray("SixteenCharsName"));
        QCOMPARE(bytes.mid(4 * 49 + 1, 16), QByteArray("NoNumber").leftJustified(16, ' '));
        PhonebookStore::resetForTests();
        QVERIFY(Modulo1::LoadPhonebookFile(path("g.rub"), 255));
        QCOMPARE(Phonebooks[MemorySim][1].Nome, QStringLiteral("Luca"));
        QCOMPARE(Phonebooks[MemorySim][1].Gruppo, quint8(2));
        // The 16-character name lost its suffix; its own last letter decodes as no group.
        QCOMPARE(Phonebooks[MemorySim][2].Nome, QStringLiteral("SixteenCharsName"));
        QCOMPARE(Phonebooks[MemorySim][2].Gruppo, quint8(0));
    }

    void emptySmscLoadsEmpty()
    {
        for (int m = 0; m < 4; ++m)
            memory(m, 0, 0);
        SmscLoaded = true;
        QVERIFY(Modulo1::SavePhonebookFile(path("e.rub"), 0));
        SmscNumber = QStringLiteral("x");
        SmscLoaded = false;
        QVERIFY(Modulo1::LoadPhonebookFile(path("e.rub"), 255));
        QCOMPARE(SmscNumber, QString());
        QVERIFY(SmscLoaded);
    }

    void notLoadedAndNotConnectedWritesNothing()
    {
        v1Table();
        PbLoaded[MemoryOwnNumbers] = false;
        QVERIFY(!Modulo1::SavePhonebookFile(path("none.rub"), 0));
        QVERIFY(!QFile::exists(path("none.rub")));
        QVERIFY(!Modulo1::SavePhonebookFile(path("none.rub"), 2));
    }

    void badFilesFail_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("selector");
        const QByteArray v1 = QByteArray::fromHex(V1Hex);
        QByteArray wrongMagic = v1;
        wrongMagic[18] = 'X';
        QByteArray cap251 = record(0, "16@16@16@16@", "Marenta D25 - File Rubrica") + record(0, "0", "251");
        QByteArray misplaced = v1;
        misplaced[2 * 49] = 5; // SIM location 1 recorded as 5
        QByteArray countPastEnd = record(0, "16@16@16@16@", "Marenta D25 - File Rubrica") + record(0, "0", "200");
        QByteArray skipPastEnd = record(0, "16@16@16@16@", "Marenta D25 - File Rubrica") + record(0, "0", "200");
        QByteArray noSmsc = v1.left(8 * 49);
        QByteArray wrongSmsc = v1;
        wrongSmsc[8 * 49] = 98;
        QTest::newRow("wrong magic") << wrongMagic << 255;
        QTest::newRow("capacity 251") << cap251 << 255;
        QTest::newRow("location out of place") << misplaced << 255;
        QTest::newRow("count past the end") << countPastEnd << 255;
        QTest::newRow("skip past the end") << skipPastEnd << 3;
        QTest::newRow("no service centre") << noSmsc << 255;
        QTest::newRow("service centre misplaced") << wrongSmsc << 3;
        QTest::newRow("cut in a record") << v1.left(5 * 49 + 20) << 255;
        QTest::newRow("empty") << QByteArray() << 255;
        QTest::newRow("hostile count text") << record(0, "1@1@1@1@", "Marenta D25 - File Rubrica") + record(0, "0", "-3")
                                            << 255;
        const QByteArray utf8Head = Utf8Mark + utf8Record(1, "14", "Marenta D25 - File Rubrica") + utf8Record(0, "1", "1");
        QTest::newRow("UTF-8 form, a name of no UTF-8") << utf8Head + utf8Record(1, "\xD0 broken", "1") << 1;
        QTest::newRow("UTF-8 form, cut in a record") << utf8Head + utf8Record(1, "\xD0\x96", "1").left(60) << 1;
        QTest::newRow("UTF-8 form read as Windows-1252 records")
            << Utf8Mark + record(1, "14", "Marenta D25 - File Rubrica") + record(0, "0", "0") << 1;
    }

    void badFilesFail()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, selector);
        QVERIFY(write(path("bad.rub"), bytes));
        v1Table();
        PbLoaded.fill(true);
        Phonebooks[MemoryPhone][5].Nome = QStringLiteral("Stay");
        PbLoaded[MemoryOwnNumbers] = false;
        const auto loadedBefore = PbLoaded;
        QVERIFY(!Modulo1::LoadPhonebookFile(path("bad.rub"), quint8(selector)));
        // Refused whole: the table and its flags as they were, and why.
        QCOMPARE(PbLoaded, loadedBefore);
        QVERIFY(!FileIo::LastRefusal().isEmpty());
        QCOMPARE(Phonebooks[MemorySim][1].Nome, QStringLiteral("Mario"));
        QCOMPARE(Phonebooks[MemoryPhone][1].Nome, QStringLiteral("Anna"));
        QCOMPARE(Phonebooks[MemoryPhone][5].Nome, QStringLiteral("Stay"));
        QCOMPARE(PbCapacity[MemorySim], qint16(2));
        QCOMPARE(SmscNumber, QStringLiteral("+393359609600"));
    }

    void missingFileFails()
    {
        PbLoaded.fill(true);
        QVERIFY(!Modulo1::LoadPhonebookFile(path("missing.rub"), 255));
        for (int m = 0; m <= 4; ++m)
            QVERIFY(PbLoaded[m]);
        QCOMPARE(FileIo::LastRefusal(), QStringLiteral("The file missing.rub cannot be read."));
    }

    void anotherMemorysFileLoadsNothing()
    {
        // A phone-phonebook file opened for the SIM: a failure that reads
        // nothing, so the table and its flags stay as they were.
        v1Table();
        QVERIFY(Modulo1::SavePhonebookFile(path("me.rub"), 3));
        Phonebooks[MemoryPhone][1].Nome = QStringLiteral("Changed");
        PbLoaded[MemoryVipView] = true;
        QVERIFY(!Modulo1::LoadPhonebookFile(path("me.rub"), 1));
        QCOMPARE(Phonebooks[MemoryPhone][1].Nome, QStringLiteral("Changed"));
        QVERIFY(PbLoaded[MemorySim] && PbLoaded[MemoryPhone] && PbLoaded[MemoryVipView]);
        // Asked for every phonebook it holds, or for its own, it loads.
        for (quint8 selector : {quint8(255), quint8(3)}) {
            Phonebooks[MemoryPhone][1].Nome = QStringLiteral("Changed");
            Phonebooks[MemorySim][1].Nome = QStringLiteral("Kept");
            QVERIFY(Modulo1::LoadPhonebookFile(path("me.rub"), selector));
            QCOMPARE(Phonebooks[MemoryPhone][1].Nome, QStringLiteral("Anna"));
            QCOMPARE(Phonebooks[MemorySim][1].Nome, QStringLiteral("Kept"));
        }
        // A first position that names no form at all reads nothing either.
        QByteArray odd = bytesOf(path("me.rub"));
        odd[0] = 2;
        QVERIFY(write(path("odd.rub"), odd));
        Phonebooks[MemoryPhone][1].Nome = QStringLiteral("Changed");
        QVERIFY(!Modulo1::LoadPhonebookFile(path("odd.rub"), 3));
        QCOMPARE(Phonebooks[MemoryPhone][1].Nome, QStringLiteral("Changed"));
        QVERIFY(PbLoaded[MemoryPhone]);
    }

    void nameLengthFallback()
    {
        // A length that is not a byte abandons the list: the field's
        // leading number serves every memory loaded.
        QByteArray bytes = record(0, "20@x@", "Marenta D25 - File Rubrica");
        for (int m = 0; m < 4; ++m)
            bytes += record(quint8(m), "0", "0");
        bytes += record(99, "SMSC", "");
        QVERIFY(write(path("f.rub"), bytes));
        QVERIFY(Modulo1::LoadPhonebookFile(path("f.rub"), 255));
        for (int m = 0; m < 4; ++m) {
            QCOMPARE(PbMaxNameLen[m], quint8(20));
            QVERIFY(PbLoaded[m]);
        }
    }

    // Names Windows-1252 cannot hold make the UTF-8 form, and every one of
    // them comes back, in each form and from each selector.
    void everyCharacterComesBack_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("save");
        QTest::addColumn<int>("load");
        QTest::newRow("all phonebooks") << 5 << 0 << 255;
        QTest::newRow("all phonebooks, caller groups") << 7 << 0 << 255;
        QTest::newRow("phone memory from all phonebooks") << 5 << 0 << 3;
        QTest::newRow("SIM alone") << 5 << 1 << 1;
        QTest::newRow("phone alone, caller groups") << 7 << 3 << 3;
    }
    void everyCharacterComesBack()
    {
        QFETCH(int, model);
        QFETCH(int, save);
        QFETCH(int, load);
        PhoneModel = quint8(model);
        memory(MemorySim, 10, 3);
        memory(MemoryFixedDialling, 0, 0);
        memory(MemoryPhone, 20, 2);
        memory(MemoryOwnNumbers, 0, 0);
        for (const Named &n : everyScript())
            put(n.memory, n.location, n.name, n.number, n.group);
        SmscNumber = u"+393359609600"_qs;
        SmscLoaded = true;
        QVERIFY(Modulo1::SavePhonebookFile(path("every.rub"), quint8(save)));
        const QByteArray bytes = bytesOf(path("every.rub"));
        QVERIFY(bytes.startsWith(Utf8Mark));
        const int records = save == 0 ? 1 + 4 + 30 + 1 : 1 + 1 + (save == 1 ? 10 : 20);
        QCOMPARE(bytes.size(), 3 + records * 141);
        QVERIFY(!bytes.contains("??"));

        PhonebookStore::resetForTests();
        QVERIFY2(Modulo1::LoadPhonebookFile(path("every.rub"), quint8(load)), qPrintable(FileIo::LastRefusal()));
        const int only = load == 255 ? -1 : load - 1;
        for (const Named &n : everyScript()) {
            const PhonebookEntry &e = Phonebooks[n.memory][n.location];
            if (only >= 0 && n.memory != only) {
                QVERIFY(e.Pos.isEmpty());
                continue;
            }
            QCOMPARE(e.Nome, n.name);
            QCOMPARE(e.Numero, n.number);
            // The S45 keeps the VIP mark alone; the C45 every group.
            const quint8 group = model == 7 || n.group == 1 ? n.group : 0;
            QCOMPARE(e.Gruppo, group);
            QCOMPARE(e.VIP, n.group == 1);
        }
        QCOMPARE(PbCapacity[MemoryPhone], qint16(only == 0 ? 0 : 20));
    }

    // The UTF-8 form record by record: the names cut to 16 characters as
    // in Windows-1252, whatever their octets.
    void utf8FormLayout()
    {
        memory(MemorySim, 1, 1, 14);
        put(MemorySim, 1, u"\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416"_qs,
            u"+7"_qs, 1);
        QVERIFY(Modulo1::SavePhonebookFile(path("sim.rub"), 1));
        QByteArray expected = Utf8Mark;
        expected += utf8Record(1, "14", "Marenta D25 - File Rubrica");
        expected += utf8Record(0, "1", "1");
        // Sixteen characters fill the field: the VIP mark is cut, as in Windows-1252.
        expected += utf8Record(1, u"\u0416"_qs.repeated(16).toUtf8(), "+7", -1);
        QCOMPARE(bytesOf(path("sim.rub")).toHex(), expected.toHex());
    }

    // A file that Windows-1252 holds stays as it always was, byte for byte,
    // also with its characters above ASCII.
    void windows1252NamesKeepTheirBytes()
    {
        memory(MemorySim, 2, 2, 14);
        put(MemorySim, 1, u"Citt\u00E0 5\u20AC"_qs, u"+39061234"_qs);
        put(MemorySim, 2, u"c:\\dir;^"_qs, u"0612"_qs);
        QVERIFY(Modulo1::SavePhonebookFile(path("latin.rub"), 1));
        const QByteArray expected = record(1, "14", "Marenta D25 - File Rubrica") + record(0, "2", "2")
                                    + record(1, QByteArray("Citt\xE0 5\x80") + '\0', "+39061234")
                                    + record(2, QByteArray("c:\\dir;^") + '\0', "0612");
        QCOMPARE(bytesOf(path("latin.rub")).toHex(), expected.toHex());
    }

    void unwritableSaveKeepsTheOldFile()
    {
        v1Table();
        const QString folder = path("locked");
        QVERIFY(QDir().mkpath(folder));
        const QString file = folder + QStringLiteral("/old.rub");
        QVERIFY(write(file, "old content"));
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        const bool saved = Modulo1::SavePhonebookFile(file, 0);
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        if (saved)
            QSKIP("the folder stays writable (running as root)");
        QCOMPARE(bytesOf(file), QByteArray("old content"));
        QVERIFY(!Modulo1::SavePhonebookFile(path("no/such/folder/x.rub"), 0));
    }
};

QTEST_GUILESS_MAIN(TestPhonebookFile)
#include "tst_phonebook_file.moc"
