// Showing the merged phonebook page with four memories of 250 entries and
// an address book of 500 numbers, in the main window (offscreen), with the
// simulated phone on a pseudo-terminal:
//   - the first display, which reads the four memories from the phone;
//   - the display again, from memory: time per row (median of interleaved
//     runs);
//   - the display after one entry was edited on the phone: the commands it
//     sends (none: the edit kept the tables up to date) and its time.
//
//   bench_phonebook_pages [--runs N]

#include "support/bench_window.h"

#include "core/app_settings.h"
#include "core/model_tables.h"
#include "link/link_state.h"
#include "link_fixture.h"
#include "phonebook/phonebook_hooks.h"
#include "phonebook/phonebook_store.h"
#include "phonebook/phonebook_writer.h"
#include "phonesim/phonebook_commands.h"
#include "shell/installed_services.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int Entries = 250;
constexpr int Contacts = 500;

QList<ContactNumbers> addressBook()
{
    QList<ContactNumbers> contacts;
    for (int i = 0; i < Contacts; ++i) {
        ContactNumbers c;
        c.Index = i;
        c.Pos = qint16(i);
        c.DisplayName = QStringLiteral("Cognome%1 Nome%1").arg(i, 3, 10, QLatin1Char('0'));
        c.NumCasa = QStringLiteral("+39061234%1").arg(i, 4, 10, QLatin1Char('0'));
        c.VIP = i % 10 == 0;
        contacts << c;
    }
    return contacts;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    BenchWindow::useFolders(dir);
    QApplication app(argc, argv);
    const int runs = BenchWindow::runsOption(app, QStringLiteral("Displays from memory to time."));

    LinkFixture::resetLinkLayer(1000);
    Shell::InstallServices();
    PhoneModel = 5; // S45
    Modulo1::InitTables();
    frmMain *w = Forms::instance<frmMain>();
    w->Form_Load();
    w->resize(940, 620);
    w->show();

    LinkFixture::PhoneOnLink link(LinkFixture::Kind::Serial);
    if (!link.open()) {
        std::fprintf(stderr, "the simulated phone could not be reached\n");
        return 1;
    }
    auto &books = PhoneSim::phonebooksOf(link.phone);
    for (const char *code : {"SM", "FD", "ME", "ON"}) {
        books.memory(code).capacity = Entries;
        books.fillSample(code, Entries);
    }
    const QList<ContactNumbers> contacts = addressBook();
    PhonebookHooks::AddressBookNumbers = [&contacts] { return contacts; };
    PhonebookHooks::AddressBookLoaded = [] { return true; };
    Connected = true;
    LinkIdle = true;

    QElapsedTimer timer;
    timer.start();
    w->ShowRubricaCompleta();
    const double firstMs = timer.nsecsElapsed() / 1e6;
    const int rows = w->List1->topLevelItemCount();
    const int firstCommands = int(link.phone.receivedLines().size());

    QList<double> again;
    for (int i = 0; i < runs; ++i) {
        timer.restart();
        w->ShowRubricaCompleta();
        QCoreApplication::processEvents();
        again << timer.nsecsElapsed() / 1e6;
    }

    // One entry edited on the phone, then the page again.
    Modulo1::WritePhonebookEntry(MemorySim, QStringLiteral("5"), QStringLiteral("Edited"), QStringLiteral("+393330000000"), false, true);
    link.phone.clearReceived();
    timer.restart();
    w->ShowRubricaCompleta();
    const double afterEditMs = timer.nsecsElapsed() / 1e6;
    const int afterEditCommands = int(link.phone.receivedLines().size());
    bool editShown = false;
    for (int i = 0; i < rows && !editShown; ++i)
        editShown = w->List1->topLevelItem(i)->text(0) == QLatin1String("Edited");

    const double againMs = BenchWindow::median(again);
    std::printf("merged phonebook page: %d rows (4 x %d entries, %d address-book numbers)\n", rows, Entries, Contacts);
    std::printf("first display, reading the four memories: %.0f ms (%d commands)\n", firstMs, firstCommands);
    std::printf("display from memory, median of %d: %.1f ms, %.1f us per row\n", runs, againMs, againMs * 1000.0 / qMax(1, rows));
    std::printf("display after one edit: %.1f ms, %d commands sent to the phone, edit %s\n", afterEditMs,
                afterEditCommands, editShown ? "shown" : "NOT shown");
    delete w;
    return afterEditCommands == 0 && editShown ? 0 : 2;
}
