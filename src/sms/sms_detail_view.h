#pragma once
// What the SMS detail view shows of one message, as formatted runs of text
// for the rich-text box under the SMS lists: where the message lies, when
// it was received, the other party (by name when the phonebooks know the
// number), the service centre, the length and the text. For a part of a
// long message: the joined text of every part present, its length and how
// many parts it has and lacks. The window appends the runs in order.

#include <QList>
#include <QString>

namespace SmsDetail {

// Colours of the rich-text palette that the view uses (frmMain::OutRTF).
enum Colour : quint8 { Black = 0, Blue = 1, LightGrey = 7, LightBlue = 9 };

struct Run {
    QString text;
    quint8 colour = Black;
    QString font;
    qint16 size = 10;
    bool bold = false;

    friend bool operator==(const Run &, const Run &) = default;
};

struct View {
    QList<Run> runs;
    // A received message of the phone's memories: the reply command is
    // offered.
    bool replyEnabled = false;
};

// The store a tree node's Tag stands for: "SMS_ARC" the disk archive (1),
// "SMS_MMC" the phone-side archive (2), anything else the SMS table (0).
// The one mapping of the SMS pages' folders to their stores: the detail
// view, the composer's openers, the commands' states and the deletion
// (SmsDeletion::FolderOf) all go through it.
int OriginOfTag(const QString &tag);

// The view of the message at `index` of a store (0 the SMS table, 1 the
// disk archive, 2 the phone-side archive); no runs for an index where no
// message lies (0, an empty slot, one beyond the store).
View Build(int index, int origin);

} // namespace SmsDetail
