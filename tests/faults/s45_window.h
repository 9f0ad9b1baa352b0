#pragma once
// The main window on the simulated S45, for the tests here that drive it:
// the program's link to the phone set up (not opened) on a watchdog second
// of the test's own, the messages shown recorded, and all of it taken down
// again. Header only.

#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/at_engine.h"
#include "link/at_link.h"
#include "link/connect_handshake.h"
#include "link/link_state.h"
#include "link/phone_identity.h"
#include "link/ui/frm_wait.h"
#include "link_fixture.h"
#include "obex/obex_services.h"
#include "platform/user_prompts.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "sms_bench.h"
#include "test_support.h"

#include <QTest>

#include <memory>

namespace S45Window {

// The window (in English), the phone on a link of `kind` and the recorded
// prompts, in the caller's members; the phone returned.
inline PhoneSim::Phone &setUp(frmMain *&w, std::unique_ptr<SmsBench::Bench> &bench,
                              std::unique_ptr<Prompts::ScriptedPrompts> &prompts, LinkFixture::Kind kind, int tickMs)
{
    LinkFixture::resetLinkLayer(tickMs);
    ObexServices::install();
    ConnectHandshake::setStepIntervalMsForTests(tickMs);
    bench = std::make_unique<SmsBench::Bench>(kind);
    prompts = std::make_unique<Prompts::ScriptedPrompts>();
    PhoneModel = 5;
    LangBase = StringTable::BaseOf(StringTable::English);
    Modulo1::InitTables();
    Modulo1::InitGroupNames();
    w = TestSupport::showMainWindow(5);
    InstallWaitWindow();
    if (kind == LinkFixture::Kind::Serial)
        Link::MSComm1().setDevicePath(bench->link.pty->slavePath());
    return bench->link.phone;
}

// The link closed, then connected as the user does (the connect chain with
// its steps); true once it ended connected to the phone it identified.
inline bool connectAsTheUser(frmMain *w, SmsBench::Bench &bench, LinkFixture::Kind kind, int tickMs)
{
    Link::PortaChiudi();
    if (kind == LinkFixture::Kind::Socket && !QTest::qWaitFor([&bench] { return !bench.link.tcp->hasClient(); }, 5000))
        return false;
    w->Connetti();
    return QTest::qWaitFor([w] {
        return !w->TimerEcho->isActive() && !w->TimerGetT->isActive() && !HandshakeBusy && !AtEngine::InFlight();
    }, 60 * tickMs + 30000) && Connected && PhoneInfo.Identified;
}

inline void tearDown(std::unique_ptr<SmsBench::Bench> &bench, std::unique_ptr<Prompts::ScriptedPrompts> &prompts)
{
    delete Forms::slot<frmMain>().data();
    bench.reset();
    prompts.reset();
    LinkFixture::resetLinkLayer();
    ConnectHandshake::setStepIntervalMsForTests(1000);
}

} // namespace S45Window
