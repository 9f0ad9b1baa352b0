// One search through every store: the four phonebook memories of 250
// entries each, 500 contacts, the 150 SMS slots, an SMS disk archive of N
// messages and 500 organiser items, all filled in memory on an S55 (IrMC
// address book, organiser). Each round runs the search of all five stores
// (Search::SearchStore, what the Find button runs, without the window) for
// a text ("mar": names, descriptions, message texts, the parties' names)
// and for a number (the number rule on every number field). The archive of
// N and the archive of 2N messages are searched in turn, round by round;
// the figures are the median, the fastest and the slowest round and the
// middle half (25th to 75th percentile) of each, and the ratio of the
// medians shows how the search grows with the archive. Each round is timed
// twice: on the wall clock, and as the processor time the thread used,
// which a machine busy with other work does not inflate.
//
// The archive searched is the program's own list, as in the program: the
// archives of N and 2N messages are swapped into it, never copied (a copy
// would share the list's data, and the search's first look would then copy
// every message again, a cost of the bench that the program never pays).
// The lines "figure: <name> <value>" are for bench/compare_builds.sh.
//
//   bench_search_stores [messages] [rounds]

#include "addressbook/address_book.h"
#include "addressbook/addressbook_services.h"
#include "addressbook/caller_groups.h"
#include "core/app_settings.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "organiser/organiser_items.h"
#include "phonebook/phonebook_services.h"
#include "phonebook/phonebook_store.h"
#include "search/store_search.h"
#include "sms/archive/archive_tables.h"
#include "sms/sms_table.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <utility>

namespace {

constexpr quint8 S55 = 11;

const QStringList Words{"ciao", "domani", "alle", "ore", "riunione", "mare", "Marco", "ufficio", "cena", "treno",
                        "arrivo", "sera", "grazie", "mille", "ok", "va", "bene", "partenza", "casa", "lavoro",
                        "Roma", "Milano", "chiamami", "appena", "puoi", "pranzo", "venerdi", "sabato", "film", "auguri"};
const QStringList Names{"Rossi", "Bianchi", "Verdi", "Russo", "Ferrari", "Esposito", "Romano", "Colombo", "Ricci",
                        "Marino", "Greco", "Bruno", "Gallo", "Conti", "De Luca", "Costa", "Giordano", "Mancini"};

QString words(QRandomGenerator &random, int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << Words.at(random.bounded(int(Words.size())));
    return out.join(u' ');
}

QString name(QRandomGenerator &random)
{
    return Names.at(random.bounded(int(Names.size()))) + u' ' + Words.at(random.bounded(int(Words.size())));
}

QString mobile(int k) { return QStringLiteral("+39347%1").arg(1000000 + k); }

void fillPhoneStores(QRandomGenerator &random)
{
    for (int memory = 0; memory < PbMemoryCount; ++memory) {
        PbCapacity[size_t(memory)] = 250;
        for (int location = 1; location <= 250; ++location)
            Phonebooks[size_t(memory)][size_t(location)] = {QStringLiteral("%1").arg(location, 3, 10, QLatin1Char('0')),
                                                            name(random), mobile(memory * 250 + location), false,
                                                            quint8(random.bounded(9))};
    }
    AddressBookTable::resetToFreeElement();
    for (int i = 0; i < 500; ++i) {
        AddressBookEntry c;
        c.Pos = qint16(i);
        c.Cognome = Names.at(random.bounded(int(Names.size())));
        c.Nome = Words.at(random.bounded(int(Words.size())));
        c.NumCasa = QStringLiteral("06%1").arg(100000 + i);
        c.NumCell = mobile(2000 + i);
        c.NumLavoro = QStringLiteral("02%1").arg(200000 + i);
        c.Ditta = words(random, 2);
        c.Citta = Words.at(random.bounded(int(Words.size())));
        c.Email = c.Nome + QStringLiteral("@example.org");
        c.Gruppo = quint8(random.bounded(9));
        AddressBook.append(c);
    }
    AddressBookLoaded = true;
    for (int slot = 1; slot <= SmsTableSlots; ++slot) {
        SmsRecord &sms = SmsTable[size_t(slot)];
        sms.Stato = quint8(random.bounded(4));
        sms.Numero = mobile(random.bounded(3000));
        sms.Testo = words(random, 4 + random.bounded(20));
        sms.Lunghezza = qint16(sms.Testo.size());
        sms.setData(QStringLiteral("04031512300000"));
    }
    OrganiserItems = {OrganiserItem{}};
    for (int i = 1; i <= 500; ++i) {
        OrganiserItem item;
        item.Pos = qint16(i);
        item.Tipo = OrgKind::Event;
        item.Testo = words(random, 3 + random.bounded(8));
        item.Categoria = QStringLiteral("Meeting");
        item.DescRicorrenza = QStringLiteral("Single");
        OrganiserItems.append(item);
    }
    for (int kind = 0; kind < CallListCount; ++kind)
        for (int row = 0; row < CallListRows; ++row)
            CallLists[size_t(kind)][size_t(row)] = {name(random), mobile(random.bounded(3000))};
}

// An archive of `messages` messages from 600 parties, half of them known
// to the phonebooks or the address book.
SmsArchiveList makeArchive(QRandomGenerator &random, int messages)
{
    SmsArchiveList list;
    list.reserve(messages);
    for (int k = 0; k < messages; ++k) {
        SmsArchiveEntry e;
        e.File = QStringLiteral("\\in\\m%1 (1).smi").arg(k);
        e.Sms.Stato = quint8(random.bounded(2) == 0 ? 1 : 3);
        e.Sms.Numero = mobile(random.bounded(600) * 4);
        e.Sms.Testo = words(random, 4 + random.bounded(26));
        e.Sms.Lunghezza = qint16(e.Sms.Testo.size());
        e.Sms.setData(QStringLiteral("04031512300000"));
        e.Indice = k + 1;
        list.append(e);
    }
    return list;
}

double threadMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double at(QList<double> values, double q)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(qMin(int(values.size()) - 1, int(q * (values.size() - 1) + 0.5)));
}

