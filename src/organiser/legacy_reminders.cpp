#include "organiser/legacy_reminders.h"

#include "codecs/hex_codec.h"
#include "core/model_tables.h"
#include "files/file_io.h"
#include "organiser/organiser_items.h"
#include "organiser/vcal_builders.h"
#include "platform/cp1252.h"
#include "platform/vb.h"


namespace {

// The record's fields in file order, as (offset, width) in bytes.
struct FieldPlace { int offset; int width; };
constexpr FieldPlace CategoriaAt{0, 15}, RicorrenzaAt{15, 2}, DescRicorrenzaAt{17, 11};
constexpr FieldPlace AllarmeDataAt{28, 10}, AllarmeOraAt{38, 8}, AllarmeStampAt{46, 14};
constexpr FieldPlace InizioDataAt{60, 10}, InizioOraAt{70, 8}, InizioStampAt{78, 14};
constexpr FieldPlace TestoAt{92, 16};

QString field(const QByteArray &record, FieldPlace place)
{
    return Cp1252::toUnicode(record.mid(place.offset, place.width));
}

void put(QByteArray &record, FieldPlace place, const QString &text)
{
    const QByteArray bytes = Cp1252::fromUnicode(vb::FixedWidth(text, place.width));
    record.replace(place.offset, place.width, bytes);
}

// A stamp of a record: blank (or NULs), or the 14 digits of a date and time.
bool isStampField(const QByteArray &record, FieldPlace place)
{
    const QByteArray stamp = record.mid(place.offset, place.width);
    bool digits = true;
    bool blank = true;
    for (const char c : stamp) {
        digits = digits && c >= '0' && c <= '9';
        blank = blank && (c == ' ' || c == '\0');
    }
    return digits || blank;
}

// Whether a record can be an old reminder: no control character besides
// the NULs that pad a field, and stamps that are dates or blank. (A file
// of another kind whose size happens to be a number of records is not.)
bool isReminderRecord(const QByteArray &record)
{
    for (const char c : record)
        if (c != '\0' && static_cast<unsigned char>(c) < 0x20)
            return false;
    return isStampField(record, AllarmeStampAt) && isStampField(record, InizioStampAt);
}

// Every reminder of a file of records, in order; nullopt (and the reason
// given to FileIo) when the file cannot be read, is not a whole number of
// records, holds a record that is no reminder, or more reminders than the
// buffer.
std::optional<QList<LegacyReminder>> readReminders(const QString &path)
{
    // No old reminder file comes near this: a larger file is no such file.
    constexpr qint64 MaxFileSize = qint64(LegacyReminder::RecordSize) * 10000;
    QString problem;
    const std::optional<QByteArray> bytes = FileIo::readBytes(path, MaxFileSize, &problem);
    if (!bytes) {
        FileIo::Refuse(problem);
        return std::nullopt;
    }
    const auto foreign = [&path] {
        FileIo::Refuse(FileIo::notOfItsKind(path));
        return std::nullopt;
    };
    if (bytes->size() % LegacyReminder::RecordSize != 0)
        return foreign();
    QList<LegacyReminder> kept;
    for (qsizetype at = 0; at < bytes->size(); at += LegacyReminder::RecordSize) {
        const QByteArray raw = bytes->mid(at, LegacyReminder::RecordSize);
        const auto record = LegacyReminder::fromRecord(raw);
        if (!record || record->isEmpty())
            continue;
        if (!isReminderRecord(raw) || kept.size() == LegacyReminderCount)
            return foreign();
        kept.append(*record);
    }
    return kept;
}

} // namespace

std::optional<LegacyReminder> LegacyReminder::fromRecord(const QByteArray &record)
{
    if (record.size() != RecordSize)
        return std::nullopt;
    LegacyReminder r;
    r.Categoria = field(record, CategoriaAt);
    r.Ricorrenza = field(record, RicorrenzaAt);
    r.DescRicorrenza = field(record, DescRicorrenzaAt);
    r.Allarme.set(field(record, AllarmeDataAt), field(record, AllarmeOraAt), field(record, AllarmeStampAt));
    r.Inizio.set(field(record, InizioDataAt), field(record, InizioOraAt), field(record, InizioStampAt));
    r.Testo = field(record, TestoAt);
    return r;
}

QByteArray LegacyReminder::toRecord() const
{
    QByteArray record(RecordSize, ' ');
    put(record, CategoriaAt, Categoria);
    put(record, RicorrenzaAt, Ricorrenza);
    put(record, DescRicorrenzaAt, DescRicorrenza);
    put(record, AllarmeDataAt, Allarme.Data);
    put(record, AllarmeOraAt, Allarme.Ora);
    put(record, AllarmeStampAt, Allarme.Stamp);
    put(record, InizioDataAt, Inizio.Data);
    put(record, InizioOraAt, Inizio.Ora);
    put(record, InizioStampAt, Inizio.Stamp);
    put(record, TestoAt, Testo);
    return record;
}

namespace Modulo1 {

bool LoadRemindersFile(const QString &path)
{
    // The whole file is read and checked before anything is emptied, so a
    // file that turns out bad leaves the table as it was.
    const auto reminders = readReminders(path);
    if (!reminders)
        return false;
    ClearReminders();
    for (qsizetype i = 0; i < reminders->size(); ++i)
        LegacyReminders[size_t(i)] = reminders->at(i);
    OrganiserLoaded = true;
    return ConvertLegacyReminders();
}

bool ConvertLegacyReminders()
{
    if (!OrganiserLoaded)
        return false;
    // The table takes its usual shape: the placeholder, then the reminders
    // from element 1, so that whatever walks the table from element 1
    // (writing the list back to the phone) meets every reminder and no
    // element without a slot.
    OrganiserItems = {OrganiserItem{}};
    const int slotCount = std::min(MaxReminders(), LegacyReminderCount);
    for (int slot = 1; slot <= slotCount; ++slot) {
        const LegacyReminder &r = LegacyReminders[size_t(slot - 1)];
        if (r.isEmpty())
            continue;
        OrganiserItem item;
        item.Pos = qint16(slot);
        item.Allarme = r.Allarme;
        item.Inizio = r.Inizio;
        item.Fine = r.Inizio;
        item.Categoria = vb::Trim(r.Categoria);
        item.DescRicorrenza = vb::Trim(r.DescRicorrenza);
        item.Testo = vb::Trim(r.Testo);
        item.Ricorrenza = r.Ricorrenza;
        item.ObjHex = TextToHex(BuildReminderVCalFile(r));
        OrganiserItems.append(item);
    }
    return true;
}

} // namespace Modulo1
