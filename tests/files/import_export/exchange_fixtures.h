#pragma once
// Shared by the exchange-format tests: a contact with every field, the
// program folder's paths, and independent programs run on our files.

#include "../files_test_tables.h"
#include "addressbook/address_book.h"
#include "files/import_export/export_request.h"
#include "platform/app_paths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <optional>

namespace ExchangeTest {

using FilesTest::bytesOf;
using FilesTest::path;
using FilesTest::put;
using FilesTest::write;

inline AddressBookEntry rossi(qint16 pos = 1)
{
    AddressBookEntry c;
    c.Pos = pos;
    c.Nome = QStringLiteral("Mario");
    c.Cognome = QStringLiteral("Rossi");
    c.Email = QStringLiteral("mario@example.org");
    c.Via = QStringLiteral("Via Roma 3");
    c.Citta = QStringLiteral("Roma");
    c.CAP = QStringLiteral("00100");
    c.Stato = QStringLiteral("Italia");
    c.NumCasa = QStringLiteral("061234567");
    c.NumCell = QStringLiteral("+393331234567");
    c.NumLavoro = QStringLiteral("0698765");
    c.NumFax = QStringLiteral("0611111");
    c.Ditta = QStringLiteral("ACME");
    c.URL = QStringLiteral("http://example.org");
    return c;
}

// Debian's own python3 (a pyenv one earlier in PATH does not see its modules).
inline QString python()
{
    return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                             : QStringLiteral("python3");
}

// Runs a Python script with arguments; its standard output, or none when
// it cannot run or `module` is missing (the caller skips).
inline std::optional<QByteArray> runPython(const QString &module, const QString &script, const QStringList &args)
{
    QProcess probe;
    probe.start(python(), {QStringLiteral("-c"), QStringLiteral("import ") + module});
    if (!probe.waitForFinished(20000) || probe.exitCode() != 0)
        return std::nullopt;
    QProcess p;
    p.start(python(), QStringList{QStringLiteral("-c"), script} + args);
    if (!p.waitForStarted(5000) || !p.waitForFinished(60000))
        return std::nullopt;
    if (p.exitCode() != 0)
        return QByteArray("FAILED: ") + p.readAllStandardError();
    return p.readAllStandardOutput();
}

// Runs a program; its standard output, or none when it is not installed.
inline std::optional<QByteArray> runProgram(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(5000) || !p.waitForFinished(60000))
        return std::nullopt;
    return p.readAllStandardOutput();
}

} // namespace ExchangeTest
