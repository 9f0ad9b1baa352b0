#include "files/phonebook_file.h"

#include "core/debug_log.h"
#include "core/file_services.h"
#include "core/model_tables.h"
#include "files/file_io.h"
#include "platform/own_text.h"
#include "files/phonebook_save_reads.h"
#include "files/phonebook_table_copy.h"
#include "link/link_state.h"
#include "phonebook/group_suffixes.h"
#include "phonebook/phonebook_store.h"
#include "platform/vb.h"
#include "sms/sms_reader.h"
#include "sms/sms_table.h"

#include <QList>

#include <optional>

namespace {

constexpr int NameWidth = 16;
constexpr int NumberWidth = 30;
constexpr quint8 SmscPosition = 99;

int rubRecordSize(OwnText::Form form)
{
    return 1 + OwnText::fieldOctets(form, NameWidth) + OwnText::fieldOctets(form, NumberWidth) + 2;
}

// The longest file of the format: the magic record, four memories of at
// most 255 locations each with their count records, the service centre.
const qint64 LargestFile = OwnText::Utf8Mark.size() + qint64(rubRecordSize(OwnText::Form::Utf8)) * (1 + 4 * (1 + 255) + 1);

// One record before it is written: its texts decide the file's form.
struct PlainRecord
{
    quint8 position = 0;
    QString name;
    QString number;
    qint16 flag = 0;
};

QByteArray encodedRecord(const PlainRecord &r, OwnText::Form form)
{
    QByteArray bytes;
    bytes.reserve(rubRecordSize(form));
    bytes.append(char(r.position));
    bytes.append(OwnText::field(form, r.name, NameWidth));
    bytes.append(OwnText::field(form, r.number, NumberWidth));
    bytes.append(char(quint16(r.flag) & 0xFF));
    bytes.append(char(quint16(r.flag) >> 8));
    return bytes;
}

// The file's bytes: Windows-1252 records when it holds every name and
// number, else the UTF-8 form.
QByteArray encodedFile(const QList<PlainRecord> &records)
{
    QStringList texts;
    for (const PlainRecord &r : records)
        texts << r.name << r.number;
    const OwnText::Form form = OwnText::formFor(texts);
    QByteArray bytes = OwnText::fileStart(form);
    for (const PlainRecord &r : records)
        bytes += encodedRecord(r, form);
    return bytes;
}

QString decimal(int value)
{
    return QString::number(value);
}

// The name field of a location: the name, and the group's suffix when
// `withSuffix` (free locations carry the suffix of group 0, a NUL).
QString storedName(const PhonebookEntry &entry, bool used, bool withSuffix)
{
    QString name = used ? entry.Nome : QString();
    if (withSuffix)
        name.append(used ? Modulo1::GroupSuffixChar(entry.Gruppo) : QChar(0));
    return name;
}

// The count record and the location records of one memory. The table
// holds 250 locations: a phone that reported more is written as 250, the
// most a reader accepts.
QList<PlainRecord> memoryBlock(int memory, bool singleForm)
{
    const int capacity = Modulo1::PbLastLocation(memory);
    QList<PlainRecord> records{{quint8(memory), decimal(PbUsed[memory]), decimal(capacity)}};
    for (int location = 1; location <= capacity; ++location) {
        const PhonebookEntry &entry = Phonebooks[memory][location];
        const bool used = !entry.Pos.isEmpty();
        bool suffix = singleForm;
        if (!singleForm)
            suffix = used && !entry.Nome.isEmpty() && !entry.Numero.isEmpty()
                     && (Modulo1::PhonebookHasGroups() || entry.VIP);
        records.append({quint8(location), storedName(entry, used, suffix), used ? entry.Numero : QString(),
                        qint16(used && entry.VIP ? -1 : 0)});
    }
    return records;
}

struct Record
{
    quint8 position = 0;
    QString name;    // as stored, NULs and blanks included
    QString number;
    qint16 flag = 0;
};

// Walks the records of a file of either form; none once the file ends,
// also in the middle of a record, and at a field of the UTF-8 form that is
// no UTF-8.
class RecordReader
{
public:
    explicit RecordReader(const QByteArray &file)
        : m_form(OwnText::formOf(file)), m_bytes(OwnText::records(file)), m_size(rubRecordSize(m_form))
    {
    }
    std::optional<Record> next()
    {
        if (m_offset + m_size > m_bytes.size())
            return std::nullopt;
        const QByteArrayView r = m_bytes.sliced(m_offset, m_size);
        m_offset += m_size;
        const int nameOctets = OwnText::fieldOctets(m_form, NameWidth);
        const int numberOctets = OwnText::fieldOctets(m_form, NumberWidth);
        const std::optional<QString> name = OwnText::fieldText(m_form, r.sliced(1, nameOctets));
        const std::optional<QString> number = OwnText::fieldText(m_form, r.sliced(1 + nameOctets, numberOctets));
        if (!name || !number)
            return std::nullopt;
        Record out;
        out.position = quint8(r.at(0));
        out.name = *name;
        out.number = *number;
        out.flag = qint16(quint16(quint8(r.at(m_size - 2))) | quint16(quint8(r.at(m_size - 1))) << 8);
        return out;
    }
    bool skip(qint64 records)
    {
        if (records < 0 || records > (m_bytes.size() - m_offset) / m_size)
            return false;
        m_offset += records * m_size;
        return true;
    }

private:
    OwnText::Form m_form;
    QByteArrayView m_bytes;
    qsizetype m_size;
    qsizetype m_offset = 0;
};

// A whole number written in a header field: digits only, blanks around
// them allowed.
std::optional<int> headerNumber(const QString &field, int maximum)
{
    const QString t = vb::Trim(field);
    if (t.isEmpty() || t.size() > 5)
        return std::nullopt;
    for (const QChar c : t) {
        if (!c.isDigit() || c.unicode() > 127)
            return std::nullopt;
    }
    const int value = t.toInt();
    if (value > maximum)
        return std::nullopt;
    return value;
}

// The count record and the locations of one memory being loaded.
bool readMemory(RecordReader &reader, int memory)
{
    const std::optional<Record> count = reader.next();
    if (!count || count->position != memory)
        return false;
    const std::optional<int> used = headerNumber(count->name, 32767);
    const std::optional<int> capacity = headerNumber(count->number, PbMaxLocations);
    if (!used || !capacity)
        return false;
    PbUsed[memory] = qint16(*used);
    PbCapacity[memory] = qint16(*capacity);
    for (int location = 1; location <= *capacity; ++location) {
        const std::optional<Record> r = reader.next();
        if (!r || r->position != location)
            return false;
        PhonebookEntry &entry = Phonebooks[memory][location];
        QString name = r->name;
        name.remove(QChar(0));
        name = vb::Trim(name);
        if (name.isEmpty()) {
            entry.Pos.clear();
            entry.Nome.clear();
            entry.Numero.clear();
            entry.VIP = false;
            continue;
        }
        entry.Pos = QString::number(location);
        entry.Nome = name;
        entry.Numero = vb::Trim(r->number);
        entry.VIP = r->flag != 0;
        Modulo1::PhonebookEntryGroup(memory, location);
        // A suffix alone (a free location written with a stale group by an
        // older writer) is no entry.
        if (entry.Nome.isEmpty() && entry.Numero.isEmpty()) {
            entry.Pos.clear();
            entry.VIP = false;
            entry.Gruppo = 0;
        }
    }
    PbLoaded[memory] = true;
    return true;
}

// The longest names of the memories to load, from the magic record's
// "14@14@18@14@". A field that is not a byte abandons the list: the whole
// field's leading number (16 when it is 0) serves every memory to load,
// and their loaded flags are cleared (they are set again once read).
void applyNameLengths(const QString &field, const QList<int> &memories)
{
    const QStringList parts = field.split(u'@');
    // Every field ends with "@": the text after the last one is no field.
    const qsizetype fieldCount = parts.size() - 1;
    bool abandoned = false;
    for (int memory : memories) {
        if (memory >= fieldCount)
            continue;
        const std::optional<int> length = headerNumber(parts.at(memory), 255);
        if (!length) {
            abandoned = true;
            break;
        }
        PbMaxNameLen[memory] = quint8(*length);
    }
    if (!abandoned)
        return;
    int length = int(std::clamp<long long>(vb::ValInt(vb::Trim(field)), 0, 255));
    if (length == 0)
        length = 16;
    for (int memory : memories) {
        PbMaxNameLen[memory] = quint8(length);
        PbLoaded[memory] = false;
    }
}

bool loadAllForm(RecordReader &reader, const Record &magic, quint8 selector)
{
    QList<int> memories;
    for (int memory = 0; memory < PbMemoryCount; ++memory) {
        if (selector == 255 || memory == selector - 1)
            memories << memory;
    }
    for (int memory : memories)
        Modulo1::ClearPhonebookMemory(memory);
    applyNameLengths(magic.name, memories);

    for (int memory = 0; memory < PbMemoryCount; ++memory) {
        if (memories.contains(memory)) {
            if (!readMemory(reader, memory))
                return false;
            continue;
        }
        const std::optional<Record> count = reader.next();
        const std::optional<int> capacity = count ? headerNumber(count->number, 255) : std::nullopt;
        if (!capacity || !reader.skip(*capacity))
            return false;
    }
    PbLoaded[MemoryVipView] = true;
    const std::optional<Record> smsc = reader.next();
    if (!smsc || smsc->position != SmscPosition || vb::Trim(smsc->name) != u"SMSC")
        return false;
    SmscNumber = vb::Trim(smsc->number);
    SmscLoaded = true;
    return true;
}

bool loadSingleForm(RecordReader &reader, const Record &magic, int memory)
{
    const std::optional<int> length = headerNumber(magic.name, 255);
    if (!length)
        return false;
    Modulo1::ClearPhonebookMemory(memory);
    PbMaxNameLen[memory] = quint8(*length);
    if (!readMemory(reader, memory))
        return false;
    PbLoaded[MemoryVipView] = true;
    return true;
}

} // namespace

