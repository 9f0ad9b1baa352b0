#pragma once
// The program's link to a simulated S45 that records every command line,
// the time-out it was sent with and the wait window's text; and the
// debug log the engine wrote meanwhile.

#include "link_fixture.h"

#include "core/debug_log.h"
#include "link/at_engine.h"
#include "link/wait_window.h"

#include <QFile>
#include <QObject>
#include <QStringList>
#include <QTest>

namespace CallsBench {

struct Sent {
    QString line;
    int timeout;
    QString waitMessage;
};

class Bench
{
public:
    explicit Bench(LinkFixture::Kind kind) : link(kind)
    {
        QObject::connect(&link.phone, &PhoneSim::Phone::lineReceived, [this](const QByteArray &line) {
            sent.append({QString::fromLatin1(line), AtEngine::CommandSeconds(), WaitWindow::IsShown() ? WaitWindow::Message() : QString()});
        });
    }
    QStringList lines() const
    {
        QStringList out;
        for (const Sent &s : sent)
            out << s.line;
        return out;
    }
    void clear() { sent.clear(); }

    LinkFixture::PhoneOnLink link;
    QList<Sent> sent;
};

inline QByteArray debugLog()
{
    QFile file(Debug::LogFilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void addKinds()
{
    QTest::addColumn<LinkFixture::Kind>("kind");
    QTest::newRow("serial") << LinkFixture::Kind::Serial;
    QTest::newRow("socket") << LinkFixture::Kind::Socket;
}

} // namespace CallsBench
