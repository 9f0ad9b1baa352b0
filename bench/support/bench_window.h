#pragma once
// What the benchmarks of the main window's pages share: an offscreen
// program with a program folder and a settings folder of its own, the
// number of displays to time from the command line, and the median of the
// timings. Header only.

#include <QApplication>
#include <QCommandLineParser>
#include <QList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace BenchWindow {

// The offscreen platform's notes that it cannot raise a window or pass on
// its size hints: said again for every window shown, they would bury the
// figures.
inline void quietOffscreenNotes(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

// Offscreen unless a platform is asked for; the program and settings
// folders in `dir`. Call before the QApplication is made.
inline void useFolders(const QTemporaryDir &dir)
{
    qInstallMessageHandler(quietOffscreenNotes);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("MARENTIX_HOME", dir.filePath(QStringLiteral("program")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
}

// The --runs option (default 21), at least 1.
inline int runsOption(const QApplication &app, const QString &description)
{
    QCommandLineParser parser;
    QCommandLineOption runs(QStringLiteral("runs"), description, QStringLiteral("N"), QStringLiteral("21"));
    parser.addOption(runs);
    parser.addHelpOption();
    parser.process(app);
    return qMax(1, parser.value(runs).toInt());
}

inline double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

} // namespace BenchWindow
