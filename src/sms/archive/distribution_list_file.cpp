/*
 * Distribution lists are turned into records of one fixed size and back: a header record with the
 * member count and the list's name, then one record per member. The text form is chosen once for
 * the whole file and sets the field widths, so both directions take their offsets from Layout.
 * Loading fills the shared DistributionLists and sets DistributionListsDamaged when the file is
 * too large or does not parse whole. Saving builds all the octets first, then keeps a copy of a
 * damaged file, and only then replaces it.
 */
#include "sms/archive/distribution_list_file.h"

#include "core/debug_log.h"
#include "core/file_services.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "platform/own_text.h"
#include "platform/app_paths.h"
#include "platform/user_prompts.h"
#include "platform/vb.h"

#include <QFileInfo>

namespace Modulo1 {

namespace {

const QString kFileName = QStringLiteral("distrib.lst");
constexpr int NameOctets = 16;
constexpr int NumberOctets = 30;
constexpr int ListNameWidth = 30;
// Far beyond any set of lists (a thousand lists of 255 members is 12 MB).
constexpr qint64 LargestListFile = 16 * 1024 * 1024;

// One octet for the flag or count, the two text fields, and two octets for Tipo. With text fields
// of 16 and 30 octets this is 1 + 16 + 30 + 2 = 49, the number starts at 17 and Tipo at 47.
int recordOctets(OwnText::Form form)
{
    return 1 + OwnText::fieldOctets(form, NameOctets) + OwnText::fieldOctets(form, NumberOctets) + 2;
}

// The fields of a record of either form: where each starts and how long it is.
struct Layout
{
    explicit Layout(OwnText::Form f)
        : form(f), size(recordOctets(f)), name(OwnText::fieldOctets(f, NameOctets)),
          number(OwnText::fieldOctets(f, NumberOctets))
    {
    }
    OwnText::Form form;
    int size;
    int name;
    int number;
    int numberAt() const { return 1 + name; }
    int tipoAt() const { return size - 2; }
};

// A fixed-width text field: the characters up to the first NUL, padded with
// blanks to `width`; none when a field of the UTF-8 form is no UTF-8.
std::optional<QString> textField(const Layout &layout, const QByteArray &record, int at, int octets, int width)
{
    // The cut at the NUL comes before decoding, so octets left behind it can neither show up in
    // the text nor make the field unreadable.
    QByteArray field = record.mid(at, octets);
    const qsizetype nul = field.indexOf('\0');
    if (nul >= 0)
        field.truncate(nul);
    const std::optional<QString> text = OwnText::fieldText(layout.form, field);
    if (!text)
        return std::nullopt;
    return vb::FixedWidth(*text, width);
}

void putText(const Layout &layout, QByteArray &record, int at, int characters, const QString &text)
{
    const QByteArray bytes = OwnText::field(layout.form, text, characters);
    // The encoded field must be exactly as long as the octets it replaces, otherwise the later
    // fields would shift and the record would change its size.
    record.replace(at, OwnText::fieldOctets(layout.form, characters), bytes);
}

QByteArray memberRecord(const Layout &layout, const DistributionMember &member)
{
    QByteArray record(layout.size, ' ');
    record[0] = char(member.Flag);
    putText(layout, record, 1, NameOctets, member.Nome);
    putText(layout, record, layout.numberAt(), NumberOctets, member.Numero);
    // Tipo is stored low octet first. Going through quint16 keeps negative values well defined: -2
    // is 0xFFFE and becomes FE FF.
    record[layout.tipoAt()] = char(quint16(member.Tipo) & 0xFF);
    record[layout.tipoAt() + 1] = char(quint16(member.Tipo) >> 8);
    return record;
}

QByteArray headerRecord(const Layout &layout, const DistributionList &list)
{
    QByteArray record(layout.size, '\0');
    // The count has a single octet and is read back as 0 to 255, so the member limit has to be
    // tested before this is called.
    record[0] = char(list.Membri.size());
    putText(layout, record, 1, NameOctets, vb::Left(list.Nome, NameOctets));
    return record;
}

// The form that holds every name and number of the lists.
OwnText::Form formOfLists(const QList<DistributionList> &lists)
{
    QStringList texts;
    for (const DistributionList &list : lists) {
        // Cut just as headerRecord cuts it, so characters that are not written cannot influence
        // the choice of form.
        texts << vb::Left(list.Nome, NameOctets);
        for (const DistributionMember &member : list.Membri)
            texts << member.Nome << member.Numero;
    }
    return OwnText::formFor(texts);
}

} // namespace

QByteArray DistributionListBytes(const QList<DistributionList> &lists, int *tooLong)
{
    const Layout layout(formOfLists(lists));
    QByteArray bytes = OwnText::fileStart(layout.form);
    for (int i = 0; i < lists.size(); ++i) {
        const DistributionList &list = lists.at(i);
        if (list.Membri.size() > MaxDistributionMembers) {
            // The index is what tells the caller of a refusal; `tooLong` is left untouched on
            // success, so it must be preset to a value that is no index, such as -1.
            if (tooLong)
                *tooLong = i;
            return QByteArray();
        }
        bytes += headerRecord(layout, list);
        for (const DistributionMember &member : list.Membri)
            bytes += memberRecord(layout, member);
    }
    return bytes;
}

// Lists are appended to `lists`, which is not cleared here, and those read before damage is met
// stay in it.
bool ReadDistributionLists(const QByteArray &file, QList<DistributionList> &lists)
{
    const Layout layout(OwnText::formOf(file));
    const QByteArray bytes = OwnText::records(file).toByteArray();
    const qsizetype records = bytes.size() / layout.size;
    const auto record = [&bytes, &layout](qsizetype k) { return bytes.mid(k * layout.size, layout.size); };
    // Octets left over after the last full record mark the file as damaged, but the full records
    // are still read: 100 octets at 49 each give two records and 2 left over.
    bool whole = bytes.size() % layout.size == 0;
    bool unreadable = false;
    qsizetype k = 0;
    while (k < records && !unreadable) {
        const QByteArray header = record(k++);
        // A header whose name begins with NUL is skipped alone: its count is not looked at, and
        // the next record is taken as a header.
        if (header.at(1) == '\0')
            continue;
        DistributionList list;
        const std::optional<QString> listName = textField(layout, header, 1, layout.name, ListNameWidth);
        if (!listName)
            return false;
        list.Nome = *listName;
        const int count = quint8(header.at(0));
        for (int m = 0; m < count; ++m) {
            // A count of 5 with only 3 records left gives a list of 3 members, which is kept, and
            // the result is false.
            if (k >= records) {
                whole = false;
                break;
            }
            const QByteArray r = record(k++);
            DistributionMember member;
            member.Flag = quint8(r.at(0));
            const std::optional<QString> name = textField(layout, r, 1, layout.name, NameOctets);
            const std::optional<QString> number = textField(layout, r, layout.numberAt(), layout.number, NumberOctets);
            if (!name || !number) {
                // Reading stops after this list, which is still added with the members before the
                // unreadable one. An unreadable list name, in contrast, adds nothing for its list.
                unreadable = true;
                break;
            }
            member.Nome = *name;
            member.Numero = *number;
            // The quint8 casts prevent sign extension, which would let a low octet of 0x80 or more
            // overwrite the high one. Octets 34 12 (hex) give 0x1234.
            member.Tipo = qint16(quint16(quint8(r.at(layout.tipoAt()))) | quint16(quint8(r.at(layout.tipoAt() + 1))) << 8);
            list.Membri << member;
        }
        lists << list;
    }
    return whole && !unreadable;
}

bool LoadDistributionLists()
{
    // Both are reset before the read, so a failed load leaves no lists from an earlier one.
    DistributionLists.clear();
    DistributionListsDamaged = false;
    const FileContent content = ReadFileWhole(AppPaths::programFile(kFileName), LargestListFile);
    if (content.problem == ReadProblem::TooLarge) {
        DistributionListsDamaged = true;
        Debug::LogDebug(QStringLiteral("distrib.lst is larger than any list file; no list read"));
        return false;
    }
    // A missing or empty file gives false without the damage flag, so ReportDistributionFileDamage
    // stays silent.
    if (!content.ok() || content.bytes.isEmpty())
        return false;
    const QByteArray &bytes = content.bytes;
    const bool whole = ReadDistributionLists(bytes, DistributionLists);
    if (!whole) {
        DistributionListsDamaged = true;
        Debug::LogDebug(QStringLiteral("distrib.lst is damaged: %1 octets; the lists read are kept").arg(bytes.size()));
    }
    return whole;
}

namespace {

// Keeps a copy of the list file as it is when it is damaged, before a save
// replaces it. False when a damaged file could not be copied.
bool keepDamagedFile(const QString &path)
{
    if (!QFileInfo(path).isFile() || QFileInfo(path).size() == 0)
        return true;
    const FileContent content = ReadFileWhole(path, LargestListFile);
    // A file that cannot be read, or is over the size limit, cannot be copied either; false here
    // makes the save leave it in place.
    if (!content.ok())
        return false;
    QList<DistributionList> lists;
    // The parse goes into a local list and serves only as a test, so the lists about to be saved
    // are not touched.
    if (ReadDistributionLists(content.bytes, lists))
        return true;
    return WriteFileWhole(path + QStringLiteral(".bak"), content.bytes);
}

} // namespace

void ReportDistributionFileDamage()
{
    if (DistributionListsDamaged)
        Prompts::MsgBox(Txt(997), Prompts::Buttons::Ok, Prompts::Icon::Warning, AppName());
}

bool SaveDistributionLists()
{
    int tooLong = -1;
    // Built before the file is touched, so a list with too many members leaves the old file as it
    // was.
    const QByteArray bytes = DistributionListBytes(DistributionLists, &tooLong);
    if (tooLong >= 0) {
        Prompts::MsgBox(Txt(985).arg(vb::Trim(DistributionLists.at(tooLong).Nome)), Prompts::Buttons::Ok,
                        Prompts::Icon::Critical, AppName());
        return false;
    }
    const QString path = AppPaths::programFile(kFileName);
    if (!keepDamagedFile(path)) {
        Debug::LogDebug(QStringLiteral("distrib.lst is damaged and no copy of it could be kept: not replaced"));
        return false;
    }
    return WriteFileWhole(path, bytes);
}

} // namespace Modulo1
