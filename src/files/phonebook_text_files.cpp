#include "files/phonebook_text_files.h"

#include "core/debug_log.h"
#include "core/file_services.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "files/code_page_losses.h"
#include "files/csv_records.h"
#include "files/file_io.h"
#include "platform/own_text.h"
#include "files/phonebook_save_reads.h"
#include "files/phonebook_table_copy.h"
#include "link/link_state.h"
#include "phonebook/phonebook_store.h"
#include "platform/cp1252.h"
#include "platform/vb.h"

namespace {

constexpr int PhonebookTitleKey = 365; // "Phonebook "
constexpr int NumbersKey = 366;        // "   Numbers: "

// Both files hold whatever the table holds once each memory not loaded
// has been read from the phone (files/phonebook_save_reads.h).
void readMissingMemories()
{
    // A read that did not come to its end (Cancel, a lost link, silence)
    // ends the reading: the memories after it are not asked for.
    for (int memory = 0; memory < PbMemoryCount; ++memory) {
        const bool asked = !PbLoaded[memory] && Connected;
        if (!PhonebookSaves::ReadIfMissing(memory) && asked)
            break;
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
    return Modulo1::WriteFileWhole(path, OwnText::encode(out));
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
                bytes += CodePageLosses::EncodeLine(entry.Pos + u',' + entry.Nome + QStringLiteral(",'") + entry.Numero,
                                                    entry.Nome.isEmpty() ? entry.Numero : entry.Nome);
        }
    }
    return Modulo1::WriteFileWhole(path, bytes);
}

bool LoadPhonebookCsv(const QString &path)
{
    FileIo::ClearRefusal();
    const PhonebookTableCopy before;
    const auto refuse = [&before, &path](const QString &reason, const char *why) {
        Debug::LogDebug(QStringLiteral("Phonebook CSV not loaded: ") + QLatin1String(why), path);
        before.restore();
        FileIo::Refuse(reason);
        return false;
    };
    const FileIo::TextFile file = FileIo::readText(path);
    if (!file.ok)
        return refuse(file.problem, "unreadable");
    const QString foreign = FileIo::notOfItsKind(path);
    if (file.lines.isEmpty())
        return refuse(foreign, "empty");
    const bool banner = file.lines.first().startsWith(CsvBannerStart);
    for (int memory = 0; memory < PbMemoryCount; ++memory)
        ClearPhonebookMemory(memory);

    int current = -1;      // none yet; 4 once the fourth memory is closed
    int counter = 0;
    int lastLocation = 0;
    int entries = 0;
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

    Csv::Reader reader(file.text);
    reader.next(QString());   // the banner line
    while (!reader.atEnd()) {
        const QStringView line = reader.peekLine();
        const QString separator = line.contains(u',') ? QStringLiteral(",") : QStringLiteral(";");
        QStringList fields = reader.next(separator);
        // A row a spreadsheet left empty (",,") is no title; the empty
        // fields a spreadsheet adds at the end of a row ("1,Anna,'333,,")
        // are none of the entry's.
        if (fields.join(QString()).isEmpty() && fields.size() > 1)
            continue;
        while (fields.size() > 3 && fields.last().isEmpty())
            fields.removeLast();
        if (current >= PbMemoryCount)
            return refuse(foreign, "a line after the fourth phonebook");
        const bool numbered = fields.size() > 1 && isLocationField(fields.first());
        // A title line (no separator, or padded with empty fields); a line
        // with a location is an entry even with an empty name.
        if (fields.size() == 1 || (!numbered && fields.mid(1).contains(QString()))) {
            close();
            ++current;
            continue;
        }
        if (current < 0)
            current = 0;
        if (!numbered)
            continue;
        if (fields.size() < 3)
            return refuse(foreign, "an entry without number");
        const int location = vb::Trim(fields.first()).toInt();
        if (location < 1 || location > PbMaxLocations)
            return refuse(foreign, "a location outside the phonebook");
        PhonebookEntry &entry = Phonebooks[current][location];
        entry.Pos = QString::number(location);
        entry.Nome = fields.mid(1, fields.size() - 2).join(separator);
        entry.Numero = fields.last();
        if (entry.Numero.startsWith(u'\''))
            entry.Numero.remove(0, 1);
        entry.VIP = entry.Nome.endsWith(u'!');
        entry.Gruppo = entry.VIP ? 1 : 0;
        ++counter;
        ++entries;
        lastLocation = location;
        if (reader.atEnd())
            close();
    }
    if (reader.incomplete())
        return refuse(foreign, "a quoted field that never ends");
    if (!banner && entries == 0)
        return refuse(foreign, "neither the banner nor an entry");
    PbLoaded[MemoryVipView] = true;
    PbMaxNameLen.fill(16);
    return true;
}

} // namespace Modulo1
