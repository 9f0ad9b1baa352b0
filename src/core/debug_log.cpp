#include "core/debug_log.h"

#include "platform/app_paths.h"
#include "platform/cp1252.h"
#include "platform/vb.h"

#include <QFile>

#include <sys/stat.h>

namespace Debug {

namespace {

constexpr int PrintZoneWidth = 14;
const QString Hidden = QStringLiteral("****");

struct SecretCommand {
    QString marker;
    QList<int> fields; // 1-based; empty = every field
};

QList<SecretCommand> &secretCommands()
{
    static QList<SecretCommand> commands = {
        {QStringLiteral("+CPIN="), {}},        // PIN or PUK, and the new PIN
        {QStringLiteral("+CPIN2="), {}},
        {QStringLiteral("+CLCK="), {3}},       // facility, mode, password, class
        {QStringLiteral("^SLCK="), {3}},
        {QStringLiteral("+CPWD="), {2, 3}},    // facility, old code, new code
        {QStringLiteral("^SPWD="), {2, 3}},
        {QStringLiteral("+CACM="), {1}},       // PIN2
        {QStringLiteral("+CAMM="), {2}},
        {QStringLiteral("+CPUC="), {3}},
    };
    return commands;
}

QTime fixedClock;

// The log stays open while the program runs: an entry costs one write, and
// goes to the system at once, so a crash loses nothing already logged.
struct OpenLog {
    QFile file;
    QString path;
};

OpenLog &openLog()
{
    static OpenLog log;
    return log;
}

void closeLog()
{
    openLog().file.close();
    openLog().path.clear();
}

// The log file, opened for appending when it is not open yet; a log that was
// deleted meanwhile (by a second start, or by the user) is created anew, and
// so is one in another program folder. nullptr when it cannot be opened.
QFile *logFile()
{
    OpenLog &log = openLog();
    const QString path = LogFilePath();
    if (log.file.isOpen()) {
        struct stat st {};
        if (log.path == path && ::fstat(log.file.handle(), &st) == 0 && st.st_nlink > 0)
            return &log.file;
        closeLog();
    }
    log.file.setFileName(path);
    if (!log.file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return nullptr;
    log.file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    log.path = path;
    return &log.file;
}

// The parameters after a marker run to the end of the line or to a ";"
// outside quotes. Hides the chosen comma-separated fields; quotes stay.
QString maskParameters(const QString &params, const QList<int> &fields, qsizetype *consumed)
{
    QString out;
    QString field;
    int index = 1;
    bool quoted = false;
    auto flush = [&] {
        const bool hide = (fields.isEmpty() || fields.contains(index));
        QString bare = field;
        const bool hasQuotes = bare.size() >= 2 && bare.startsWith(u'"') && bare.endsWith(u'"');
        if (hasQuotes)
            bare = bare.mid(1, bare.size() - 2);
        if (hide && !bare.trimmed().isEmpty() && bare.trimmed() != u"?")
            out += hasQuotes ? u'"' + Hidden + u'"' : Hidden;
        else
            out += field;
        field.clear();
    };
    qsizetype i = 0;
    for (; i < params.size(); ++i) {
        const QChar c = params.at(i);
        if (c == u'"')
            quoted = !quoted;
        if (!quoted && (c == u';' || c == u'\r' || c == u'\n'))
            break;
        if (!quoted && c == u',') {
            flush();
            out += c;
            ++index;
            continue;
        }
        field += c;
    }
    flush();
    *consumed = i;
    return out;
}

QString maskKnownCommands(const QString &text)
{
    QString out = text;
    for (const SecretCommand &command : secretCommands()) {
        qsizetype from = 0;
        while (true) {
            const qsizetype at = out.indexOf(command.marker, from, Qt::CaseInsensitive);
            if (at < 0)
                break;
            const qsizetype start = at + command.marker.size();
            qsizetype consumed = 0;
            const QString masked = maskParameters(out.mid(start), command.fields, &consumed);
            out.replace(start, consumed, masked);
            from = start + masked.size();
        }
    }
    return out;
}

// Supplementary-service codes dialled with ATD that carry a PIN, a PUK or
// the barring password: "**04*old*new*new#", "**05*puk*new*new#",
// "**03*330*old*new*new#", "*33*password#" ...
bool serviceCarriesCodes(const QString &code, bool *allFields)
{
    static const QStringList pinCodes = {QStringLiteral("03"), QStringLiteral("04"), QStringLiteral("042"),
                                         QStringLiteral("05"), QStringLiteral("052")};
    static const QStringList barringCodes = {QStringLiteral("33"), QStringLiteral("331"), QStringLiteral("332"),
                                             QStringLiteral("35"), QStringLiteral("351"), QStringLiteral("330"),
                                             QStringLiteral("333"), QStringLiteral("353")};
    *allFields = pinCodes.contains(code);
    return *allFields || barringCodes.contains(code);
}

QString maskDialledCodes(const QString &text)
{
    QString out = text;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = out.indexOf(QStringLiteral("ATD"), from, Qt::CaseInsensitive);
        if (at < 0)
            break;
        qsizetype i = at + 3;
        from = i;
        while (i < out.size() && (out.at(i) == u'*' || out.at(i) == u'#'))
            ++i;
        if (i == at + 3)
            continue; // an ordinary number
        qsizetype codeEnd = i;
        while (codeEnd < out.size() && out.at(codeEnd).isDigit())
            ++codeEnd;
        bool allFields = false;
        if (codeEnd >= out.size() || out.at(codeEnd) != u'*'
            || !serviceCarriesCodes(out.mid(i, codeEnd - i), &allFields))
            continue;
        // Fields follow, each after a "*", up to "#", ";" or the end of the line.
        int field = 0;
        qsizetype p = codeEnd;
        while (p < out.size() && out.at(p) == u'*') {
            ++field;
            qsizetype end = p + 1;
            while (end < out.size() && out.at(end) != u'*' && out.at(end) != u'#' && out.at(end) != u';'
                   && out.at(end) != u'\r' && out.at(end) != u'\n')
                ++end;
            const bool hide = allFields || field == 1;
            if (hide && end > p + 1) {
                out.replace(p + 1, end - p - 1, Hidden);
                end = p + 1 + Hidden.size();
            }
            p = end;
        }
        from = p;
    }
    return out;
}

// A value as the print statement writes it.
QString printed(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return vb::Str(value.toLongLong()) + u' ';
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        return (d < 0 ? QString() : QStringLiteral(" ")) + QString::number(d, 'g', 15) + u' ';
    }
    default:
        return value.toString();
    }
}

