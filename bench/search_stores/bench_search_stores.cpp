// What a search through every store costs, and what the user waits for:
// the four phonebook memories of 250 entries each, 500 contacts, the 150
// SMS slots, an SMS disk archive of N messages and 500 organiser items,
// all filled in memory on an S55 (IrMC address book, organiser). Each
// round, for each archive size in turn (the order rotating round by round):
//   - the search function alone: Search::SearchStore of all five stores,
//     what the Find button runs, for a text ("mar": names, descriptions,
//     message texts, the parties' names) and for a number (the number rule
//     on every number field); the text search is run a second time at once
//     as well: the first one's result takes fresh memory (the window still
//     holds results of the same size), the second takes the memory the
//     first left, as the search inside Find takes the memory of the
//     results it ended; the two show how much the memory's state weighs;
//   - the window's Find as a user runs it: the main window and the search
//     window (offscreen) with every store ticked and the text "mar", a
//     click on Find, until the result list has painted its new rows (the
//     message box that follows answers at once; a user reads it over the
//     painted list); and, beside it, until the event loop has nothing left
//     to do for the Find (work put off past the first paint counts there).
//     A Find ends the results of the one before: an untimed Find of the
//     same archive goes first, so that each timed one ends results of its
//     own size, as the function's round ends its own.
// What an earlier step left waiting in the event loop runs, untimed, before
// each step.
// Each is timed on the wall clock and as the processor time of the whole
// process (all threads), which a machine busy with other work does not
// inflate. The figures are the median, the fastest and the slowest round
// and the middle half (25th to 75th percentile): the spread of each figure
// beside it. Find over the search function (both runs), taken round by
// round (they ran at the same moment of the machine), says what showing the
// hits adds;
// the time per message at each size says whether both grow linearly with
// the archive.
//
// The archive searched is the program's own list, as in the program: the
// archives are swapped into it, never copied (a copy would share the
// list's data, and the search's first look would then copy every message
// again, a cost of the bench that the program never pays).
// The lines "figure: <name> <value>" are for bench/compare_builds.sh.
//
//   bench_search_stores [--rounds R] [messages ...]      (default: 5 rounds; 10000 100000 200000)

#include "support/bench_window.h"

#include "addressbook/address_book.h"
#include "addressbook/caller_groups.h"
#include "core/app_settings.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "organiser/organiser_items.h"
#include "phonebook/phonebook_store.h"
#include "platform/user_prompts.h"
#include "search/store_search.h"
#include "search/ui/frm_search.h"
#include "shell/installed_services.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "sms/archive/archive_tables.h"
#include "sms/sms_table.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
// The result list is a tree view over a model, or (before that) a tree widget.
#include <QTreeView>
#include <QTreeWidget>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <map>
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

// The processor time of the whole process, in milliseconds.
double processMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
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
    QList<double> cpuMs;  // the process's processor time
    int hits = 0;

    void add(double wall, double cpu)
    {
        ms << wall;
        cpuMs << cpu;
    }
    void print(const char *what) const
    {
        std::printf("  %-26s wall: median %8.2f ms, min %8.2f, max %8.2f, middle half %.2f-%.2f\n", what,
                    at(ms, 0.5), at(ms, 0), at(ms, 1), at(ms, 0.25), at(ms, 0.75));
        std::printf("  %-26s cpu:  median %8.2f ms, min %8.2f, max %8.2f, middle half %.2f-%.2f   (%d hits)\n", "",
                    at(cpuMs, 0.5), at(cpuMs, 0), at(cpuMs, 1), at(cpuMs, 0.25), at(cpuMs, 0.75), hits);
    }
    double cpu() const { return at(cpuMs, 0.5); }
};

// Runs what the event loop has waiting (a fit, a layout, a paint still
// owed), untimed, so that no step is charged with what the one before it
// left behind.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// One search of all five stores by the function alone.
void searchAll(const Search::Query &q, Figures &figures)
{
    settle();
    const Search::Options options;
    QElapsedTimer clock;
    clock.start();
    const double cpuStart = processMs();
    int hits = 0;
    for (int store = 0; store < Search::StoreCount; ++store)
        hits += int(Search::SearchStore(store, q, options).size());
    figures.add(clock.nsecsElapsed() / 1e6, processMs() - cpuStart);
    figures.hits = hits;
}

