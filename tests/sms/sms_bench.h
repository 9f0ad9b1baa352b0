#pragma once
// The program's link to a simulated S45 for the SMS reader and writer tests:
// every command line the phone receives, with the time-out it was
// sent with and the wait window's text and Cancel at that moment; the phone's
// SMS memories; and a few messages to put in them.

#include "link_fixture.h"

#include "link/at_engine.h"
#include "link/at_watchdog.h"
#include "link/link_state.h"
#include "link/wait_window.h"
#include "phonesim/sms_commands.h"
#include "sms/pdu_decoder.h"
#include "sms/pdu_encoder.h"
#include "sms/sms_table.h"
#include "sms/stored_record.h"

#include <QStringList>
#include <QTest>

namespace SmsBench {

struct Sent {
    QString line;
    int timeout = 0;
    QString waitMessage;   // empty while no wait window is shown
    bool cancelOffered = false;
};

class Bench
{
public:
    explicit Bench(LinkFixture::Kind kind = LinkFixture::Kind::Serial) : link(kind)
    {
        QObject::connect(&link.phone, &PhoneSim::Phone::lineReceived, [this](const QByteArray &line) {
            sent.append({QString::fromLatin1(line), AtEngine::CommandSeconds(), WaitWindow::IsShown() ? WaitWindow::Message() : QString(),
                         WaitWindow::CancelOffered()});
        });
    }

    PhoneSim::SimSmsStore &store() { return PhoneSim::smsStoreOf(link.phone); }
    PhoneSim::SimSmsMemory &memory(const char *code) { return store().memory(code); }

    // The command lines, in order. A data line ends with Ctrl-Z and the
    // CR after it, which the phone takes as an empty command line: those
    // are left out here (see dataTimeouts()), and so are the engine's own
    // line probes, which no operation sends.
    QStringList lines() const
    {
        QStringList out;
        for (const Sent &s : sent) {
            if (!s.line.isEmpty() && !AtEngine::IsLineProbe(s.line))
                out << s.line;
        }
        return out;
    }
    QList<int> timeouts() const
    {
        QList<int> out;
        for (const Sent &s : sent) {
            if (!s.line.isEmpty() && !AtEngine::IsLineProbe(s.line))
                out << s.timeout;
        }
        return out;
    }
    // The time-outs the data lines were sent with.
    QList<int> dataTimeouts() const
    {
        QList<int> out;
        for (const Sent &s : sent) {
            if (s.line.isEmpty())
                out << s.timeout;
        }
        return out;
    }
    // The data lines the phone received after its prompt, without Ctrl-Z.
    QStringList data() const
    {
        QStringList out;
        const QList<QByteArray> &all = link.phone.receivedData();
        for (qsizetype k = dataStart; k < all.size(); ++k)
            out << QString::fromLatin1(all.at(k));
        return out;
    }
    void clear()
    {
        sent.clear();
        link.phone.clearReceived();
        dataStart = link.phone.receivedData().size();
    }

    LinkFixture::PhoneOnLink link;
    QList<Sent> sent;
    qsizetype dataStart = 0;
};

// The messages the phone sent (AT+CMGS, AT+CMSS), decoded, in order.
inline QList<SmsRecord> sentMessages(Bench &bench)
{
    QList<SmsRecord> messages;
    for (const QByteArray &pdu : bench.store().sent) {
        SmsRecord r;
        QString hex = QString::fromLatin1(pdu);
        Modulo1::DecodeSmsPdu(r, hex);
        messages << r;
    }
    return messages;
}

// The PDUs of a message as the phone stores it (service centre
// +393401234567), one per part of a long text: received
// (SMS-DELIVER, stamped 15/03/05 12.34) from `number`, or to send
// (SMS-SUBMIT, validity FF) to it.
inline QStringList encodedPdus(const QString &text, const QString &number, bool received)
{
    const QString smsc = SmscNumber;
    SmscNumber = QStringLiteral("+393401234567");
    QString vpOrStamp = received ? QStringLiteral("05031512340000") : QStringLiteral("FF");
    const QString encoded = Modulo1::EncodeSmsPdu(text, number, vpOrStamp, false, QStringLiteral("00"), received);
    SmscNumber = smsc;
    return StoredSmsRecord::PdusOf(encoded);
}

inline QStringList deliverPdus(const QString &text, const QString &from = QStringLiteral("+393471234567"))
{
    return encodedPdus(text, from, true);
}

inline QStringList submitPdus(const QString &text, const QString &to = QStringLiteral("+39347123456"))
{
    return encodedPdus(text, to, false);
}

inline QByteArray deliverPdu(const QString &text, const QString &from = QStringLiteral("+393471234567"))
{
    return deliverPdus(text, from).value(0).toLatin1();
}

// "a".."z" repeated to `length` characters.
inline QString alphabetText(int length)
{
    QString text;
    for (int k = 0; k < length; ++k)
        text += QChar(u'a' + k % 26);
    return text;
}

} // namespace SmsBench