struct Figures
{
    QList<double> ms;     // wall clock
    QList<double> cpuMs;  // the thread's processor time
    int hits = 0;

    void print(const char *what) const
    {
        std::printf("  %-24s wall: median %7.2f ms, min %7.2f, max %7.2f, middle half %.2f-%.2f\n", what,
                    at(ms, 0.5), at(ms, 0), at(ms, 1), at(ms, 0.25), at(ms, 0.75));
        std::printf("  %-24s cpu:  median %7.2f ms, min %7.2f, max %7.2f, middle half %.2f-%.2f   (%d hits)\n", "",
                    at(cpuMs, 0.5), at(cpuMs, 0), at(cpuMs, 1), at(cpuMs, 0.25), at(cpuMs, 0.75), hits);
    }
};

// One search of all five stores; its time and its number of hits.
void searchAll(const Search::Query &q, Figures &figures)
{
    const Search::Options options;
    QElapsedTimer clock;
    clock.start();
    const double cpuStart = threadMs();
    int hits = 0;
    for (int store = 0; store < Search::StoreCount; ++store)
        hits += int(Search::SearchStore(store, q, options).size());
    figures.cpuMs << threadMs() - cpuStart;
    figures.ms << clock.nsecsElapsed() / 1e6;
    figures.hits = hits;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int messages = argc > 1 ? atoi(argv[1]) : 10000;
    const int rounds = argc > 2 ? atoi(argv[2]) : 21;
    PhoneModel = S55;
    LangBase = StringTable::BaseOf(StringTable::English);
    HomePrefix = QStringLiteral("+39");
    Modulo1::InitTables();
    Modulo1::InitGroupNames();
    PhonebookServices::install();
    AddressBookServices::install();

    QRandomGenerator random(20260315);
    fillPhoneStores(random);
    SmsArchiveList single = makeArchive(random, messages);
    SmsArchiveList twice = makeArchive(random, 2 * messages);
    DiskArchiveLoaded = true;

    const Search::Query text{QStringLiteral("mar"), false, false};
    const Search::Query number{QStringLiteral("03471000400"), false, false};
    Figures textN, text2N, numberN, number2N;
    std::swap(DiskArchive, single);
    searchAll(text, textN);   // a first round that is not counted
    std::swap(DiskArchive, single);
    textN = Figures{};
    for (int r = 0; r < rounds; ++r) {
        std::swap(DiskArchive, single);
        searchAll(text, textN);
        searchAll(number, numberN);
        std::swap(DiskArchive, single);
        std::swap(DiskArchive, twice);
        searchAll(text, text2N);
        searchAll(number, number2N);
        std::swap(DiskArchive, twice);
    }
    std::printf("stores: 4 x 250 phonebook entries, %lld contacts, 150 SMS slots, 500 organiser items, 30 call-list rows\n",
                static_cast<long long>(AddressBook.size() - 1));
    std::printf("one search of all five stores, %d rounds each, interleaved:\n", rounds);
    std::printf("archive of %d messages:\n", messages);
    textN.print("text \"mar\":");
    numberN.print("number \"03471000400\":");
    std::printf("archive of %d messages:\n", 2 * messages);
    text2N.print("text \"mar\":");
    number2N.print("number \"03471000400\":");
    std::printf("growth with the archive doubled (ratio of the cpu medians): text %.2f, number %.2f\n",
                at(text2N.cpuMs, 0.5) / at(textN.cpuMs, 0.5), at(number2N.cpuMs, 0.5) / at(numberN.cpuMs, 0.5));
    std::printf("figure: search.text.%d.cpu_ms %.3f\n", messages, at(textN.cpuMs, 0.5));
    std::printf("figure: search.text.%d.cpu_ms %.3f\n", 2 * messages, at(text2N.cpuMs, 0.5));
    std::printf("figure: search.text.growth %.4f\n", at(text2N.cpuMs, 0.5) / at(textN.cpuMs, 0.5));
    std::printf("figure: search.number.%d.cpu_ms %.3f\n", 2 * messages, at(number2N.cpuMs, 0.5));
    return 0;
}
