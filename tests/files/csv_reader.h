#pragma once
// Python's csv module as an independent reader of the CSV files the
// program writes: the rows it sees, each a list of fields.

#include "debian_python.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStringList>

#include <optional>

namespace FilesTest {

// The rows of `file` (Windows-1252) as Python's csv module, run by
// `python` (PYTHON_WITH_OR_SKIP(python, "csv")), reads them with
// `delimiter`; none when the reader failed.
inline std::optional<QList<QStringList>> pythonCsvRows(const QString &python, const QString &file, char delimiter = ',')
{
    const QString script = QStringLiteral(
        "import csv, json, sys\n"
        "with open(sys.argv[1], newline='', encoding='cp1252') as f:\n"
        "    print(json.dumps(list(csv.reader(f, delimiter=sys.argv[2]))))\n");
    QProcess p;
    p.start(python, {QStringLiteral("-c"), script, file, QString(QChar::fromLatin1(delimiter))});
    if (!p.waitForStarted(5000) || !p.waitForFinished(30000) || p.exitCode() != 0)
        return std::nullopt;
    QList<QStringList> rows;
    for (const QJsonValue &row : QJsonDocument::fromJson(p.readAllStandardOutput()).array()) {
        QStringList fields;
        for (const QJsonValue &field : row.toArray())
            fields << field.toString();
        rows << fields;
    }
    return rows;
}

} // namespace FilesTest
