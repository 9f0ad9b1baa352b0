#pragma once
// What the media tests share: the program's link to a simulated phone of a
// chosen model that records every command line with the time-out it
// was sent with and the wait window's text, whole files read and
// written, and small standard MIDI files built byte by byte.

#include "link_fixture.h"

#include "link/at_engine.h"
#include "link/wait_window.h"
#include "phonesim/media_commands.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTest>

namespace MediaBench {

struct Sent {
    QString line;
    int timeout = 0;
    QString waitMessage;
};

class Bench
{
public:
    explicit Bench(LinkFixture::Kind kind, const QString &model = QStringLiteral("s45")) : link(kind)
    {
        link.phone.profile() = PhoneSim::ModelProfile::builtIn(model);
        QObject::connect(&link.phone, &PhoneSim::Phone::lineReceived, [this](const QByteArray &line) {
            sent.append({QString::fromLatin1(line), AtEngine::CommandSeconds(),
                         WaitWindow::IsShown() ? WaitWindow::Message() : QString()});
        });
    }
    PhoneSim::SimPhoneMedia &media() { return PhoneSim::phoneMediaOf(link.phone); }
    // The command lines, without the line probes (and their Esc) that put
    // the line back in step after OBEX or a lost answer.
    QStringList lines() const
    {
        QStringList out;
        for (const Sent &s : sent)
            if (!AtEngine::IsLineProbe(s.line))
                out << s.line;
        return out;
    }

    LinkFixture::PhoneOnLink link;
    QList<Sent> sent;
};

// A whole file's bytes; empty when it cannot be read.
inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

inline QByteArray bigEndian(quint32 value, int bytes)
{
    QByteArray out;
    for (int i = bytes - 1; i >= 0; --i)
        out.append(char((value >> (8 * i)) & 0xFF));
    return out;
}

inline QByteArray chunk(const char *type, const QByteArray &data)
{
    return QByteArray(type) + bigEndian(quint32(data.size()), 4) + data;
}

// A standard MIDI file of format 0 and exactly `bytes` bytes (at least 26):
// one track of text events and its end.
inline QByteArray midiOfSize(int bytes)
{
    const QByteArray header = chunk("MThd", bigEndian(0, 2) + bigEndian(1, 2) + bigEndian(96, 2));
    int left = bytes - int(header.size()) - 8 - 4; // track header, end of track
    QByteArray track;
    char fill = 'a';
    while (left > 0) {
        // An event of 4 + n bytes (n up to 127); never leave 1 to 3 bytes.
        int n = qMin(127, left - 4);
        if (left - (4 + n) > 0 && left - (4 + n) < 4)
            n -= 4;
        track += QByteArray("\x00\xFF\x01", 3) + char(n) + QByteArray(n, fill);
        fill = fill == 'z' ? 'a' : char(fill + 1);
        left -= 4 + n;
    }
    track += QByteArray("\x00\xFF\x2F\x00", 4);
    return header + chunk("MTrk", track);
}

// A tune of format 1: a tempo track and a track of notes on channel 1,
// with a program change, a controller and running status.
inline QByteArray tuneMidi()
{
    const QByteArray header = chunk("MThd", bigEndian(1, 2) + bigEndian(2, 2) + bigEndian(120, 2));
    QByteArray tempo;
    tempo += QByteArray("\x00\xFF\x03\x05Tempo", 9);
    tempo += QByteArray("\x00\xFF\x58\x04\x03\x04\x18\x08", 8);  // 3/4
    tempo += QByteArray("\x00\xFF\x51\x03\x07\xA1\x20", 7);      // 500000 us
    tempo += QByteArray("\x00\xFF\x2F\x00", 4);
    QByteArray notes;
    notes += QByteArray("\x00\xC0\x49", 3);                       // flute
    notes += QByteArray("\x00\xB0\x07\x64", 4);                   // volume 100
    static const int melody[] = {67, 67, 69, 67, 72, 71, 67, 67, 69, 67, 74, 72, 67, 67, 79, 76, 72, 71, 69,
                                 77, 77, 76, 72, 74, 72, 60, 64, 67, 72, 76, 79, 84, 79, 76, 72, 67, 64, 60};
    for (int note : melody) {
        notes += QByteArray("\x00\x90", 2) + char(note) + char(0x50);
        notes += QByteArray("\x81\x70", 2) + char(note) + char(0x00); // running status, 240 ticks
    }
    notes += QByteArray("\x00\xFF\x2F\x00", 4);
    return header + chunk("MTrk", tempo) + chunk("MTrk", notes);
}

} // namespace MediaBench
