#pragma once
// The program's link to a simulated S45 for the transfer tests: every
// command line with the time-out it was sent with and the wait
// window's text, a line cut after a chosen command, a beep counter, and
// the comparison of the phone's memories with the program's tables.

#include "link_fixture.h"

#include "link/at_engine.h"
#include "link/at_watchdog.h"
#include "link/link_state.h"
#include "link/wait_window.h"
#include "phonebook/phonebook_store.h"
#include "phonebook/phonebook_transfer.h"
#include "phonesim/addressbook_commands.h"
#include "phonesim/phonebook_commands.h"
#include "platform/sound.h"
#include "sound_recorder.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTimer>

namespace TransferBench {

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
            const QString text = QString::fromLatin1(line);
            sent.append({text, AtEngine::CommandSeconds(), WaitWindow::IsShown() ? WaitWindow::Message() : QString()});
            if (!cutAt.isEmpty() && text.startsWith(cutAt) && --cutAfter == 0)
                QTimer::singleShot(0, &link.phone, [this] { link.phone.cutLine(); });
        });
        contactSlots().cards.clear(); // the model file's contacts out of the way
        contactSlots().lastSlot = 500;
    }

    PhoneSim::SimPhonebookMemory &memory(const char *code) { return PhoneSim::phonebooksOf(link.phone).memory(code); }
    PhoneSim::SimContactSlots &contactSlots() { return PhoneSim::contactSlotsOf(link.phone); }
    // The command lines the operations sent, in order (the engine's own
    // line probes left out).
    QStringList lines() const
    {
        QStringList out;
        for (const Sent &s : sent)
            if (!AtEngine::IsLineProbe(s.line))
                out << s.line;
        return out;
    }
    QStringList linesStartingWith(const QString &prefix) const
    {
        QStringList out;
        for (const Sent &s : sent)
            if (s.line.startsWith(prefix))
                out << s.line;
        return out;
    }
    // The phone's memory as location -> "name|number".
    QMap<int, QString> phoneBook(const char *code)
    {
        QMap<int, QString> out;
        const auto &entries = memory(code).entries;
        for (auto it = entries.cbegin(); it != entries.cend(); ++it)
            out.insert(it.key(), it.value().name + u'|' + it.value().number);
        return out;
    }
    // Cuts the line when the `n`th command starting with `prefix` arrives
    // (the phone never answers it).
    void cutOn(const QString &prefix, int n)
    {
        cutAt = prefix;
        cutAfter = n;
    }

    LinkFixture::PhoneOnLink link;
    QList<Sent> sent;
    QString cutAt;
    int cutAfter = 0;
};

// The program's table of a memory as location -> "name|number", with the
// group's suffix as the phone holds it.
inline QMap<int, QString> tableOf(int memory)
{
    QMap<int, QString> out;
    for (int location = 1; location <= PbMaxLocations; ++location) {
        const PhonebookEntry &e = Phonebooks[memory][location];
        if (!e.Pos.isEmpty())
            out.insert(location, PhonebookTransfer::nameWithinLimit(e.Nome, e.Gruppo, 0) + u'|' + e.Numero);
    }
    return out;
}

inline void setEntry(int memory, int location, const QString &name, const QString &number, quint8 group = 0)
{
    PhonebookEntry &e = Phonebooks[memory][location];
    e.Pos = QStringLiteral("%1").arg(location, 3, 10, QLatin1Char('0'));
    e.Nome = name;
    e.Numero = number;
    e.Gruppo = group;
    e.VIP = group == 1;
}

inline PhoneSim::SimPhonebookEntry simEntry(const QString &name, const QString &number)
{
    PhoneSim::SimPhonebookEntry e;
    e.number = number;
    e.type = number.startsWith(u'+') ? 145 : 129;
    e.name = name;
    return e;
}

// What a phonebook memory of the simulated phone holds: location ->
// "name|number".
inline QMap<int, QString> entriesOf(const PhoneSim::SimPhonebookMemory &memory)
{
    QMap<int, QString> out;
    for (auto it = memory.entries.cbegin(); it != memory.entries.cend(); ++it)
        out.insert(it.key(), it.value().name + u'|' + it.value().number);
    return out;
}

// The memory of ten places holding just `entries` ("name|number").
inline void fillMemory(PhoneSim::SimPhonebookMemory &memory, const QMap<int, QString> &entries)
{
    memory.capacity = 10;
    memory.entries.clear();
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        memory.entries.insert(it.key(), simEntry(it.value().section(u'|', 0, 0), it.value().section(u'|', 1)));
}

// The writes of new entries ("AT+CPBW=<n>,...") among `lines` whose place
// was not read ("AT+CPBR=<n>", or a range holding it) since the write
// before: each write of a batch looks at its place right before it.
inline QStringList writesNotLookedAt(const QStringList &lines)
{
    static const QRegularExpression read(QStringLiteral("^AT\\+CPBR=(\\d+)(?:,(\\d+))?$"));
    static const QRegularExpression write(QStringLiteral("^AT\\+CPBW=(\\d+),"));
    QStringList notLooked;
    QSet<int> looked;
    for (const QString &line : lines) {
        if (const QRegularExpressionMatch m = read.match(line); m.hasMatch()) {
            const int first = m.captured(1).toInt();
            const int last = m.captured(2).isEmpty() ? first : m.captured(2).toInt();
            for (int n = first; n <= last; ++n)
                looked.insert(n);
        } else if (const QRegularExpressionMatch m = write.match(line); m.hasMatch()) {
            if (!looked.contains(m.captured(1).toInt()))
                notLooked << line;
            looked.clear();
        }
    }
    return notLooked;
}

// Presses Cancel in the wait window as a user does: once the window
// offers it (a window shown without Cancel offers it when a command takes
// its time).
inline void pressCancelWhenOffered(QObject *context)
{
    auto *poll = new QTimer(context);
    QObject::connect(poll, &QTimer::timeout, context, [poll] {
        if (!WaitWindow::CancelOffered())
            return;
        poll->stop();
        poll->deleteLater();
        WaitWindow::pAnnulla_Click();
    });
    poll->start(5);
}

} // namespace TransferBench
