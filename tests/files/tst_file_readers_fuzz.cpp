// Every reader of the program's own files fed with damaged and random
// files: valid files with bytes changed, cut short, repeated or spliced,
// and plain noise. Nothing may crash, the tables must stay within their
// bounds, and a phonebook file that fails leaves the phonebooks as they
// were. The rounds are few in the suite; MARENTIX_FUZZ_ROUNDS asks for more
// (a long run under a sanitizer build).

#include "addressbook/address_book.h"
#include "core/model_tables.h"
#include "files/address_book_csv.h"
#include "files/address_book_ri.h"
#include "files/phonebook_file.h"
#include "files/phonebook_text_files.h"
#include "files_test_tables.h"
#include "organiser/organiser_file.h"
#include "organiser/organiser_items.h"
#include "sms/sms_table.h"
#include "test_support.h"

#include <QRandomGenerator>
#include <QTest>

#include <functional>

using namespace FilesTest;

namespace {

// An unset variable, text that is no integer, zero and negative numbers all fall back to 150. The
// loop in fuzz() calls this in its condition, so the variable is read again each round.
int rounds()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("MARENTIX_FUZZ_ROUNDS", &ok);
    return ok && n > 0 ? n : 150;
}

// Works on a copy, so the seed stays whole for the next round, while the generator is taken by
// reference so that each call moves its sequence on. bounded(n) gives 0 to n - 1, and an empty
// array has no such index, hence the isEmpty() tests.
QByteArray mutate(const QByteArray &seed, QRandomGenerator &rng)
{
    QByteArray b = seed;
    switch (rng.bounded(6)) {
    case 0: // a few bytes changed
        for (int i = 0, n = 1 + rng.bounded(8); i < n && !b.isEmpty(); ++i)
            b[rng.bounded(int(b.size()))] = char(rng.bounded(256));
        break;
    case 1: // cut short
        // The new length is at most size - 1, so a file that is not empty loses at least its last
        // byte.
        b.truncate(b.isEmpty() ? 0 : rng.bounded(int(b.size())));
        break;
    case 2: { // a piece repeated
        if (b.isEmpty())
            break;
        const int from = rng.bounded(int(b.size()));
        // mid() stops at the end of the data: with 10 bytes, from 8 and a length of 50, it copies
        // 2.
        b.insert(rng.bounded(int(b.size())), b.mid(from, rng.bounded(200)));
        break;
    }
    case 3: { // a piece removed
        if (b.isEmpty())
            break;
        b.remove(rng.bounded(int(b.size())), rng.bounded(100));
        break;
    }
    case 4: // line ends and separators that matter to the readers
        // The literal holds nine characters, the NUL among them, so bounded(9) reaches each one
        // and not the terminator.
        for (int i = 0, n = 1 + rng.bounded(6); i < n && !b.isEmpty(); ++i)
            b[rng.bounded(int(b.size()))] = "\r\n,;@'0\x00\xFF"[rng.bounded(9)];
        break;
    default: { // noise
        // resize() leaves added bytes unset; the loop then fills them all.
        b.resize(rng.bounded(3000));
        for (char &c : b)
            c = char(rng.bounded(256));
        break;
    }
    }
    return b;
}

// A failed QVERIFY returns from this function alone, so the caller must ask QTest whether the test
// has failed.
void checkBounds()
{
    for (int m = 0; m < PbMemoryCount; ++m) {
        QVERIFY(PbCapacity[m] >= 0);
        QVERIFY(PbUsed[m] >= 0);
    }
    // Index 0 of the list is a placeholder, which is why the list may not be empty and may hold
    // one more than the capacity.
    QVERIFY(!AddressBook.isEmpty());
    QVERIFY(AddressBook.size() <= AddressBookCapacity + 1);
}

} // namespace

class TestFileReadersFuzz : public QObject
{
    Q_OBJECT

    QByteArray m_rub, m_csv, m_abCsv, m_ri, m_cal;

    // Each round damages the original seed, not the last round's file, but the tables carry over
    // from round to round.
    void fuzz(const QByteArray &seed, const QString &name, const std::function<void(const QString &)> &read)
    {
        // The generator's seed depends only on the file's length, so a failing round number can be
        // reached again with the same seed file.
        QRandomGenerator rng(0x38 + quint32(seed.size()));
        const QString file = path(name);
        for (int i = 0; i < rounds(); ++i) {
            QVERIFY(write(file, mutate(seed, rng)));
            read(file);
            checkBounds();
            // Failures inside read() or checkBounds() only leave those functions; without this
            // test the loop would go on and the round would not be named.
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(QStringLiteral("round %1").arg(i)));
        }
    }

