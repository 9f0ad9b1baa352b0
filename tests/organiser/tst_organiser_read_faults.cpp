// The S55's organiser read through its pages when the notes request fails
// after the calendar came in: the phone falls silent at it, answers it past
// the time-out, the user presses Cancel (with the mouse, in the wait
// window) during that silence, the line is cut, or the bridge closes its
// port (TCP); and when the phone refuses its calendar and gives its notes,
// or answers for its calendar past the time-out (then nothing more is
// asked of it). Each row is judged on three points:
//   1. the organiser is not marked loaded, the items of the part that
//      arrived are there and none of the other;
//   2. the user is told which part is missing (or that nothing was read)
//      and why;
//   3. once the fault is gone (the cable plugged in again), the next read
//      works: the organiser is loaded with its note, and nothing is told.
// The exchange's waits run at a tenth, except in the Cancel row, which runs
// at full length so that Cancel is pressed inside a wait the program would
// otherwise sit out.

#include "obex_fixture.h"

#include "core/app_settings.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "link/ui/frm_wait.h"
#include "obex/obex_exchange.h"
#include "organiser/organiser_items.h"
#include "phonesim/pty_endpoint.h"
#include "platform/sound.h"
#include "platform/user_prompts.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "main_window_events.h"
#include "test_support.h"
#include "window_on_phone.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QTest>

#include <memory>

using LinkFixture::Kind;

namespace {

constexpr quint8 S55 = 11;

enum class Fault { Silence, LateReply, Cancel, CutLine, ClosedPort, Refused };

// A GET of the store `file` ("telecom/nt.vnt"): its Name header holds the
// name in UTF-16.
bool isGetOf(const QByteArray &request, const QString &file)
{
    const QByteArray name = QByteArray(reinterpret_cast<const char *>(file.utf16()), file.size() * 2);
    QByteArray bigEndian(name.size(), '\0');
    for (qsizetype i = 0; i + 1 < name.size(); i += 2) {
        bigEndian[i] = name.at(i + 1);
        bigEndian[i + 1] = name.at(i);
    }
    return !request.isEmpty() && (quint8(request.at(0)) & 0x7F) == 0x03 && request.contains(bigEndian);
}

} // namespace

class tst_organiser_read_faults : public QObject
{
    Q_OBJECT

    frmMain *w = nullptr;
    std::unique_ptr<ObexFixture::ModelPhoneOnLink> link;
    std::unique_ptr<Prompts::ScriptedPrompts> prompts;

private slots:
    void init()
    {
        OrganiserTable::resetForTests();
        TestSupport::startWindowsOnThePhone();
        AppSettings.ShowCal = 0;
        Sound::InstallSoundFiles();
        prompts = std::make_unique<Prompts::ScriptedPrompts>();
    }

    void cleanup()
    {
        delete Forms::slot<frmMain>().data();
        w = nullptr;
        link.reset();
        prompts.reset();
        ObexExchange::setWaitScaleForTests(1);
        LinkFixture::resetLinkLayer();
    }

