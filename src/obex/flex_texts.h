#pragma once
// The texts of the FlexMemory window that follow rules of their own: the
// free-space panel, the size of a file to upload, and the file filters of
// its choosers (the string table writes them as "description|pattern").

#include <QString>

namespace FlexTexts {

// One figure of the free-space panel; the unit is chosen by the total:
// "<1 KB" below 1024 bytes, whole KB while the total is below 1 MB, else
// MB with one decimal (the locale's separator).
QString SpaceFigure(qint64 bytes, qint64 total);
// The panel: text 919, the free space, " / ", the total.
QString SpacePanel(qint64 total, qint64 free);

// "(L Byte)" below 1024 bytes, else "(k KByte)" with k = L / 1024 rounded.
QString UploadSizeText(qint64 length);

// A "description|pattern|..." filter in the choosers' form
// ("description (pattern);;..."); "*.*" stands for every file.
QString ChooserFilter(const QString &barFilter);
// The save chooser's filter for `suggestedName`: the pattern becomes "*."
// and its extension; unchanged for a name without one.
QString SaveFilter(const QString &barFilter, const QString &suggestedName);

// A name from the phone made safe to suggest as a local file name: path
// separators and control characters become "_".
QString LocalNameOf(const QString &phoneName);

// Text 938: the file `name` was not opened, its copy could not be written
// in `folder` (the explorer control's answer to an open it could not make).
QString OpenCopyFailed(const QString &name, const QString &folder);

} // namespace FlexTexts
