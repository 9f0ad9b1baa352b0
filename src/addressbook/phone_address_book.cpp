/*
 * Turns a collection of contacts into the phone's data and index files and back. Writing builds
 * both byte arrays in memory first, recording each record's offset as it is appended, and only
 * then hands the pair over to be stored. Reading goes the other way: the data file's header gives
 * layout and count, then the index is walked and each live entry's offset leads to one record. The
 * two directions share the list of places, which may be empty ones, and the layout number, which a
 * load or the last filled contact sets.
 */
#include "addressbook/phone_address_book.h"

#include "core/debug_log.h"
#include "core/file_services.h"
#include "platform/user_prompts.h"

#include <QFileInfo>

namespace {

// The descriptors of the record fields, in field order (the last one only
// in layout 20).
constexpr quint8 Descriptors[20][2] = {
    {0x13, 0x01}, {0x93, 0x01}, {0x13, 0x01}, {0x93, 0x02}, {0x13, 0x01}, {0x13, 0x01}, {0x93, 0x00},
    {0x4A, 0x01}, {0x0A, 0x02}, {0x4A, 0x00}, {0xA9, 0x00}, {0xA9, 0x00}, {0xA9, 0x00}, {0xA9, 0x00},
    {0x08, 0x00}, {0x08, 0x00}, {0x08, 0x00}, {0x08, 0x00}, {0x82, 0x00}, {0x24, 0x00},
};

constexpr quint8 DeadEntry = 0xFF;
constexpr quint8 DeletedEntry = 0x80;
// Offsets are 24-bit: no data file of the phone is larger than that plus
// one record; an index file of that size would hold millions of entries.
constexpr qint64 LargestFile = (qint64(1) << 24) + 65536;

std::optional<QByteArray> readWhole(const QString &path)
{
    Modulo1::FileContent content = Modulo1::ReadFileWhole(path, LargestFile);
    if (content.problem == Modulo1::ReadProblem::TooLarge)
        Debug::LogDebug(QStringLiteral("Phone address book: file too large"), path);
    if (!content.ok())
        return std::nullopt;
    return std::move(content.bytes);
}

// Both files written in full beside their old ones before either replaces
// its old one.
bool writeBoth(const QString &dataPath, const QByteArray &data, const QString &indexPath, const QByteArray &index)
{
    return Modulo1::WriteFilesWhole({{dataPath, data}, {indexPath, index}});
}

} // namespace

namespace PhoneAddressBook {

// The length, 10 + 2 * fields, is also the offset of the first record: 48 in layout 19, 50 in
// layout 20.
QByteArray header(quint8 layout, int count)
{
    const int fields = layout == 19 ? 19 : 20;
    QByteArray h(10 + 2 * fields, '\0');
    h[0] = char(layout == 19 ? 19 : 20);
    // Low byte first: a count of 300 is stored as 44, then 1. Two bytes hold at most 65535, the
    // limit encode() checks before calling.
    h[2] = char(count % 256);
    h[3] = char(count / 256);
    h[8] = char(layout == 19 ? 1 : 0);
    for (int k = 0; k < fields; ++k) {
        h[10 + 2 * k] = char(Descriptors[k][0]);
        h[11 + 2 * k] = char(Descriptors[k][1]);
    }
    return h;
}

} // namespace PhoneAddressBook

// --- Filling and walking ------------------------------------------------------

Contatto *RubricaIndirizzi::Item(int index)
{
    if (index < 0 || std::size_t(index) >= items_.size() || !items_[std::size_t(index)])
        return nullptr;
    return &*items_[std::size_t(index)];
}

void RubricaIndirizzi::Alloca(int n)
{
    if (n < 1)
        return;
    // Contacts already held are dropped, not kept as in ReAlloca.
    items_.assign(std::size_t(n), std::nullopt);
    for (auto &place : items_)
        place.emplace();
}

void RubricaIndirizzi::ReAlloca(int n)
{
    if (n < 1)
        return;
    // SetItem cannot fill a place added here, as Item returns nullptr for it, and encode() refuses
    // the collection while one remains.
    items_.resize(std::size_t(n));
}

void RubricaIndirizzi::SetItem(int index, const QString &nome, const QString &cognome, const QString &ditta,
                               const QString &via, const QString &citta, const QString &paese, const QString &cap,
                               const QString &email, const QString &url, const QString &numTelefono,
                               const QString &numUfficio, const QString &numCell, const QString &numFax, bool vip,
                               bool gruppoZero, quint8 ver)
{
    Contatto *c = Item(index);
    if (!c)
        return;
    c->setNome(nome);
    c->setCognome(cognome);
    c->setDitta(ditta);
    c->setVia(via);
    c->setCitta(citta);
    c->setPaese(paese);
    c->setCAP(cap);
    c->setEmail(email);
    c->setURL(url);
    c->setNumTelefono(numTelefono);
    c->setNumUfficio(numUfficio);
    c->setNumCell(numCell);
    c->setNumFax(numFax);
    // VIP wins when both flags are set.
    c->setGruppo(vip ? GroupVip : gruppoZero ? GroupZero : GroupOther);
    c->Verzion = ver;
    // The layout belongs to the whole collection, so the last contact filled decides it for every
    // record written.
    layout_ = ver;
}

