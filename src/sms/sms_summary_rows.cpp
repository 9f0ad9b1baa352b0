/*
 * Builds the rows as a plain list, with one FillSmsSummary call per status or store. It only reads
 * the globals, so EmsObjects must match the stores as well.
 */
#include "sms/sms_summary_rows.h"

#include "core/model_tables.h"
#include "sms/archive/archive_tables.h"
#include "sms/sms_table.h"

namespace SmsSummary {

namespace {

Row count(int textKey, int messages)
{
    return Row{textKey, MessagesPicture, QString::number(messages)};
}

} // namespace

QList<Row> Rows()
{
    using Modulo1::FillSmsSummary;
    QList<Row> rows;
    rows << Row{222, ServiceCentrePicture, SmscNumber};
    rows << count(223, FillSmsSummary(OriginSmsTable, 0) + FillSmsSummary(OriginSmsTable, 1));
    rows << count(224, FillSmsSummary(OriginSmsTable, 3));
    rows << count(225, FillSmsSummary(OriginSmsTable, 2));
    if (Modulo1::HasFlexMemory())
        rows << count(226, FillSmsSummary(OriginFlexArchive, -1));
    // With UBound 0, archive objects still in EmsObjects would be subtracted from 0 and give a
    // negative count.
    rows << count(496, DiskArchive.UBound() == 0 ? 0 : FillSmsSummary(OriginDiskArchive, -1));
    return rows;
}

} // namespace SmsSummary