private slots:
    void initTestCase()
    {
        TestSupport::resetProgramState();
        PhonebookStore::resetForTests();
        Modulo1::ResetSmsTableState();
        PhoneModel = 7; // C45: phonebook groups
        const int caps[] = {5, 2, 4, 1};
        // The last memory has a capacity of 1, so both calls of put() address its location 1.
        for (int m = 0; m < 4; ++m) {
            memory(m, caps[m], 2);
            put(m, 1, QStringLiteral("Name%1").arg(m), QStringLiteral("+3906%1").arg(m), quint8(m * 2));
            put(m, caps[m], QStringLiteral("Last"), QStringLiteral("12"), 1);
        }
        SmscLoaded = true;
        QVERIFY(Modulo1::SavePhonebookFile(path("seed.rub"), 0));
        QVERIFY(Modulo1::SavePhonebookCsv(path("seed.csv")));
        m_rub = bytesOf(path("seed.rub"));
        m_csv = bytesOf(path("seed.csv"));
        AddressBookEntry c = contact(1, QStringLiteral("Rossi"), QStringLiteral("Mario"));
        c.NumCell = QStringLiteral("+39333");
        AddressBook = {FreeAddressBookEntry(), c, contact(4, QStringLiteral("Bianchi"), QStringLiteral("Anna"))};
        AddressBookLoaded = true;
        QVERIFY(Modulo1::SaveAddressBookCsv(path("seed_ab.csv")));
        QVERIFY(Modulo1::SaveAddressBookRi(path("seed.ri")));
        m_abCsv = bytesOf(path("seed_ab.csv"));
        m_ri = bytesOf(path("seed.ri"));
        m_cal = "005" + QByteArray("BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nDTSTART:20240311T093000\r\n"
                                   "DESCRIPTION:Test\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n").toHex().toUpper() + "\r\n";
        // Doubling gives two identical records, so the reader also meets a repeated 005.
        m_cal += m_cal;
    }

    void phonebookFile()
    {
        fuzz(m_rub, QStringLiteral("f.rub"), [](const QString &file) {
            for (quint8 selector : {quint8(255), quint8(1), quint8(3)}) {
                // Copied before each load, since an earlier selector or round may have loaded
                // successfully and changed the names.
                const auto books = Phonebooks;
                const bool loaded = Modulo1::LoadPhonebookFile(file, selector);
                if (!loaded) {
                    for (int m = 0; m < 4; ++m) {
                        for (int l = 1; l <= PbMaxLocations; ++l)
                            QCOMPARE(Phonebooks[m][l].Nome, books[m][l].Nome);
                    }
                }
                // A capacity above the limit is accepted only while that phonebook is not marked
                // loaded.
                for (int m = 0; m < 4; ++m)
                    QVERIFY(PbCapacity[m] <= PbMaxLocations || !PbLoaded[m]);
            }
        });
    }

    void phonebookCsv()
    {
        // The result is ignored because damaged files may be refused or accepted; checkBounds()
        // judges the tables either way.
        fuzz(m_csv, QStringLiteral("f.csv"), [](const QString &file) { Modulo1::LoadPhonebookCsv(file); });
    }

    void addressBookCsv()
    {
        fuzz(m_abCsv, QStringLiteral("f_ab.csv"), [](const QString &file) { Modulo1::LoadAddressBookCsv(file); });
    }

    void addressBookRi()
    {
        fuzz(m_ri, QStringLiteral("f.ri"), [](const QString &file) { Modulo1::LoadAddressBookRi(file); });
    }

    void organiserFile()
    {
        fuzz(m_cal, QStringLiteral("f.cal"), [](const QString &file) {
            // The model is global, so it is switched for this load only and then set back to the
            // one initTestCase() chose.
            PhoneModel = 11;
            Modulo1::LoadOrganiserFile(file, OrgKind::Event);
            PhoneModel = 7;
        });
    }
};

QTEST_GUILESS_MAIN(TestFileReadersFuzz)
#include "tst_file_readers_fuzz.moc"