namespace Modulo1 {

bool SavePhonebookFile(const QString &path, quint8 selector)
{
    if (selector != 0 && selector != 1 && selector != 3)
        return false;
    QList<PlainRecord> records;
    if (selector == 0) {
        for (int memory = 0; memory < PbMemoryCount; ++memory) {
            if (!PhonebookSaves::ReadIfMissing(memory))
                return false;
        }
        if (!SmscLoaded && Connected)
            ReadSmscAddress();
        QString lengths;
        for (int memory = 0; memory < PbMemoryCount; ++memory)
            lengths += decimal(PbMaxNameLen[memory]) + u'@';
        records.append({0, lengths, QLatin1String(PhonebookFileMagic)});
        for (int memory = 0; memory < PbMemoryCount; ++memory)
            records += memoryBlock(memory, false);
        records.append({SmscPosition, QStringLiteral("SMSC"), SmscNumber});
    } else {
        const int memory = selector - 1;
        if (!PhonebookSaves::ReadIfMissing(memory))
            return false;
        records.append({selector, decimal(PbMaxNameLen[memory]), QLatin1String(PhonebookFileMagic)});
        records += memoryBlock(memory, true);
    }
    return Modulo1::WriteFileWhole(path, encodedFile(records));
}

bool LoadPhonebookFile(const QString &path, quint8 selector)
{
    FileIo::ClearRefusal();
    const PhonebookTableCopy before;
    QString reason = FileIo::notOfItsKind(path);
    const auto fail = [&before, &path, &reason](const char *why) {
        Debug::LogDebug(QStringLiteral("Phonebook file not loaded: ") + QLatin1String(why), path);
        before.restore();
        FileIo::Refuse(reason);
        return false;
    };
    if (selector != 255 && selector != 1 && selector != 3)
        return fail("no such selector");
    const std::optional<QByteArray> bytes = FileIo::readBytes(path, LargestFile, &reason);
    if (!bytes)
        return fail("cannot be read");
    RecordReader reader(*bytes);
    const std::optional<Record> magic = reader.next();
    if (!magic || vb::Trim(magic->number) != QLatin1String(PhonebookFileMagic))
        return fail("not a phonebook file");
    if (magic->position == 0)
        return loadAllForm(reader, *magic, selector) ? true : fail("damaged");
    // A file of one phonebook loads into its own memory when that one, or
    // every phonebook the file holds, is asked for.
    if ((magic->position == 1 || magic->position == 3) && (selector == magic->position || selector == 255))
        return loadSingleForm(reader, *magic, magic->position - 1) ? true : fail("damaged");
    // A phonebook other than the one asked for: nothing is read.
    return fail("another phonebook");
}

} // namespace Modulo1
