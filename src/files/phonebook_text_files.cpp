#include "files/phonebook_text_files.h"

#include "core/debug_log.h"
#include "core/file_services.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "files/file_io.h"
#include "files/phonebook_table_copy.h"
#include "phonebook/phonebook_reader.h"
#include "phonebook/phonebook_store.h"
#include "platform/cp1252.h"
#include "platform/vb.h"

namespace {

constexpr int PhonebookTitleKey = 365; // "Phonebook "
constexpr int NumbersKey = 366;        // "   Numbers: "

// Both files hold whatever the table holds once each memory not loaded
// has been read from the phone.
void readMissingMemories()
{
    for (int memory = 0; memory < PbMemoryCount; ++memory) {
        if (!PbLoaded[memory])
            Modulo1::ReadPhonebookMemory(memory);
    }
}

// Print-tab columns: text reaches column `column` (1-based) from `line`,
// on the next line when the line already passes it.
void tabTo(QString &out, QString &line, int column)
{
    if (line.size() + 1 > column) {
        out += line + QStringLiteral("\r\n");
        line.clear();
    }
    line += QString(column - 1 - line.size(), u' ');
}

// A line's first field when it holds a location: one to five digits,
// blanks around them.
bool isLocationField(const QString &text)
{
    const QString t = vb::Trim(text);
    if (t.isEmpty() || t.size() > 5)
        return false;
    for (const QChar c : t) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

} // namespace

namespace Modulo1 {

bool SavePhonebookText(const QString &path)
{
    readMissingMemories();
    QString out;
    for (int memory = 0; memory < PbMemoryCount; ++memory) {
        out += Txt(PhonebookTitleKey) + PbMemoryNames.value(memory) + Txt(NumbersKey) + QString::number(PbUsed[memory]) + u'/'
               + QString::number(PbCapacity[memory]) + QStringLiteral("\r\n");
        for (int location = 1; location <= PbLastLocation(memory); ++location) {
            const PhonebookEntry &entry = Phonebooks[memory][location];
            if (entry.Pos.isEmpty())
                continue;
            QString line;
            tabTo(out, line, std::max<int>(1, 4 - int(entry.Pos.size())));
            line += entry.Pos;
            tabTo(out, line, 6);
            line += entry.Nome;
            tabTo(out, line, 25);
            line += entry.Numero;
            out += line + QStringLiteral("\r\n");
        }
    }
    return Modulo1::WriteFileWhole(path, Cp1252::fromUnicode(out));
}

bool SavePhonebookCsv(const QString &path)
{
    readMissingMemories();
    QByteArray bytes = FileIo::encodeLine(CsvBannerStart + AppName());
    for (int memory = 0; memory < PbMemoryCount; ++memory) {
        bytes += FileIo::encodeLine(Txt(PhonebookTitleKey) + PbMemoryNames.value(memory));
        for (int location = 1; location <= PbLastLocation(memory); ++location) {
            const PhonebookEntry &entry = Phonebooks[memory][location];
            if (!entry.Pos.isEmpty())
                bytes += FileIo::encodeLine(entry.Pos + u',' + entry.Nome + QStringLiteral(",'") + entry.Numero);
        }
    }
    return Modulo1::WriteFileWhole(path, bytes);
}

bool LoadPhonebookCsv(const QString &path)
{
    const PhonebookTableCopy before;
    const auto fail = [&before, &path](const char *why) {
        Debug::LogDebug(QStringLiteral("Phonebook CSV not loaded: ") + QLatin1String(why), path);
        before.restoreAfterFailure();
        return false;
    };
    const std::optional<QStringList> lines = FileIo::readTextLines(path);
    if (!lines || lines->isEmpty())
        return fail("empty or unreadable");
    for (int memory = 0; memory < PbMemoryCount; ++memory)
        ClearPhonebookMemory(memory);

    int current = -1;      // none yet; 4 once the fourth memory is closed
    int counter = 0;
    int lastLocation = 0;
    const auto close = [&]() {
        if (current < 0 || current >= PbMemoryCount)
            return;
        PbLoaded[current] = true;
        PbUsed[current] = qint16(counter);
        PbCapacity[current] = current == MemoryPhone && PhoneModel < ModelCount
                                  ? qint16(DefaultPbCapacity[PhoneModel])
                                  : qint16(lastLocation);
        counter = 0;
        lastLocation = 0;
    };

    for (qsizetype i = 1; i < lines->size(); ++i) {
        const QString &line = lines->at(i);
        if (current >= PbMemoryCount)
            return fail("a line after the fourth phonebook");
        const QChar separator = line.contains(u',') ? u',' : u';';
        const qsizetype first = line.indexOf(separator);
        const bool numbered = first > 0 && isLocationField(line.left(first));
        // A title line (no separator, or padded with empty fields); a line
        // with a location is an entry even with an empty name.
        if (first < 0 || (!numbered && line.contains(QString(2, separator)))) {
            close();
            ++current;
            continue;
        }
        if (current < 0)
            current = 0;
        if (!numbered)
            continue;
        const qsizetype last = line.lastIndexOf(separator);
        if (last == first)
            return fail("an entry without number");
        const int location = vb::Trim(line.left(first)).toInt();
        if (location < 1 || location > PbMaxLocations)
            return fail("a location outside the phonebook");
        PhonebookEntry &entry = Phonebooks[current][location];
        entry.Pos = QString::number(location);
        entry.Nome = line.mid(first + 1, last - first - 1);
        entry.Numero = line.mid(last + 1);
        if (entry.Numero.startsWith(u'\''))
            entry.Numero.remove(0, 1);
        entry.VIP = entry.Nome.endsWith(u'!');
        entry.Gruppo = entry.VIP ? 1 : 0;
        ++counter;
        lastLocation = location;
        if (i == lines->size() - 1)
            close();
    }
    PbLoaded[MemoryVipView] = true;
    PbMaxNameLen.fill(16);
    return true;
}

} // namespace Modulo1
