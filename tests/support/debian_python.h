#pragma once
// Debian's own python3 for the tests that hand files to Python modules
// (python3-vobject, python3-gammu, python3-ldap, python3-mido, Python's
// csv and html.parser). Only /usr/bin/python3 is taken: another python3
// earlier in PATH (a pyenv one, say) does not see the distribution's
// modules. A test that needs it is skipped, saying what is missing, when
// it is not installed or cannot import a module the test needs.

#include <QString>
#include <QStringList>
#include <QTest>

namespace TestSupport {

inline constexpr char DebianPython[] = "/usr/bin/python3";

struct Python
{
    QString program; // DebianPython, when it imports every module asked for
    QString missing; // otherwise: what is missing, as a skip message
};

// Debian's python3 with every module of `modules` (import names:
// "vobject", "ldif", "html.parser"). Each module is tried once a run.
Python pythonWith(const QStringList &modules);

} // namespace TestSupport

// In a test function: `var` (a QString) is Debian's python3 with every
// module named after it, or the test is skipped with what is missing.
#define PYTHON_WITH_OR_SKIP(var, ...)                                                      \
    const TestSupport::Python var##Found = TestSupport::pythonWith(QStringList{__VA_ARGS__}); \
    if (var##Found.program.isEmpty())                                                       \
        QSKIP(qPrintable(var##Found.missing));                                              \
    const QString &var = var##Found.program
