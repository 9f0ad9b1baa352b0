// The one cleaning of a number for the phone, and the same-line key that
// "Add only new numbers", the synchronisation and the address-book CSV
// import compare, over numbers as an address book holds them: ordinary
// numbers written with blanks, national and international, a few with
// "(0)", an extension, a label or a keypad word; with the home country
// Italy. The time per number of each, over `--numbers` numbers (the list
// over and over), and of a number followed by `--marks` combining marks
// (20 000 and 160 000 by default), which the cleaning refuses unread.
//
//   bench_number_cleaning [--numbers N] [--runs N] [--marks N,N...]
//
// Each figure is the median of the runs, printed as "figure: <name>
// <value>". The bench prints figures; it never fails.
// bench/cleaning_instructions.sh counts the instructions of its list (and
// of the address-book CSV bench's rows) under valgrind's callgrind.

#include "core/app_settings.h"
#include "phonebook/numbers_for_phone.h"
#if __has_include("phonebook/same_line.h")
#include "phonebook/same_line.h"
#define BENCH_HAS_LINE_KEY 1
#endif

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>
#include <cstdio>

namespace {

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

// Numbers as an address book holds them: most plain, some with a change.
const QStringList &written()
{
    static const QStringList numbers{
        QStringLiteral("+39 333 1234567"),      QStringLiteral("06 1234 5678"),        QStringLiteral("+39 06 1234 5678"),
        QStringLiteral("347 123 4567"),         QStringLiteral("+49 30 1234567"),      QStringLiteral("030/1234567"),
        QStringLiteral("+393471234567"),        QStringLiteral("0049 89 1234567"),     QStringLiteral("+44 20 7946 0000"),
        QStringLiteral("+33 1 42 68 53 00"),    QStringLiteral("02 7654 3210"),        QStringLiteral("+39 02 555 1234"),
        QStringLiteral("+44 (0)20 7946 0000"),  QStringLiteral("+1 (555) 123-4567 ext. 89"),
        QStringLiteral("+39 333 1234567 CELL"), QStringLiteral("0800-FLOWERS"),
    };
    return numbers;
}

// The seconds `work` takes on `count` numbers, the list over and over.
template <typename Work>
double secondsFor(int count, Work &&work)
{
    const QStringList &numbers = written();
    QElapsedTimer timer;
    timer.start();
    qsizetype sum = 0;
    for (int i = 0; i < count; ++i)
        sum += work(numbers.at(i % numbers.size()));
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (sum < 0)
        std::printf("?");
    return seconds;
}

// One cleaning, and one line key: each a function of its own, which a
// profiler finds in any build (bench/cleaning_instructions.sh).
Q_NEVER_INLINE qsizetype cleanedSize(const QString &number)
{
    return Modulo1::CleanNumberForPhone(number).number.size();
}

#ifdef BENCH_HAS_LINE_KEY
Q_NEVER_INLINE qsizetype lineKeySize(const QString &number)
{
    return Modulo1::LineKey(number).size();
}
#endif

QString withMarks(int count)
{
    QString text = QStringLiteral("+39 333 1234567");
    for (int i = 0; i < count; ++i)
        text += i % 2 ? QChar(0x0316) : QChar(0x0301);
    return text;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption numbersOption(QStringLiteral("numbers"), QStringLiteral("Numbers per run."), QStringLiteral("N"),
                                           QStringLiteral("20000"));
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Runs per figure."), QStringLiteral("N"),
                                        QStringLiteral("5"));
    const QCommandLineOption marksOption(QStringLiteral("marks"), QStringLiteral("Combining marks after a number (a list)."),
                                         QStringLiteral("N,N"), QStringLiteral("20000,160000"));
    parser.addOption(numbersOption);
    parser.addOption(runsOption);
    parser.addOption(marksOption);
    parser.addHelpOption();
    parser.process(app);
    const int count = std::max(1, parser.value(numbersOption).toInt());
    const int runs = std::max(1, parser.value(runsOption).toInt());
    HomePrefix = QStringLiteral("+39");

    QList<double> cleaning, keys;
    for (int run = 0; run < runs; ++run) {
        cleaning << secondsFor(count, cleanedSize);
#ifdef BENCH_HAS_LINE_KEY
        keys << secondsFor(count, lineKeySize);
#endif
    }
    std::printf("figure: cleaning_us_per_number %.3f\n", median(cleaning) * 1e6 / count);
    if (!keys.isEmpty())
        std::printf("figure: line_key_us_per_number %.3f\n", median(keys) * 1e6 / count);
    for (const QString &given : parser.value(marksOption).split(u',', Qt::SkipEmptyParts)) {
        const int marks = given.toInt();
        const QString text = withMarks(marks);
        QList<double> times;
        for (int run = 0; run < runs; ++run) {
            QElapsedTimer timer;
            timer.start();
            const bool refused = Modulo1::CleanNumberForPhone(text).refused();
            times << double(timer.nsecsElapsed()) / 1e9;
            if (!refused)
                std::printf("(not refused)\n");
        }
        std::printf("figure: combining_marks_%d_ms %.3f\n", marks, median(times) * 1e3);
    }
    return 0;
}
