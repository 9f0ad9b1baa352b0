#pragma once
// The writer's side of the program's own CSV files: their fields are
// written without quotes, so the separators are kept out of them. (Every
// CSV file is read by files/csv_records.h.)

#include <QString>
#include <QStringList>

namespace Modulo1 {

// `value` with every `separator1` and then every `separator2` replaced by
// `replacement`.
QString ReplaceFieldSeparators(const QString &value, const QString &replacement, const QString &separator1,
                               const QString &separator2);

} // namespace Modulo1
