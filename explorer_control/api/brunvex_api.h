#pragma once
// Brunvex, the file-explorer control library: everything a host needs to
// create the control, set its properties, call its methods and receive its
// events. This header is the library's type library: the library and its
// hosts share it, and a host includes nothing else of the library and links
// nothing of it (it loads the library at run time by its registration).
//
// The control `Brunvexor` shows a remote folder tree (tree on the left, file
// list and toolbar on the right) that its host fills with folder listings;
// it never touches the remote side itself. Every user action on a file or
// a folder reaches the host as an event, and the host reports the outcome
// through ActionCallBack. File contents reach the control only as files in a
// local cache folder whose names the control gives and the host writes.
//
// Only Qt Core is needed here; QWidget is only named.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtPlugin>

class QWidget;

namespace Brunvex {

// Identity of the class and its type library.
inline constexpr char ProgID[] = "Brunvex.Brunvexor";
inline constexpr char CLSID[] = "{4E514694-7281-4DB4-99DA-4B6F186A8623}";
inline constexpr char LIBID[] = "{D812416D-6490-4AEC-BBD4-38B8713C1D1E}";
// The control's default (dual) interface and its event interface.
inline constexpr char IID_Brunvexor[] = "{C5A7591F-4C64-4214-94CC-3575F2ABED93}";
inline constexpr char DIID_BrunvexorEvents[] = "{BEB0EF65-A7AE-4F63-AEE0-B811438A99F5}";
inline constexpr char VisModeGUID[] = "{2F8A5360-9157-4F68-829E-9E34D1813DE7}";
inline constexpr char TypeLibVersion[] = "1.0";

// Where registrations live: the INI file "Classes" of the per-user settings
// folder of the organisation "Marentix" (QSettings, INI format, user scope),
// one group per ProgID with these keys.
inline constexpr char RegistryOrganisation[] = "Marentix";
inline constexpr char RegistryName[] = "Classes";
inline constexpr char KeyCLSID[] = "CLSID";
inline constexpr char KeyServer[] = "InprocServer32";   // absolute path of the library file
inline constexpr char KeyTypeLib[] = "TypeLib";
inline constexpr char KeyVersion[] = "Version";
inline constexpr char KeyToolbox[] = "ToolboxBitmap32"; // library path, "," and the picture's resource

// Result codes of the library's exported entry points (the values of the
// corresponding COM codes).
namespace Result {
inline constexpr int Ok = 0;
inline constexpr int False = 1;
inline constexpr int InvalidArgument = int(0x80070057u);
inline constexpr int ClassNotAvailable = int(0x80040111u);
inline constexpr int RegistrationFailed = int(0x80040201u);
} // namespace Result

// Exported entry points, resolved by name (extern "C"):
//   int DllRegisterServer();                 writes the registration record
//   int DllUnregisterServer();               removes it (only when it names this file)
//   int DllGetClassObject(const char *clsid, const char *iid, void **factory);
//                                            the class factory (an IBrunvexFactory)
//   int DllCanUnloadNow();                   Result::Ok when no control is alive, else Result::False
//   const char *brunvex_version();           the library's version text
using RegisterServerFn = int (*)();
using GetClassObjectFn = int (*)(const char *, const char *, void **);
using CanUnloadNowFn = int (*)();

enum VisMode : qint32 {
    modeListOnly = 0, // list only
    modeTreeList = 1, // tree and list
};

// What a late-bound call does with a member.
enum class DispatchKind { Method, PropertyGet, PropertyPut };

// Dispatch ids of the default interface.
namespace DispId {
inline constexpr int CheckButtons = 0x6003000C;
inline constexpr int CurrentFolder = 0x68030009;
inline constexpr int CurrentPath = 0x68030008;
inline constexpr int LoadFolder = 0x60030020;
inline constexpr int ReloadFolder = 0x60030021;
inline constexpr int FileTypes = 0x68030007;
inline constexpr int CachePath = 0x68030006;
inline constexpr int Cache = 0x68030005;
inline constexpr int Reset = 0x60030029;
inline constexpr int ActionCallBack = 0x6003002A;
inline constexpr int TempPath = 0x68030004;
inline constexpr int Mode = 0x68030003;
inline constexpr int ChangeDir = 0x6003002C;
inline constexpr int CurrentFileName = 0x68030002;
inline constexpr int CurrentFile = 0x68030001;
inline constexpr int CurrentFileCache = 0x68030000;
inline constexpr int InitLang = 0x6003002D;
} // namespace DispId

// The nine events: dispatch id, name, and the signature of the control's
// Qt signal that raises it. Every parameter is passed by reference: a
// handler that assigns to one changes the control's state (the entry field
// or the current path it names). Events are raised synchronously; a host
// answers inside its handler (LoadFolder inside FolderClickLoad, and so on).
struct EventInfo {
    int id;
    const char *name;
    const char *signature;
};
inline constexpr EventInfo Events[] = {
    {1, "FolderClick", "FolderClick()"},
    {2, "FolderClickLoad", "FolderClickLoad()"},
    {3, "FolderLoad", "FolderLoad()"},
    {4, "FolderExpand", "FolderExpand()"},
    {5, "FolderReload", "FolderReload()"},
    {6, "FolderAction", "FolderAction(QString&,QString&,QString&)"},
    {7, "FileClick", "FileClick(QString&,QString&,QString&)"},
    {8, "FileAction", "FileAction(QString&,QString&,QString&,QString&,QString&,bool&)"},
    {9, "FilePut", "FilePut(QString&,QString&,QStringList&)"},
};

// Action strings exchanged with the host (compared exactly).
inline constexpr char FILE_OPEN[] = "FILE_OPEN";
inline constexpr char FILE_READ[] = "FILE_READ";
inline constexpr char FILE_READTO[] = "FILE_READTO";
inline constexpr char FILE_WRITE[] = "FILE_WRITE";
inline constexpr char FILE_PUT[] = "FILE_PUT";
inline constexpr char FILE_RENAME[] = "FILE_RENAME";
inline constexpr char FILE_DEL[] = "FILE_DEL";
inline constexpr char DIR_NEW[] = "DIR_NEW";
inline constexpr char DIR_DEL[] = "DIR_DEL";
inline constexpr char DIR_DEL_DENY[] = "DIR_DEL_DENY";

// A folder listing as LoadFolder and ReloadFolder take it: a QVariantList of
// five rows (QStringList or QVariantList each), one column per item:
// row 0 the kind ("D" folder, "F" file), row 1 the name, row 2 the size in
// bytes as decimal text, row 3 the modification time (yyyymmddThhmm...),
// row 4 the user permissions. Anything else counts as an empty listing.
inline QVariant MakeFolderListing(const QStringList &kinds, const QStringList &names, const QStringList &sizes,
                                  const QStringList &times, const QStringList &permissions)
{
    return QVariantList{kinds, names, sizes, times, permissions};
}

// The control's default interface. Property "let" is setX; "in/out"
// parameters are references and may come back changed.
class IBrunvexor
{
public:
    virtual ~IBrunvexor() = default;

