#pragma once
// What the open and save commands of the organiser file decide before and
// after their file choosers (frmMain.ApriProm, frmMain.SalvaProm): the kind
// of item they work on, the chooser's title and filter, and the message of
// a failure. The windows show the choosers and the messages.

#include "platform/user_prompts.h"

#include <QString>

namespace OrganiserFileCommands {

// The kind of item and its user-language name: on the organiser models the
// selected tree node "ORG_APP", "ORG_ATT" or "ORG_NOT" chooses "VEVENT",
// "VTODO" or "VNOTE" (texts 841, 842, 843); anything else, and every node
// on the other models, is "ALL" without a name.
struct Kind
{
    QString kind;
    QString name;
};
Kind kindFor(const QString &nodeKey, int model);

// The file chooser of a command.
struct Dialog
{
    QString kind;        // passed to LoadOrganiserFile / SaveOrganiserFile
    QString title;       // text 314 (open) or 318 (save), then " (<name>)" when the kind has a name
    QString filter;      // in Qt's form, from text 315 (open) or 319 (save)
    QString defaultSuffix = QStringLiteral("cal");
    QString initialPath; // the program folder and "*.cal"
};
Dialog openDialog(const QString &nodeKey, int model);
Dialog saveDialog(const QString &nodeKey, int model);

// The failure messages: text 316 (open) or 320 (save) and the file name;
// for open, on a line of its own, why the loader refused the file when it
// said (FileIo::LastRefusal).
QString openFailedText(const QString &path);
QString saveFailedText(const QString &path);

// The original "|" file filters in Qt's form (platform/user_prompts.h).
using Prompts::qtFilter;

} // namespace OrganiserFileCommands
