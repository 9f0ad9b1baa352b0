/*
 * Keeps a long message as a table of store indexes by part number, where 0 marks a part not yet
 * seen. Init must come first, because with a part count of 0 SetSegment refuses every part; after
 * it, parts may arrive in any order. The text, its length and the archive image are built on
 * request by walking the table in part order.
 */
#include "sms/ems.h"

#include "sms/archive/archive_file_format.h"
#include "sms/sms_alphabet.h"
#include "sms/sms_table.h"

void EMS::Init(qint32 refId, qint16 segments, qint16 origin)
{
    m_origin = origin >= 0 && origin <= 2 ? origin : qint16(0);
    m_reference = refId;
    m_partCount = qMax<qint16>(segments, 0);
    // One slot more than there are parts, so part numbers index the table directly: 3 parts give
    // slots 0 to 3.
    m_parts.fill(0, m_partCount + 1);
    m_complete = false;
}

bool EMS::SetSegment(qint16 part, qint32 index)
{
    if (part < 1 || part > m_partCount)
        return false;
    m_parts[part] = index;
    bool all = true;
    for (int n = 1; n <= m_partCount; ++n)
        all = all && m_parts[n] != 0;
    if (all)
        m_complete = true;
    return true;
}

QString EMS::Testo() const
{
    QString text;
    for (int n = 1; n <= m_partCount; ++n) {
        // A part that is missing, or has no record in the store, leaves no mark: the text closes
        // up over the gap.
        if (m_parts[n] < 1)
            continue;
        if (const SmsRecord *r = Modulo1::SmsRecordAt(m_origin, m_parts[n]))
            text += r->Testo;
    }
    return text;
}

QString EMS::Lung() const
{
    return QString::number(Modulo1::CharacterCount(Testo()));
}

qint16 EMS::SegmentiMancanti() const
{
    if (m_complete)
        return 0;
    qint16 missing = 0;
    for (int n = 1; n <= m_partCount; ++n)
        if (m_parts[n] == 0)
            ++missing;
    return missing;
}

bool EMS::GetSegmentsID(QVector<qint32> &table) const
{
    table = m_parts;
    // Before Init the table is empty; the caller still gets element 0.
    if (table.isEmpty())
        table.append(0);
    return true;
}

QString EMS::GetSMX() const
{
    // The header carries the stamp of the first part present, so a message
    // whose first part is missing still gets a whole header.
    QList<const SmsRecord *> present;
    for (int n = 1; n <= m_partCount; ++n)
        if (m_parts[n] >= 1)
            if (const SmsRecord *r = Modulo1::SmsRecordAt(m_origin, m_parts[n]))
                present << r;
    return SmsArchiveFile::LongImage(m_partCount, present);
}

bool EMS::HasSegmentID(qint32 index, qint16 &part) const
{
    if (index < 0)
        return false;
    bool lookedUp = false;
    if (part < 1) {
        if (const SmsRecord *r = Modulo1::SmsRecordAt(m_origin, index))
            part = r->Parte;
        lookedUp = true;
    }
    if (part < 1 || part > m_partCount)
        return false;
    if (m_parts[part] != index)
        return false;
    // Index 0 equals the mark of a missing part, so after a lookup such a match is refused.
    return !lookedUp || m_parts[part] != 0;
}