    // The control's widget (to place and size on the host's form) and its
    // object (whose signals are the events; see ControlLibrary::BindEvents).
    virtual QWidget *widget() = 0;
    virtual QObject *object() = 0;

    virtual void CheckButtons() = 0;
    virtual QString CurrentFolder() const = 0;
    virtual void setCurrentFolder(const QString &value) = 0; // accepted and ignored
    virtual QString CurrentPath() const = 0;
    virtual void setCurrentPath(const QString &value) = 0;   // accepted and ignored
    // Adds the listing `v` as the contents of folder `Path`; false when a
    // subfolder's tree node could not be made (the folder being loaded has
    // no node). "/" comes back as the empty text.
    virtual bool LoadFolder(QString &Path, QVariant &v) = 0;
    // Replaces the contents of folder `Path` with `v` and shows it; false
    // when the folder is unknown or loading failed.
    virtual bool ReloadFolder(QString Path, QVariant &v) = 0;
    virtual QString FileTypes() const = 0;
    virtual void setFileTypes(const QString &value) = 0;
    virtual QString CachePath() const = 0;
    virtual void setCachePath(const QString &value) = 0;
    virtual bool Cache() const = 0;
    virtual void setCache(bool value) = 0;
    // Forgets every entry but the root; with AncheLaCache, also empties the
    // cache folder.
    virtual void Reset(bool &AncheLaCache) = 0;
    void Reset()
    {
        bool no = false;
        Reset(no);
    }
    // The host's answer to an action. For "FILE_OPEN" not managed, `result`
    // comes back false when the content could not be opened because its
    // copy in TempPath could not be written.
    virtual void ActionCallBack(QString &Action, QString &ID, bool &managed, QVariant &result) = 0;
    virtual QString TempPath() const = 0;
    virtual void setTempPath(const QString &value) = 0;
    virtual VisMode Mode() const = 0;
    virtual void setMode(VisMode value) = 0;
    virtual void ChangeDir(QString &Path) = 0;
    virtual QString CurrentFileName() = 0;
    virtual QString CurrentFile() = 0;
    virtual QString CurrentFileCache() = 0;
    virtual void InitLang(QString &tips, QString &cols) = 0;

    // Late-bound call by dispatch id, as a container calls a control it
    // knows only by its type library. In/out arguments come back in `args`.
    // False for an unknown id, a kind the member does not have, too few
    // arguments, or a member that failed.
    virtual bool Invoke(int dispId, DispatchKind kind, QVariantList &args, QVariant *result = nullptr) = 0;

    // The container's property bag: "FileTypes" (text), "Cache" (Boolean),
    // "Mode" (32-bit). Reading ends with a layout pass; writing stores all three.
    virtual void ReadProperties(const QVariantMap &bag) = 0;
    virtual void WriteProperties(QVariantMap &bag) const = 0;
};

// The class factory: the library's plugin object.
class IBrunvexFactory
{
public:
    virtual ~IBrunvexFactory() = default;
    // A new control on `parent` (the host's form owns it as a child widget).
    virtual IBrunvexor *CreateInstance(QWidget *parent) = 0;
    // Controls made by this library that are still alive.
    virtual int LiveInstances() const = 0;
};

} // namespace Brunvex

#define BRUNVEX_FACTORY_IID "Brunvex.Brunvexor.ClassFactory/1.0"
Q_DECLARE_INTERFACE(Brunvex::IBrunvexFactory, BRUNVEX_FACTORY_IID)