    void partMissing_data()
    {
        QTest::addColumn<QString>("store");
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("text");
        QTest::addColumn<int>("reason");
        QTest::addColumn<int>("events");
        QTest::addColumn<int>("notes");
        const QString notes = QStringLiteral("telecom/nt.vnt");
        const QString calendar = QStringLiteral("telecom/cal.vcs");
        QTest::newRow("notes: silence") << notes << Fault::Silence << Kind::Serial << 986 << 895 << 1 << 0;
        QTest::newRow("notes: reply past the time-out") << notes << Fault::LateReply << Kind::Serial << 986 << 895 << 1 << 0;
        QTest::newRow("notes: Cancel during silence") << notes << Fault::Cancel << Kind::Serial << 986 << 893 << 1 << 0;
        QTest::newRow("notes: cut line") << notes << Fault::CutLine << Kind::Serial << 986 << 894 << 1 << 0;
        QTest::newRow("notes: closed port (TCP)") << notes << Fault::ClosedPort << Kind::Socket << 986 << 894 << 1 << 0;
        QTest::newRow("calendar: refused") << calendar << Fault::Refused << Kind::Serial << 987 << 989 << 0 << 1;
        QTest::newRow("calendar: reply past the time-out")
            << calendar << Fault::LateReply << Kind::Socket << 921 << 895 << 0 << 0;
    }
    void partMissing()
    {
        QFETCH(QString, store);
        QFETCH(Fault, fault);
        QFETCH(Kind, kind);
        QFETCH(int, text);
        QFETCH(int, reason);
        QFETCH(int, events);
        QFETCH(int, notes);
        const double scale = fault == Fault::Cancel ? 1.0 : 0.1;
        const auto ms = [scale](int realMs) { return int(realMs * scale); };

        ObexFixture::reset(S55);
        LinkFixture::resetLinkLayer(ms(1000));
        link = std::make_unique<ObexFixture::ModelPhoneOnLink>(kind, QStringLiteral("s55"));
        ObexFixture::installServices();
        ObexFixture::scaleWaits(scale, link->obex);
        ObexExchange::setWaitScaleForTests(scale);
        w = TestSupport::showMainWindow(S55);
        QVERIFY(link->open());
        Connected = true;
        LinkIdle = true;

        // The fault, at the store's request.
        PhoneSim::Phone &phone = link->phone;
        bool cancelOffered = false;
        QElapsedTimer cancelPressed;
        QObject guard;
        if (fault == Fault::Refused)
            link->obex.addFault({PhoneSim::ObexFrontEnd::FaultKind::Refuse,
                                 [store](const QByteArray &request) { return isGetOf(request, store); }, 1,
                                 QByteArray("\xC3", 1)});
        int notesRequests = 0;
        QObject::connect(&link->obex, &PhoneSim::ObexFrontEnd::requestReceived, &guard, [&](const QByteArray &request) {
            if (isGetOf(request, QStringLiteral("telecom/nt.vnt")))
                ++notesRequests;
            if (!isGetOf(request, store)) {
                if (fault == Fault::LateReply)
                    phone.setReplyDelay(0);
                return;
            }
            switch (fault) {
            case Fault::Silence:
                phone.setSilent(true);
                break;
            case Fault::LateReply:
                // Answered, but well after the exchange gave up waiting.
                phone.setReplyDelay(ms(20000));
                break;
            case Fault::Cancel:
                phone.setSilent(true);
                QTimer::singleShot(ObexExchange::OfferCancelAfterMs + 300, &guard, [&] {
                    frmWait *wait = CurrentWaitWindow();
                    cancelOffered = wait && wait->isVisible() && wait->pAnnulla->isVisible();
                    if (!cancelOffered)
                        return;
                    cancelPressed.start();
                    TestSupport::giveCancel(wait);
                });
                break;
            case Fault::CutLine:
            case Fault::ClosedPort:
                QTimer::singleShot(0, &phone, [&phone] { phone.cutLine(); });
                break;
            case Fault::Refused:
                break;
            }
        });

        QElapsedTimer clock;
        clock.start();
        TestSupport::clickNode(w, QStringLiteral("ORG_APP"));
        const qint64 tookMs = clock.elapsed();
        const qint64 afterCancelMs = cancelPressed.isValid() ? cancelPressed.elapsed() : -1;

        // 1. Not loaded; the items of the part that arrived, none of the other.
        QVERIFY(!OrganiserLoaded);
        QCOMPARE(int(Modulo1::CountOrganiserItems(OrgKind::Event)), events);
        QCOMPARE(int(Modulo1::CountOrganiserItems(OrgKind::Note)), notes);
        // A phone that did not answer for its calendar is asked nothing more.
        if (store.endsWith(QStringLiteral(".vcs")) && fault != Fault::Refused)
            QCOMPARE(notesRequests, 0);
        // 2. Told which part is missing (or that nothing was read), and why.
        QCOMPARE(prompts->messages(), QStringList{Txt(text) + QStringLiteral("\n\n") + Txt(reason)});
        QCOMPARE(prompts->shown.last().icon, text == 921 ? Prompts::Icon::Critical : Prompts::Icon::Warning);
        // No wait outlasts its time-out; Cancel acts within a second.
        QVERIFY2(tookMs < ms(30000) + 3000, qPrintable(QString::number(tookMs)));
        if (fault == Fault::Cancel) {
            QVERIFY(cancelOffered);
            QVERIFY2(afterCancelMs >= 0 && afterCancelMs < 1000, qPrintable(QString::number(afterCancelMs)));
        }

        // 3. The fault gone, the next read works.
        QObject::disconnect(&link->obex, nullptr, &guard, nullptr);
        phone.setSilent(false);
        phone.setReplyDelay(0);
        if (fault == Fault::CutLine || fault == Fault::ClosedPort) {
            QTest::qWait(50);
            if (kind == Kind::Serial)
                link->pty = std::make_unique<PhoneSim::PtyEndpoint>(phone);
            QVERIFY(link->open());
            Connected = true;
        }
        LinkIdle = true;
        prompts->shown.clear();
        TestSupport::clickNode(w, QStringLiteral("ORG_NOT"));
        QVERIFY(OrganiserLoaded);
        QCOMPARE(Modulo1::CountOrganiserItems(OrgKind::Event), qint16(1));
        QCOMPARE(Modulo1::CountOrganiserItems(OrgKind::Note), qint16(1));
        QCOMPARE(w->ListProm->topLevelItemCount(), 1);
        QVERIFY(prompts->messages().isEmpty());
    }
};

QTEST_MAIN(tst_organiser_read_faults)
#include "tst_organiser_read_faults.moc"
#include "user_clicks.h"