// The text of the entry itself: a number is written as its plain text.
QString entryText(const QVariant &text)
{
    if (text.typeId() == QMetaType::Double || text.typeId() == QMetaType::Float)
        return QString::number(text.toDouble(), 'g', 15);
    if (text.typeId() == QMetaType::Bool)
        return text.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return text.toString();
}

// The 1-based column after `line`, counted from its last line break.
qsizetype columnAfter(const QString &written)
{
    const qsizetype lastBreak = std::max(written.lastIndexOf(u'\n'), written.lastIndexOf(u'\r'));
    return written.size() - lastBreak; // lastBreak = -1 when none: size + 1
}

void appendAtNextZone(QString &written, const QString &value)
{
    const qsizetype column = columnAfter(written);
    const qsizetype next = ((column - 1) / PrintZoneWidth + 1) * PrintZoneWidth + 1;
    written += QString(next - column, u' ');
    written += value;
}

} // namespace

QString MaskSecrets(const QString &text)
{
    // Most entries (replies, and commands without parameters) hold neither
    // a parameter nor a dialled code: nothing to look for.
    const bool parameters = text.contains(u'=');
    const bool dialled = text.contains(QLatin1String("ATD"), Qt::CaseInsensitive);
    if (!parameters && !dialled)
        return text;
    return maskDialledCodes(parameters ? maskKnownCommands(text) : text);
}

void AddSecretCommand(const QString &marker, const QList<int> &fields)
{
    for (SecretCommand &command : secretCommands()) {
        if (command.marker.compare(marker, Qt::CaseInsensitive) == 0) {
            command.fields = fields;
            return;
        }
    }
    secretCommands().append({marker, fields});
}

QByteArray FormatEntry(const QTime &time, const QVariant &text, const QVariant &value1, const QVariant &value2)
{
    QString entry = MaskSecrets(entryText(text));
    appendAtNextZone(entry, MaskSecrets(printed(value1)));
    appendAtNextZone(entry, MaskSecrets(printed(value2)));
    const QString head = u'[' + time.toString(QStringLiteral("hh:mm:ss")) + QStringLiteral("]\r\n");
    return Cp1252::fromUnicode(head + entry + QStringLiteral("\r\n"));
}

QString LogFilePath() { return AppPaths::programFile(QStringLiteral("debug22.dat")); }

void LogDebug(const QVariant &text, const QVariant &value1, const QVariant &value2)
{
    const QTime now = fixedClock.isValid() ? fixedClock : QTime::currentTime();
    const QByteArray entry = FormatEntry(now, text, value1, value2);
    QFile *file = logFile();
    if (!file)
        return; // a log that cannot be written never stops the program
    if (file->write(entry) != entry.size())
        closeLog(); // a full disk, say: the next entry tries again
}

void DeleteOldLogs()
{
    closeLog();
    for (const char *name : {"debug22.dat", "debug0.dat", "debug55.dat"})
        QFile::remove(AppPaths::programFile(QString::fromLatin1(name)));
}

void setClockForTests(const QTime &time) { fixedClock = time; }

} // namespace Debug
