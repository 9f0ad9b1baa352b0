// Showing the received-SMS list page in the main window (offscreen) with
// 150 messages in the SIM and phone memories (single ones and three-part
// messages, stamped over four years), 1000 phonebook entries to name the
// senders, and 10 000 messages in the disk archive (single ones and
// three-part messages), whose long messages sit in the same object list as
// the phone's:
//   - time per row of the page shown from memory (median of runs), with the
//     archive loaded and without it;
//   - the order of the rows sorted by date (oldest first and newest first),
//     checked across the years.
//
//   bench_sms_list_page [--runs N]

#include "support/bench_window.h"

#include "core/app_settings.h"
#include "core/model_tables.h"
#include "link/link_state.h"
#include "phonebook/phonebook_store.h"
#include "shell/installed_services.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "sms/archive/archive_tables.h"
#include "sms/archive/long_sms_grouping.h"
#include "sms/sms_table.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int SimSlots = 50;
constexpr int PhoneSlots = 100;
constexpr int Archived = 10000;

QString number(int k)
{
    return QStringLiteral("+39347%1").arg(k % 1000, 7, 10, QLatin1Char('0'));
}

// A received message, stamped k times 11 days and 1 hour after 2008-01-01
// (150 slots run over four and a half years).
SmsRecord received(int k, const QString &text)
{
    SmsRecord r;
    r.Stato = k % 7 == 0 ? 0 : 1;
    r.Testo = text;
    r.Lunghezza = qint16(text.size());
    r.Numero = number(k * 37);
    r.SMSC = QStringLiteral("+393401234567");
    const QDateTime at = QDateTime(QDate(2008, 1, 1), QTime(0, 0)).addSecs(qint64(k % 150) * 3600 * (24 * 11 + 1));
    r.setData(at.toString(QStringLiteral("yyMMddhhmmss")) + QStringLiteral("04"));
    r.RifConc = -1;
    r.PDU = QStringLiteral("07");
    return r;
}

void fillTable()
{
    SimSmsCapacity = SimSlots;
    PhoneSmsCapacity = PhoneSlots;
    // Every fifth slot starts a three-part message (its parts in the next
    // two slots); the others are single messages.
    for (int slot = 1; slot <= SimSlots + PhoneSlots; ++slot) {
        SmsRecord r = received(slot, QStringLiteral("Messaggio numero %1, a domani").arg(slot));
        const int inGroup = (slot - 1) % 15;
        if (inGroup < 3) {
            r.RifConc = slot / 15;
            r.Parti = 3;
            r.Parte = quint8(inGroup + 1);
        }
        SmsTable[size_t(slot)] = r;
    }
    SmsTableLoaded = true;
}

void fillArchive()
{
    for (int k = 1; k <= Archived; ++k) {
        SmsArchiveEntry e;
        e.Indice = k;
        e.File = QStringLiteral("\\in\\Sender %1.smi").arg(k);
        e.Sms = received(k, QStringLiteral("Archiviato %1").arg(k));
        if (k % 10 < 3) {   // three of every ten entries: parts of long messages
            e.Sms.RifConc = k / 10;
            e.Sms.Parti = 3;
            e.Sms.Parte = quint8(k % 10 + 1);
        }
        DiskArchive.append(e);
    }
    DiskArchiveLoaded = true;
}

void fillPhonebooks()
{
    for (int m = 0; m < PbMemoryCount; ++m) {
        PbCapacity[m] = 250;
        for (int l = 1; l <= 250; ++l) {
            PhonebookEntry &e = Phonebooks[m][l];
            e.Pos = QStringLiteral("%1").arg(l, 3, 10, QLatin1Char('0'));
            e.Nome = QStringLiteral("Contatto %1-%2").arg(m).arg(l);
            e.Numero = number(m * 250 + l);
        }
        PbLoaded[m] = true;
    }
}

double timePerRow(frmMain &w, int runs, int *rows)
{
    QList<double> times;
    quint8 warmUp = 0;
    w.ShowSMS(warmUp);   // the first display builds the pictures and fonts: not timed
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        quint8 code = 0;
        w.ShowSMS(code);
        times << double(t.nsecsElapsed()) / 1e3;
    }
    *rows = w.List1->topLevelItemCount();
    return BenchWindow::median(times) / qMax(1, *rows);
}

// The hidden stamps of the rows in list order are in the asked order, and
// so are the years of the visible dates.
bool inDateOrder(const frmMain &w, bool newestFirst, QString *span)
{
    QStringList stamps;
    for (int i = 0; i < w.List1->topLevelItemCount(); ++i)
        stamps << w.List1->topLevelItem(i)->text(4);
    QStringList sorted = stamps;
    std::sort(sorted.begin(), sorted.end());
    if (newestFirst)
        std::reverse(sorted.begin(), sorted.end());
    *span = stamps.value(0).left(4) + QStringLiteral(" .. ") + stamps.value(stamps.size() - 1).left(4);
    return stamps == sorted && !stamps.isEmpty();
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    BenchWindow::useFolders(dir);
    QApplication app(argc, argv);
    const int runs = BenchWindow::runsOption(app, QStringLiteral("Displays to time."));

    Shell::InstallServices();
    PhoneModel = 5; // S45
    Modulo1::InitTables();
    Connected = false;
    frmMain *w = Forms::instance<frmMain>();
    w->Form_Load();
    w->resize(940, 640);

    fillPhonebooks();
    fillTable();
    Modulo1::RebuildSmsLists();
    int rows = 0;
    const double tableOnly = timePerRow(*w, runs, &rows);
    std::printf("received list, 150 slots (%d rows), no archive: %.1f us per row\n", rows, tableOnly);

    fillArchive();
    QElapsedTimer grouping;
    grouping.start();
    Modulo1::RebuildSmsLists();
    std::printf("long messages grouped with %d archived messages: %zu objects in %.1f ms\n", Archived,
                EmsObjects.size(), double(grouping.nsecsElapsed()) / 1e6);
    const double withArchive = timePerRow(*w, runs, &rows);
    std::printf("received list, 150 slots (%d rows), %d archived: %.1f us per row\n", rows, Archived, withArchive);

    bool ok = true;
    for (const bool newestFirst : {false, true}) {
        AppSettings.smsOrdC = 4;
        AppSettings.smsOrd = newestFirst ? 1 : 0;
        quint8 code = 0;
        w->ShowSMS(code);
        QString span;
        const bool ordered = inDateOrder(*w, newestFirst, &span);
        ok = ok && ordered;
        std::printf("sorted by date, %s: %s (%s)\n", newestFirst ? "newest first" : "oldest first",
                    ordered ? "in order" : "OUT OF ORDER", qPrintable(span));
    }
    delete w;
    return ok ? 0 : 1;
}
