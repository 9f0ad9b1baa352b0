#include "sms/archive/distribution_list_file.h"

#include "core/debug_log.h"
#include "core/file_services.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "platform/app_paths.h"
#include "platform/cp1252.h"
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

// A fixed-width text field: the characters up to the first NUL, padded with
// blanks to `width`.
QString textField(const QByteArray &record, int at, int octets, int width)
{
    QByteArray field = record.mid(at, octets);
    const qsizetype nul = field.indexOf('\0');
    if (nul >= 0)
        field.truncate(nul);
    return vb::FixedWidth(Cp1252::toUnicode(field), width);
}

void putText(QByteArray &record, int at, int octets, const QString &text)
{
    const QByteArray bytes = Cp1252::fromUnicode(vb::FixedWidth(text, octets));
    record.replace(at, octets, bytes);
}

QByteArray memberRecord(const DistributionMember &member)
{
    QByteArray record(DistributionRecordOctets, ' ');
    record[0] = char(member.Flag);
    putText(record, 1, NameOctets, member.Nome);
    putText(record, 17, NumberOctets, member.Numero);
    record[47] = char(quint16(member.Tipo) & 0xFF);
    record[48] = char(quint16(member.Tipo) >> 8);
    return record;
}

QByteArray headerRecord(const DistributionList &list)
{
    QByteArray record(DistributionRecordOctets, '\0');
    record[0] = char(list.Membri.size());
    putText(record, 1, NameOctets, list.Nome);
    return record;
}

} // namespace

QByteArray DistributionListBytes(const QList<DistributionList> &lists, int *tooLong)
{
    QByteArray bytes;
    for (int i = 0; i < lists.size(); ++i) {
        const DistributionList &list = lists.at(i);
        if (list.Membri.size() > MaxDistributionMembers) {
            if (tooLong)
                *tooLong = i;
            return QByteArray();
        }
        bytes += headerRecord(list);
        for (const DistributionMember &member : list.Membri)
            bytes += memberRecord(member);
    }
    return bytes;
}

bool ReadDistributionLists(const QByteArray &bytes, QList<DistributionList> &lists)
{
    const qsizetype records = bytes.size() / DistributionRecordOctets;
    const auto record = [&bytes](qsizetype k) { return bytes.mid(k * DistributionRecordOctets, DistributionRecordOctets); };
    bool whole = bytes.size() % DistributionRecordOctets == 0;
    qsizetype k = 0;
    while (k < records) {
        const QByteArray header = record(k++);
        if (header.at(1) == '\0')
            continue;
        DistributionList list;
        list.Nome = textField(header, 1, NameOctets, ListNameWidth);
        const int count = quint8(header.at(0));
        for (int m = 0; m < count; ++m) {
            if (k >= records) {
                whole = false;
                break;
            }
            const QByteArray r = record(k++);
            DistributionMember member;
            member.Flag = quint8(r.at(0));
            member.Nome = textField(r, 1, NameOctets, NameOctets);
            member.Numero = textField(r, 17, NumberOctets, NumberOctets);
            member.Tipo = qint16(quint16(quint8(r.at(47))) | quint16(quint8(r.at(48))) << 8);
            list.Membri << member;
        }
        lists << list;
    }
    return whole;
}

bool LoadDistributionLists()
{
    DistributionLists.clear();
    DistributionListsDamaged = false;
    const FileContent content = ReadFileWhole(AppPaths::programFile(kFileName), LargestListFile);
    if (content.problem == ReadProblem::TooLarge) {
        DistributionListsDamaged = true;
        Debug::LogDebug(QStringLiteral("distrib.lst is larger than any list file; no list read"));
        return false;
    }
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
    if (!content.ok())
        return false;
    QList<DistributionList> lists;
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
