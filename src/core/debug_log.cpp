#include "core/debug_log.h"

#include "core/local_clock.h"
#include "platform/app_paths.h"
#include "platform/cp1252.h"
#include "platform/vb.h"

#include <QFile>

#include <algorithm>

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

// What a burst gathers before it is written anyway.
constexpr qsizetype BurstWriteBytes = 64 * 1024;

// The log stays open while the program runs. Entries wait in `pending`
// while a burst stands, and go to the system with one write.
struct OpenLog {
    QFile file;
    QString path;
    QByteArray pending;
    int burstDepth = 0;
    qint64 writes = 0;

    ~OpenLog()
    {
        if (file.isOpen() && !pending.isEmpty())
            file.write(pending);
    }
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
// so is one in another program folder. `size` receives its size. nullptr
// when it cannot be opened.
QFile *logFile(qint64 *size)
{
    OpenLog &log = openLog();
    const QString path = LogFilePath();
    struct stat st {};
    if (log.file.isOpen()) {
        if (log.path == path && ::fstat(log.file.handle(), &st) == 0 && st.st_nlink > 0) {
            *size = st.st_size;
            return &log.file;
        }
        closeLog();
    }
    log.file.setFileName(path);
    if (!log.file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return nullptr;
    log.file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    log.path = path;
    *size = ::fstat(log.file.handle(), &st) == 0 ? st.st_size : log.file.size();
    return &log.file;
}

// The log moved aside, replacing the one moved aside before; where it cannot
// be moved, it is emptied, so that the ceiling holds.
void moveAside()
{
    const QString path = openLog().path;
    closeLog();
    QFile::remove(RotatedLogFilePath());
    if (!QFile::rename(path, RotatedLogFilePath()))
        QFile::remove(path);
}

QTime entryTime()
{
    return fixedClock.isValid() ? fixedClock : LocalClock::Now().time();
}

// Cuts what is to be written to the room left in the log: its first bytes,
// then an entry that says how much was left out. The log never grows past
// its ceiling, not even for one entry larger than the whole log (a flood of
// text the phone sent with no line end).
void cutToRoom(QByteArray &pending, qint64 room)
{
    if (pending.size() <= room)
        return;
    // The note names the bytes left out, and takes room itself: the bytes
    // kept shrink until the note fits beside them.
    qint64 kept = room;
    QByteArray note;
    for (;;) {
        note = "\r\n"
               + FormatEntry(entryTime(), QStringLiteral("(the entry above is cut at the log's ceiling: %1 bytes of it "
                                                         "are left out)")
                                              .arg(pending.size() - kept));
        const qint64 fits = std::max<qint64>(0, room - note.size());
        if (fits == kept)
            break;
        kept = fits;
    }
    if (kept + note.size() > room) {
        pending.clear();
        return;
    }
    pending.truncate(kept);
    pending += note;
}

// Writes what has gathered, with one write (a full disk, say, drops it: the
// next write tries again; logging never stops the program).
void writePending()
{
    OpenLog &log = openLog();
    if (log.pending.isEmpty())
        return;
    qint64 size = 0;
    QFile *file = logFile(&size);
    if (file && size > 0 && size + log.pending.size() > LogCeilingBytes) {
        moveAside();
        file = logFile(&size);
    }
    if (file) {
        cutToRoom(log.pending, LogCeilingBytes - size);
        if (!log.pending.isEmpty()) {
            ++log.writes;
            if (file->write(log.pending) != log.pending.size())
                closeLog();
        }
    }
    log.pending.clear();
}

// "[hh:mm:ss]" and CR LF.
QString timeHead(const QTime &time)
{
    if (!time.isValid())
        return QStringLiteral("[]\r\n");
    QString head = QStringLiteral("[00:00:00]\r\n");
    const int parts[] = {time.hour(), time.minute(), time.second()};
    for (int k = 0; k < 3; ++k) {
        head[1 + 3 * k] = QChar(u'0' + parts[k] / 10);
        head[2 + 3 * k] = QChar(u'0' + parts[k] % 10);
    }
    return head;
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
    return Cp1252::fromUnicode(timeHead(time) + entry + QStringLiteral("\r\n"));
}

QString LogFilePath() { return AppPaths::programFile(QStringLiteral("debug22.dat")); }

QString RotatedLogFilePath() { return AppPaths::programFile(QStringLiteral("debug22.dat.1")); }

Burst::Burst(End end) : end_(end) { ++openLog().burstDepth; }

Burst::~Burst()
{
    OpenLog &log = openLog();
    if (--log.burstDepth == 0 || end_ == WrittenOnReturn)
        writePending();
}

void LogDebug(const QVariant &text, const QVariant &value1, const QVariant &value2)
{
    OpenLog &log = openLog();
    log.pending += FormatEntry(entryTime(), text, value1, value2);
    if (log.burstDepth == 0 || log.pending.size() >= BurstWriteBytes)
        writePending();
}

void DeleteOldLogs()
{
    closeLog();
    openLog().pending.clear();
    for (const char *name : {"debug22.dat", "debug22.dat.1", "debug0.dat", "debug55.dat"})
        QFile::remove(AppPaths::programFile(QString::fromLatin1(name)));
}

void setClockForTests(const QTime &time) { fixedClock = time; }

qint64 WritesSoFar() { return openLog().writes; }

} // namespace Debug
