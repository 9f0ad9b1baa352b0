// How long the connect takes, from the echo step's "ATE0" to the last line
// of the chain ("AT+CLIP=1"), on the simulated phone's clock: the phone
// answering at once and 40 ms after each line (as a real one does, the
// final result's CR LF a few milliseconds apart), its bytes paced at
// 115 200 bit/s; a normal phone, one that refuses to set S7 (the line
// probe's register), one that refuses S7 and S10, and one that takes the
// Esc before the probe as nothing. Everything at the program's own timing:
// one-second watchdog ticks and connect steps. A refusal waited out instead
// of taken as it comes would show as the probe's limit, six seconds, in
// the figures of a refusing phone. The phone runs in the bench's own
// process, as in the tests.
//
//   bench_connect_handshake [--runs N]   (connects per figure, default 21)

#include "support/bench_window.h"

#include "core/app_settings.h"
#include "core/model_tables.h"
#include "link/at_watchdog.h"
#include "link/connect_handshake.h"
#include "link/link_state.h"
#include "link_fixture.h"
#include "platform/com_ports.h"
#include "platform/settings_store.h"
#include "platform/user_prompts.h"
#include "shell/installed_services.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int ComNumber = 3;

struct PhoneKind {
    const char *name;
    PhoneSim::Phone::SParameters sParameters;
    QList<int> refused;
    bool escIgnored;
};

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    BenchWindow::useFolders(dir);
    QApplication app(argc, argv);
    const int runs = BenchWindow::runsOption(app, QStringLiteral("Connects per figure."));

    LinkFixture::resetLinkLayer(1000);
    Shell::InstallServices();
    // A connect that fails says so in a message, which is recorded here, not
    // shown: the figures go on.
    Prompts::ScriptedPrompts prompts;
    PhoneModel = 5; // S45
    Modulo1::InitTables();
    LinkFixture::PhoneOnLink link(LinkFixture::Kind::Serial);
    PhoneSim::Phone &phone = link.phone;
    ComPorts::setDevicePath(ComNumber, link.pty->slavePath());
    Modulo1::SaveAppSetting(SettingsKeys::Config, QStringLiteral("Porta"), QString::number(ComNumber));
    AppSettings.Speed = 3;
    frmMain *w = Forms::instance<frmMain>();
    w->Form_Load();

    QElapsedTimer phoneClock;
    phoneClock.start();
    qint64 firstMs = -1;
    qint64 lastMs = -1;
    QObject::connect(&phone, &PhoneSim::Phone::lineReceived, [&](const QByteArray &line) {
        if (line == "ATE0" && firstMs < 0)
            firstMs = phoneClock.elapsed();
        if (line == "AT+CLIP=1")
            lastMs = phoneClock.elapsed();
    });

    using SParameters = PhoneSim::Phone::SParameters;
    const QList<PhoneKind> kinds = {{"normal", SParameters::Standard, {}, false},
                                    {"refusing S7", SParameters::Refused, {7}, false},
                                    {"refusing S7 and S10", SParameters::Refused, {7, 10}, false},
                                    {"taking the Esc as nothing", SParameters::Standard, {}, true}};
    std::printf("connect to a simulated S45 at 115200 bit/s, from the echo step's line to the last line of the chain,\n"
                "on the phone's clock; median (least-most) of %d connects, and the connects that failed\n", runs);
    bool allConnected = true;
    for (const int delayMs : {0, 40}) {
        for (const PhoneKind &kind : kinds) {
            QList<double> took;
            int failed = 0;
            for (int run = 0; run < runs; ++run) {
                phone.resetToDefaults();
                phone.clearScripts();
                phone.clearReceived();
                phone.setReplyDelay(delayMs);
                phone.setFinalSplit(PhoneSim::Phone::RealFinalSplitMs);
                phone.setBaudRate(115200);
                phone.setSParameters(kind.sParameters, kind.refused);
                if (kind.escIgnored)
                    phone.script(QByteArray(1, char(27)), QByteArray(), -1);
                firstMs = lastMs = -1;
                w->Connetti();
                const bool ended = QTest::qWaitFor([w] {
                    return !w->TimerEcho->isActive() && !w->TimerGetT->isActive() && !HandshakeBusy;
                }, 120000);
                if (ended && Connected && prompts.shown.isEmpty() && lastMs > firstMs && firstMs >= 0)
                    took << double(lastMs - firstMs);
                else
                    ++failed;
                prompts.shown.clear();
                if (w->PortaAperta())
                    w->Connetti();
                QTest::qWait(50);
            }
            allConnected = allConnected && failed == 0;
            QList<double> sorted = took;
            std::sort(sorted.begin(), sorted.end());
            std::printf("%2d ms reply delay, %-26s %7.0f ms (%.0f-%.0f), %d failed\n", delayMs, kind.name,
                        BenchWindow::median(took), sorted.isEmpty() ? 0.0 : sorted.first(), sorted.isEmpty() ? 0.0 : sorted.last(), failed);
            std::printf("figure: connect_%dms_%s_ms %.0f\n", delayMs, QByteArray(kind.name).replace(' ', '_').constData(),
                        BenchWindow::median(took));
        }
    }
    delete w;
    return allConnected ? 0 : 2;
}
