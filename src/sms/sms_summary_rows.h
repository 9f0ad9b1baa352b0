#pragma once
// The rows of the SMS summary page: the service centre and the number of
// messages of each folder and store, a long message counted once (under
// the status of its first part, or of its lowest part present).

#include <QList>
#include <QString>

namespace SmsSummary {

enum Picture { ServiceCentrePicture = 17, MessagesPicture = 2 };

struct Row {
    int textKey = 0;   // the string-table key of the row's label
    int picture = 0;
    QString value;

    friend bool operator==(const Row &, const Row &) = default;
};

// The rows from the stores as they are in memory: the service centre, the
// received (read and unread), sent and unsent messages of the phone, the
// phone-side archive (on models with a file system) and the disk archive.
// The table's counts per status must be up to date (CountSmsByStatus).
QList<Row> Rows();

} // namespace SmsSummary
