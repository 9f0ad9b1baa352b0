#pragma once
// Hosting the explorer control, which lives in a library of its own that
// the program loads at run time: the registration record that names the
// library for its ProgID, the library's self-registration, creating the
// control through the library's class factory, and binding its events to
// the host's handlers by name.
//
// A host form embeds the control as
//     Brunvex::IBrunvexor *BV = ControlLibrary::CreateBrunvexor(this, &error);
//     ControlLibrary::BindEvents(BV->object(), this, "BV");
// and answers its events in slots named "BV_" & the event, with the
// event's parameters (see brunvex_api.h), for example
//     void BV_FileAction(QString &Action, QString &ID, QString &FolderName,
//                        QString &FileName, QString &CacheFile, bool &CacheOk);
// Events without a handler are not bound, as a form handles only the
// events it names.

#include "brunvex_api.h"

#include <QString>

class QObject;
class QWidget;

namespace ControlLibrary {

// The registration record of a ProgID (empty fields when there is none).
struct Registration {
    QString clsid;
    QString server;  // absolute path of the library file
    QString typeLib;
    QString version;
};
Registration Registered(const QString &progId);

// Runs the self-registration (or unregistration) of the control library
// file `path`. False, with a reason in `error`, when the file cannot be
// loaded, has no entry point, or the entry point fails.
bool RegisterServer(const QString &path, QString *error = nullptr);
bool UnregisterServer(const QString &path, QString *error = nullptr);

// The library file looked for when no record names an existing one:
// "libbrunvex.so" beside the program.
QString DefaultServerPath();

// A new explorer control on `parent`: the library registered for
// "Brunvex.Brunvexor" is loaded, its class identity checked against the
// record, and its class factory asked for an instance. When the record is
// missing or names a file that is gone, the library at DefaultServerPath()
// is registered and used. Null, with a reason in `error`, when no control
// can be made.
Brunvex::IBrunvexor *CreateBrunvexor(QWidget *parent, QString *error = nullptr);

// Connects every event of `control` that `host` has a handler for (a slot
// or invokable method named `instanceName` & "_" & the event, with the
// event's exact parameters), directly: the handler runs inside the event.
// Gives the number of events bound.
int BindEvents(QObject *control, QObject *host, const QString &instanceName);

// Tests: another default library file ("" returns to the one beside the program).
void setDefaultServerPathForTests(const QString &path);

} // namespace ControlLibrary
