#pragma once
// Several messages saved as text files into one folder, each file named by
// the message's party and a counter (Modulo1::ExportSmsText), with a
// question after every message that could not be saved.

#include <QList>
#include <QString>

#include <functional>

namespace SmsTextExports {

struct Counts
{
    int done = 0;    // messages handled, failures included
    int saved = 0;   // files written
};

// Saves messages `indexes` of store `origin` (0 the SMS table, 1 the disk
// archive, 2 the phone-side archive) into `folder`, in that order. After a
// message that could not be saved a Yes/No box ("Error", the message's text
// in quotes, whether to go on) decides: No ends the export at once.
// `afterEach` runs after every message handled, with the count so far.
Counts ExportToFolder(const QString &folder, int origin, const QList<int> &indexes,
                      const std::function<void(int done)> &afterEach = {});

} // namespace SmsTextExports
