#pragma once
// Shared by the exchange-format tests: a contact with every field, the
// program folder's paths, and independent programs run on our files.

#include "../files_test_tables.h"
#include "addressbook/address_book.h"
#include "files/import_export/export_request.h"
#include "platform/app_paths.h"
#include "contact_fields.h"
#include "debian_python.h"

#include <QDir>
#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>

#include <optional>

namespace ExchangeTest {

using FilesTest::bytesOf;
using FilesTest::path;
using FilesTest::put;
using FilesTest::write;
using TestSupport::fieldsOf;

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

// Runs a Python script with arguments under `python` (from
// PYTHON_WITH_OR_SKIP); its standard output, "FAILED: " and its errors
// when it failed, or none when it did not end.
inline std::optional<QByteArray> runPython(const QString &python, const QString &script, const QStringList &args)
{
    QProcess p;
    p.start(python, QStringList{QStringLiteral("-c"), script} + args);
    if (!p.waitForStarted(5000) || !p.waitForFinished(60000))
        return std::nullopt;
    if (p.exitCode() != 0)
        return QByteArray("FAILED: ") + p.readAllStandardError();
    return p.readAllStandardOutput();
}

// Writes `rows` (rows of fields, as JSON) to `p` as Python's csv module
// writes them, in `encoding`; true when it did.
inline bool pythonWritesCsv(const QString &python, const QString &p, const QString &rows,
                            const QString &encoding = QStringLiteral("utf-8"))
{
    const auto out = runPython(python, QStringLiteral("import csv,json,sys\n"
                                                      "with open(sys.argv[1], 'w', newline='', encoding=sys.argv[3]) as f:\n"
                                                      "    csv.writer(f).writerows(json.loads(sys.argv[2]))\n"),
                               {p, rows, encoding});
    if (!out || out->startsWith("FAILED"))
        qWarning() << (out ? *out : QByteArray("python did not end"));
    return out && !out->startsWith("FAILED");
}

// `list` as a JSON array of strings.
inline QString json(const QStringList &list)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(list)).toJson(QJsonDocument::Compact));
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
