#pragma once
// The data an SMS drag carries from the main list to a folder of the
// navigation tree: the key of the tree node whose folder the messages come
// from, and the numbers (first column) of the selected rows. The tree's drop
// handler accepts only drags that start in the main list and reads them
// back with decodeSmsDrag, which refuses anything malformed.

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace Shell {

inline const QString SmsDragMimeType = QStringLiteral("application/x-marentix-sms-rows");

struct SmsDrag {
    QString sourceKey;
    QList<int> numbers;
    friend bool operator==(const SmsDrag &, const SmsDrag &) = default;
};

// One line with the source key, then one line per message number.
QByteArray encodeSmsDrag(const SmsDrag &drag);
// None for an empty key, a number that is not a plain whole number from 0
// to 32767, or no number at all.
std::optional<SmsDrag> decodeSmsDrag(const QByteArray &data);

} // namespace Shell
