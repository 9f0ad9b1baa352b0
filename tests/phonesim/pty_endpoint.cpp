/*
 * Carries bytes between a terminal device and the phone, driven by Qt's event loop. Either
 * constructor opens the device, sets raw mode and ends in watch(), which connects the notifiers
 * and the phone's signals. Input goes straight to the phone; output queues in pending and leaves
 * as fast as the terminal takes it. A master of -1 means closed, and the methods test it because
 * the phone can cut the line in the middle of a call.
 */
#include "phonesim/pty_endpoint.h"

#include "phonesim/phone.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace PhoneSim {

PtyEndpoint::PtyEndpoint(Phone &p, QObject *parent) : QObject(parent), phone(p)
{
    char name[256] = {};
    if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) {
        error = QString::fromLocal8Bit(std::strerror(errno));
        master = slave = -1;
        return;
    }
    path = QString::fromLocal8Bit(name);
    termios raw{};
    // Without raw mode the terminal would echo input and translate line ends, which would change
    // the bytes between phone and client.
    if (::tcgetattr(slave, &raw) == 0) {
        ::cfmakeraw(&raw);
        ::tcsetattr(slave, TCSANOW, &raw);
    }
    ::fcntl(slave, F_SETFD, FD_CLOEXEC);
    watch();
}

PtyEndpoint::PtyEndpoint(Phone &p, const QString &devicePath, QObject *parent) : QObject(parent), phone(p)
{
    // O_NOCTTY keeps the device from becoming the process's controlling terminal. slave stays -1
    // here, so close() has only one descriptor to close.
    master = ::open(devicePath.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    if (master < 0) {
        error = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    path = devicePath;
    termios raw{};
    if (::tcgetattr(master, &raw) == 0) {
        ::cfmakeraw(&raw);
        ::tcsetattr(master, TCSANOW, &raw);
    }
    watch();
}

// Needs an open master. It must be non-blocking, as readMaster() and flushPending() loop until a
// call fails, and a blocking one would hang the event loop there.
void PtyEndpoint::watch()
{
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    ::fcntl(master, F_SETFD, FD_CLOEXEC);
    readNotifier = new QSocketNotifier(master, QSocketNotifier::Read, this);
    connect(readNotifier, &QSocketNotifier::activated, this, &PtyEndpoint::readMaster);
    writeNotifier = new QSocketNotifier(master, QSocketNotifier::Write, this);
    // A terminal with room is writable nearly all the time, so this notifier is on only while
    // bytes wait.
    writeNotifier->setEnabled(false);
    connect(writeNotifier, &QSocketNotifier::activated, this, &PtyEndpoint::flushPending);

    connect(&phone, &Phone::output, this, &PtyEndpoint::writeMaster);
    connect(&phone, &Phone::lineCut, this, &PtyEndpoint::close);
}

PtyEndpoint::~PtyEndpoint()
{
    close();
}

void PtyEndpoint::readMaster()
{
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n > 0) {
            phone.receiveFromLine(QByteArray(buffer, n));
            if (master < 0)
                return; // the phone cut the line while reading
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        return; // EAGAIN: all read; EIO: no client has the slave open
    }
}

void PtyEndpoint::writeMaster(const QByteArray &bytes)
{
    if (master < 0)
        return;
    pending += bytes;
    flushPending();
}

void PtyEndpoint::flushPending()
{
    while (master >= 0 && !pending.isEmpty()) {
        const ssize_t n = ::write(master, pending.constData(), size_t(pending.size()));
        if (n > 0) {
            // A write may take only part: of 10 bytes with 4 taken, the other 6 stay in front of
            // later output.
            pending.remove(0, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break; // EAGAIN: the terminal is full; wait until it drains
    }
    if (writeNotifier)
        writeNotifier->setEnabled(master >= 0 && !pending.isEmpty());
}

void PtyEndpoint::close()
{
    // The notifiers go before the descriptors are closed, so they do not watch a closed one.
    // Calling close() again does nothing, which the destructor relies on after a cut.
    if (readNotifier) {
        readNotifier->setEnabled(false);
        delete readNotifier;
        readNotifier = nullptr;
    }
    if (writeNotifier) {
        writeNotifier->setEnabled(false);
        delete writeNotifier;
        writeNotifier = nullptr;
    }
    if (master >= 0)
        ::close(master);
    if (slave >= 0)
        ::close(slave);
    master = slave = -1;
    pending.clear();
}

} // namespace PhoneSim