// --- Writing ------------------------------------------------------------------

std::optional<RubricaIndirizzi::Files> RubricaIndirizzi::encode() const
{
    if (items_.empty() || items_.size() > 0xFFFF)
        return std::nullopt;
    // Anything but 19 is written as 20, including the 0 of a collection filled by Alloca alone.
    const quint8 layout = layout_ == 19 ? 19 : 20;
    Files out;
    out.data = PhoneAddressBook::header(layout, int(items_.size()));
    out.index.reserve(qsizetype(4 * items_.size()));
    for (const auto &place : items_) {
        if (!place)
            return std::nullopt;
        const qint64 offset = out.data.size();
        // The index has three bytes for an offset, so a record must start below 16777216, though
        // it may end beyond that.
        if (offset >= (qint64(1) << 24))
            return std::nullopt;
        // Lowest byte first, then the status byte 0: the first record of layout 19, at offset 48,
        // gets the entry 48, 0, 0, 0.
        out.index.append(char(offset & 0xFF));
        out.index.append(char((offset >> 8) & 0xFF));
        out.index.append(char((offset >> 16) & 0xFF));
        out.index.append('\0');
        // The layout is set on a copy, so the records all match the header while the stored
        // contact keeps its own Verzion.
        Contatto c = *place;
        c.Verzion = layout;
        QByteArray record;
        c.GetRecord(record);
        out.data += record;
    }
    return out;
}

bool RubricaIndirizzi::Salva(const QString &file5F02, const QString &file7F02)
{
    const std::optional<Files> files = encode();
    if (!files)
        return false;
    // With one path for both, the index would take the place of the data. Absolute paths are
    // compared so that a relative and a full spelling of the same path match.
    if (QFileInfo(file5F02).absoluteFilePath() == QFileInfo(file7F02).absoluteFilePath())
        return false;
    return writeBoth(file5F02, files->data, file7F02, files->index);
}

// --- Reading ------------------------------------------------------------------

void RubricaIndirizzi::reportBadRecord(int entry, int failures)
{
    // A handler that is set replaces both the log line and the message box.
    if (badRecord) {
        badRecord(entry);
        return;
    }
    Debug::LogDebug(QStringLiteral("Err load contatto"), entry);
    if (failures <= MaxShownErrors)
        Prompts::MsgBox(QStringLiteral("Err load contatto"));
}

bool RubricaIndirizzi::Carica(const QString &file5F02, const QString &file7F02)
{
    const std::optional<QByteArray> dat = readWhole(file5F02);
    if (!dat || dat->size() < 4)
        return false;
    const quint8 layout = quint8(dat->at(0));
    // The cast to qint16 makes a count above 32767 negative (32768 becomes -32768), so the check
    // for less than 1 below refuses it as well.
    const qint16 count = qint16(quint8(dat->at(2)) | quint8(dat->at(3)) << 8);
    if (layout != 19 && layout != 20) {
        Debug::LogDebug(QStringLiteral("Phone address book: unknown layout"), layout);
        return false;
    }
    if (count < 1)
        return false;
    const std::optional<QByteArray> index = readWhole(file7F02);
    if (!index)
        return false;
    if (index->size() % 4 != 0)
        Debug::LogDebug(QStringLiteral("Phone address book: partial index entry ignored"), index->size() % 4);

    // Up to here a refused pair leaves the collection as it was; from here the old contacts are
    // gone, even if the load then returns false.
    layout_ = layout;
    items_.clear();
    // The smaller of the two numbers is reserved, so a header with too high a count claims no
    // needless memory.
    items_.reserve(std::min<std::size_t>(std::size_t(count), std::size_t(index->size() / 4)));
    int failures = 0;
    for (qsizetype e = 0; e + 4 <= index->size(); e += 4) {
        const quint8 status = quint8(index->at(e + 3));
        if (status == DeadEntry || status == DeletedEntry)
            continue;
        if (items_.size() >= std::size_t(count)) {
            // More live entries than the header counts: no place left.
            Debug::LogDebug(QStringLiteral("Phone address book: more index entries than records"), count);
            return false;
        }
        // The bytes go through quint8 because a signed char of 0x80 or more would turn negative
        // and spoil the sum. Example: 48, 1, 0 gives 48 + 256 = 304.
        const qint64 offset = quint8(index->at(e)) | quint8(index->at(e + 1)) << 8 | quint8(index->at(e + 2)) << 16;
        Contatto c;
        if (c.Init(*dat, layout, offset)) {
            items_.push_back(std::move(c));
        } else {
            // An unreadable record gets no place, so later contacts move up by one. The number
            // reported is the entry's position in the index, skipped entries included, and not a
            // place in the collection.
            ++failures;
            reportBadRecord(int(e / 4), failures);
        }
    }
    if (failures > MaxShownErrors)
        Debug::LogDebug(QStringLiteral("Phone address book: records not read"), failures);
    return !items_.empty();
}
