// The one cleaning of a number for the phone, and the same-line key that
// "Add only new numbers", the synchronisation and the address-book CSV
// import compare, over numbers as an address book holds them: ordinary
// numbers written with blanks, national and international, a few with
// "(0)", an extension, a label or a keypad word; with the home country
// Italy. The time per number of each, over `--numbers` numbers (the list
// over and over), and of a number followed by `--marks` combining marks
// (20 000 and 160 000 by default), which the cleaning refuses unread.
// Besides, with the home countries Italy and Germany:
//   - the column test of the contact imports (is this value a phone
//     number?) over the same list;
//   - values of long keypad words, of 60 to 100 characters each (one word
//     longer than any number, words after blanks, two-letter words, words
//     joined by dashes), and codes of letters and digits ("INV-12345",
//     "SW1A 1AA"): the time per value, as a count of the list's ordinary
//     numbers that take as long ("..._in_numbers", which stays near 1 for a
//     value that costs a few library calls), and the seconds a file of one
//     megabyte of such values takes.
//
//   bench_number_cleaning [--numbers N] [--runs N] [--marks N,N...] [--words N]
//
// Each figure is the median of the runs, printed as "figure: <name>
// <value>". The bench prints figures; it never fails.
// bench/cleaning_instructions.sh counts the instructions of its list (and
// of the address-book CSV bench's rows) under valgrind's callgrind.

#include "core/app_settings.h"
#include "files/import_export/contact_csv_columns.h"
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

Q_NEVER_INLINE qsizetype columnTestSize(const QString &number)
{
    return ImportExport::readsAsPhoneNumber(number) ? 1 : 0;
}

// Values of long keypad words, each of 60 to 100 characters.
const QStringList &longWords()
{
    static const QStringList values = [] {
        const QString word = QStringLiteral("FLOWERS");
        QString glued = QStringLiteral("0800-"), blanks = QStringLiteral("+1 800 "), pairs = QStringLiteral("0800 "),
                dashes = QStringLiteral("1-800-"), home = QStringLiteral("06 1234 ");
        while (glued.size() + word.size() <= 100)
            glued += word;
        while (blanks.size() + word.size() + 1 <= 100)
            blanks += word + u' ';
        for (char16_t c = u'A'; pairs.size() + 3 <= 100; c = c == u'Y' ? u'A' : c + 1)
            pairs += QString(2, QChar(c)) + u' ';
        while (dashes.size() + word.size() + 1 <= 100)
            dashes += word + u'-';
        while (home.size() + word.size() + 1 <= 90)
            home += word + u' ';
        return QStringList{glued, blanks.trimmed(), pairs.trimmed(), dashes.chopped(1), home + QStringLiteral("HOME")};
    }();
    return values;
}

// Codes of letters and digits.
const QStringList &codes()
{
    static const QStringList values{
        QStringLiteral("INV-12345"), QStringLiteral("ORD-2024-12345"), QStringLiteral("AB123456C"), QStringLiteral("B-AB 1234"),
        QStringLiteral("SW1A 1AA"),  QStringLiteral("ABC1234DEF"),     QStringLiteral("DE123456789"), QStringLiteral("X1234567L"),
    };
    return values;
}

// One cleaning of a long keypad word, and of a code: each a function of
// its own, as cleanedSize is.
Q_NEVER_INLINE qsizetype longWordSize(const QString &value)
{
    return Modulo1::CleanNumberForPhone(value).number.size();
}

Q_NEVER_INLINE qsizetype codeSize(const QString &value)
{
    return Modulo1::CleanNumberForPhone(value).number.size();
}

// The seconds one cleaning (`clean`) of each of `values` takes, `count`
// values in all.
double secondsPerValue(const QStringList &values, int count, qsizetype (*clean)(const QString &))
{
    QElapsedTimer timer;
    timer.start();
    qsizetype sum = 0;
    for (int i = 0; i < count; ++i)
        sum += clean(values.at(i % values.size()));
    const double seconds = double(timer.nsecsElapsed()) / 1e9 / count;
    if (sum < 0)
        std::printf("?");
    return seconds;
}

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
    const QCommandLineOption wordsOption(QStringLiteral("words"), QStringLiteral("Long keypad words and codes per run."),
                                         QStringLiteral("N"), QStringLiteral("2000"));
    parser.addOption(numbersOption);
    parser.addOption(runsOption);
    parser.addOption(marksOption);
    parser.addOption(wordsOption);
    parser.addHelpOption();
    parser.process(app);
    const int count = std::max(1, parser.value(numbersOption).toInt());
    const int runs = std::max(1, parser.value(runsOption).toInt());
    const int words = std::max(0, parser.value(wordsOption).toInt());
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
    for (const auto &[name, prefix] : {std::pair{"it", "+39"}, std::pair{"de", "+49"}}) {
        if (words == 0)
            break;
        HomePrefix = QString::fromLatin1(prefix);
        QList<double> ordinary, columns, keypad, coded;
        for (int run = 0; run < runs; ++run) {
            ordinary << secondsPerValue(written(), words, cleanedSize);
            columns << secondsFor(words, columnTestSize) / words;
            keypad << secondsPerValue(longWords(), words, longWordSize);
            coded << secondsPerValue(codes(), words, codeSize);
        }
        qsizetype characters = 0;
        for (const QString &value : longWords())
            characters += value.size() + 1;
        const double perCharacter = median(keypad) * longWords().size() / characters;
        std::printf("figure: column_test_us_per_number_%s %.3f\n", name, median(columns) * 1e6);
        std::printf("figure: long_keypad_word_us_%s %.3f\n", name, median(keypad) * 1e6);
        std::printf("figure: long_keypad_word_in_numbers_%s %.2f\n", name, median(keypad) / median(ordinary));
        std::printf("figure: long_keypad_words_1mb_s_%s %.3f\n", name, perCharacter * 1024 * 1024);
        std::printf("figure: code_us_%s %.3f\n", name, median(coded) * 1e6);
        std::printf("figure: code_in_numbers_%s %.2f\n", name, median(coded) / median(ordinary));
    }
    HomePrefix = QStringLiteral("+39");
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
