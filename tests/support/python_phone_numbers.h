#pragma once
// What Debian's python3-phonenumbers, the phone-number library's Python
// port, reads of numbers as written (tests/phonebook/keypad_numbers.py):
// for each [region, written] asked, one object with the keypad's digits of
// the text ("digits"), whether the library knows them as a number
// ("known") and their E.164 form ("e164"). Empty, with why in the test's
// log, when Python failed. Header only.

#include "test_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

namespace TestSupport {

inline QJsonArray phoneNumbersOfPython(const QString &python, const QJsonArray &asked)
{
    QProcess reader;
    reader.start(python, {sourceFile(QStringLiteral("tests/phonebook/keypad_numbers.py"))});
    reader.write(QJsonDocument(asked).toJson());
    reader.closeWriteChannel();
    if (!reader.waitForFinished(60000) || reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0) {
        qWarning("keypad_numbers.py: %s", reader.readAllStandardError().constData());
        return {};
    }
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).array();
}

} // namespace TestSupport
