#pragma once
// A phonebook memory as gammu reads it from a phone ("gammu getallmemory"),
// for tests that check what the simulated phone holds with a program no one
// here wrote. Header only; include it in a Qt Test.

#include "phonesim/client_programs.h"

#include <QFile>
#include <QMap>
#include <QPair>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>
#include <QtDebug>

namespace GammuPhonebook {

using Book = QMap<int, QPair<QString, QString>>; // location -> (name, number)

// "Memory SM, Location 3" / "General number : "555"" / "Name : "Zoë"".
inline Book entriesOf(const QString &output)
{
    Book book;
    static const QRegularExpression block(QStringLiteral(
        "Memory \\w+, Location (\\d+)\\n(?:.*\\n)*?\\s*General number\\s*:\\s*\"([^\\n]*)\"\\n\\s*Name\\s*:\\s*\"([^\\n]*)\""));
    auto it = block.globalMatch(output);
    while (it.hasNext()) {
        const auto m = it.next();
        book.insert(m.captured(1).toInt(), {m.captured(3), m.captured(2)});
    }
    return book;
}

// gammu's reading of `memory` ("SM", "ME") from the phone at `device`, its
// configuration written into `dir`.
inline Book read(const QTemporaryDir &dir, const QString &device, const QString &memory)
{
    const QString rc = dir.filePath(QStringLiteral("gammurc"));
    QFile config(rc);
    if (!config.open(QIODevice::WriteOnly))
        return {};
    config.write(QStringLiteral("[gammu]\ndevice = %1\nconnection = at115200\n").arg(device).toLocal8Bit());
    config.close();
    const PhoneSimClients::ClientRun r =
        PhoneSimClients::runClient(QStringLiteral("gammu"), {QStringLiteral("-c"), rc, QStringLiteral("getallmemory"), memory});
    if (r.exitCode != 0)
        qWarning() << "gammu:" << r.output;
    return entriesOf(r.output);
}

} // namespace GammuPhonebook