// Notes the first paint of the result list's rows after the click's
// search has run (a paint during the click itself, of the button pressed,
// may still show the results before).
class PaintSeen : public QObject
{
public:
    explicit PaintSeen(QAbstractItemView *list) : list_(list) { list->viewport()->installEventFilter(this); }
    bool searched = false;
    bool painted = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && searched && list_->model()->rowCount() > 0)
            painted = true;
        return false;
    }

private:
    QAbstractItemView *list_;
};

// The window's Find, clicked, until the list has painted its new rows
// (`figures`), and until the event loop has nothing left to do for it
// (`settled`: work put off past the first paint, such as a second fit of
// the columns or a second paint, counts there).
void findInWindow(frmSearch *s, Figures &figures, Figures *settled = nullptr)
{
    settle();
    auto *list = static_cast<QAbstractItemView *>(s->ListRes);
    PaintSeen seen(list);
    // Connected after the window's own handler: runs once the search is done.
    const QMetaObject::Connection done = QObject::connect(s->pOK, &QPushButton::clicked, &seen, [&seen] {
        seen.searched = true;
    });
    QElapsedTimer clock;
    clock.start();
    const double cpuStart = processMs();
    QTest::mouseClick(s->pOK, Qt::LeftButton);
    while (!seen.painted && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    figures.add(clock.nsecsElapsed() / 1e6, processMs() - cpuStart);
    figures.hits = list->model()->rowCount();
    QObject::disconnect(done);
    if (!seen.painted)
        std::printf("note: the list did not paint its rows within a minute\n");
    if (settled) {
        settle();
        settled->add(clock.nsecsElapsed() / 1e6, processMs() - cpuStart);
        settled->hits = figures.hits;
    }
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    BenchWindow::useFolders(dir);
    QApplication app(argc, argv);
    int rounds = 5;
    QList<int> sizes;
    const QStringList args = app.arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--rounds") && i + 1 < args.size())
            rounds = qMax(1, args.at(++i).toInt());
        else if (args.at(i).toInt() > 0)
            sizes << args.at(i).toInt();
    }
    if (sizes.isEmpty())
        sizes = {10000, 100000, 200000};

    Shell::InstallServices();
    PhoneModel = S55;
    LangBase = StringTable::BaseOf(StringTable::English);
    HomePrefix = QStringLiteral("+39");
    Modulo1::InitTables();
    Modulo1::InitGroupNames();

    QRandomGenerator random(20260315);
    fillPhoneStores(random);
    std::map<int, SmsArchiveList> archives;
    for (int n : sizes)
        archives[n] = makeArchive(random, n);
    DiskArchiveLoaded = true;

    frmMain *w = Forms::instance<frmMain>();
    w->Form_Load();
    w->resize(940, 620);
    w->show();
    w->ShowSearch(0);
    frmSearch *s = Forms::slot<frmSearch>().data();
    if (!s) {
        std::printf("FAILED: no search window\n");
        return 1;
    }
    s->txtFind->setText(QStringLiteral("mar"));
    for (QCheckBox *box : s->chkFind)
        box->setChecked(true);
    if (!QTest::qWaitForWindowExposed(s))
        std::printf("note: the search window was not shown; its list may not paint\n");
    Prompts::ScriptedPrompts prompts;

    const Search::Query text{QStringLiteral("mar"), false, false};
    const Search::Query number{QStringLiteral("03471000400"), false, false};
    std::map<int, Figures> textN, againN, numberN, findN, settledN;
    std::map<int, QList<double>> ratios, ratiosAgain; // Find over the search, round by round (processor time)
    for (int round = -1; round < rounds; ++round) {
        for (qsizetype k = 0; k < sizes.size(); ++k) {
            const int n = sizes.at((k + qMax(round, 0)) % sizes.size());
            std::swap(DiskArchive, archives[n]);
            Figures searched, again, numbered, found, settled, before;
            // A Find ends the results of the Find before it: an untimed one
            // first, so that the timed one ends results of its own size, as
            // the search function's round ends its own.
            findInWindow(s, before);
            // The function and the window in turn, the order changing round by round.
            // The search a second time at once: its result takes the memory
            // the first one's left, as Find's search takes the memory of the
            // results it ended.
            if (round % 2 == 0) {
                searchAll(text, searched);
                searchAll(text, again);
                findInWindow(s, found, &settled);
            } else {
                findInWindow(s, found, &settled);
                searchAll(text, searched);
                searchAll(text, again);
            }
            searchAll(number, numbered);
            prompts.shown.clear();
            std::swap(DiskArchive, archives[n]);
            if (round < 0)
                continue; // a first round that is not counted
            const auto keep = [](Figures &into, const Figures &from) {
                into.ms += from.ms;
                into.cpuMs += from.cpuMs;
                into.hits = from.hits;
            };
            keep(textN[n], searched);
            keep(againN[n], again);
            keep(numberN[n], numbered);
            keep(findN[n], found);
            keep(settledN[n], settled);
            ratios[n] << found.cpuMs.first() / searched.cpuMs.first();
            ratiosAgain[n] << found.cpuMs.first() / again.cpuMs.first();
        }
    }

    std::printf("stores: 4 x 250 phonebook entries, %lld contacts, 150 SMS slots, 500 organiser items, 30 call-list rows\n",
                static_cast<long long>(AddressBook.size() - 1));
    std::printf("%d rounds, the sizes and the two ways in turn; the processor time is the whole process's\n", rounds);
    bool allShown = true;
    for (int n : sizes) {
        std::printf("archive of %d messages:\n", n);
        textN[n].print("search, text \"mar\":");
        againN[n].print("  ... again at once:");
        numberN[n].print("search, number:");
        findN[n].print("window's Find, \"mar\":");
        settledN[n].print("  ... until all is done:");
        const double ratio = findN[n].cpu() / textN[n].cpu();
        std::printf("  Find over the search function: %.3f (processor time), %.3f (wall); round by round %.3f / %.3f / %.3f "
                    "(least / median / most)\n",
                    ratio, at(findN[n].ms, 0.5) / at(textN[n].ms, 0.5), at(ratios[n], 0), at(ratios[n], 0.5), at(ratios[n], 1));
        std::printf("  Find over the search run again at once: %.3f (processor time); round by round %.3f / %.3f / %.3f\n",
                    findN[n].cpu() / againN[n].cpu(), at(ratiosAgain[n], 0), at(ratiosAgain[n], 0.5),
                    at(ratiosAgain[n], 1));
        std::printf("  per 1000 messages: search %.3f ms, Find %.3f ms (processor time)\n", 1000 * textN[n].cpu() / n,
                    1000 * findN[n].cpu() / n);
        if (findN[n].hits != textN[n].hits) {
            std::printf("  MISMATCH: the window shows %d rows, the search found %d\n", findN[n].hits, textN[n].hits);
            allShown = false;
        }
        std::printf("figure: search.text.%d.cpu_ms %.3f\n", n, textN[n].cpu());
        std::printf("figure: search.number.%d.cpu_ms %.3f\n", n, numberN[n].cpu());
        std::printf("figure: find.text.%d.cpu_ms %.3f\n", n, findN[n].cpu());
        std::printf("figure: find.text.%d.wall_ms %.3f\n", n, at(findN[n].ms, 0.5));
        std::printf("figure: find.text.%d.over_search %.4f\n", n, at(ratios[n], 0.5));
        std::printf("figure: find.settled.%d.cpu_ms %.3f\n", n, settledN[n].cpu());
        std::printf("figure: search.again.%d.cpu_ms %.3f\n", n, againN[n].cpu());
        std::printf("figure: find.text.%d.over_again %.4f\n", n, at(ratiosAgain[n], 0.5));
    }
    if (sizes.size() > 1) {
        const int first = sizes.first(), last = sizes.last();
        const double growthSearch = textN[last].cpu() / textN[first].cpu();
        const double growthFind = findN[last].cpu() / findN[first].cpu();
        std::printf("growth from %d to %d messages (x%.1f): search %.2f, Find %.2f\n", first, last, double(last) / first,
                    growthSearch, growthFind);
        std::printf("figure: search.text.growth %.4f\n", growthSearch);
        std::printf("figure: find.text.growth %.4f\n", growthFind);
    }
    delete s;
    delete w;
    return allShown ? 0 : 1;
}
