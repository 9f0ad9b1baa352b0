// Late-bound calls by dispatch id: each member of the default interface
// reached with its arguments in a list, in/out arguments written back.

#include "brunvexor.h"

namespace {

// Tests for a minimum, so surplus arguments are ignored. It has to come before args.at(), which
// requires an index inside the list.
bool needs(const QVariantList &args, int count)
{
    return args.size() >= count;
}

} // namespace

// Returns false, leaving `result` untouched, when the id is unknown, the kind does not fit the
// member or there are too few arguments. LoadFolder and ReloadFolder also pass on their own false,
// so for these two it can mean that the call was made and failed.
bool Brunvexor::Invoke(int dispId, Brunvex::DispatchKind kind, QVariantList &args, QVariant *result)
{
    // Filled by property gets only; after a put or a method the caller receives an invalid
    // QVariant through `result`.
    QVariant value;
    const bool get = kind == Brunvex::DispatchKind::PropertyGet;
    const bool put = kind == Brunvex::DispatchKind::PropertyPut;
    const bool method = kind == Brunvex::DispatchKind::Method;

    // A text property: get gives it, put stores the first argument.
    auto textProperty = [&](auto getter, auto setter) {
        // The accessors arrive as member pointers, which lets the five text properties share these
        // rules. A put with an empty list falls through to false.
        if (get) {
            value = (this->*getter)();
            return true;
        }
        if (put && needs(args, 1)) {
            (this->*setter)(args.at(0).toString());
            return true;
        }
        return false;
    };

    bool ok = false;
    switch (dispId) {
    case Brunvex::DispId::CheckButtons:
        // Assigns rather than compares: `ok` takes over the kind test, and the member runs only
        // when it holds.
        if ((ok = method))
            CheckButtons();
        break;
    case Brunvex::DispId::CurrentFolder:
        ok = textProperty(&Brunvexor::CurrentFolder, &Brunvexor::setCurrentFolder);
        break;
    case Brunvex::DispId::CurrentPath:
        ok = textProperty(&Brunvexor::CurrentPath, &Brunvexor::setCurrentPath);
        break;
    case Brunvex::DispId::FileTypes:
        ok = textProperty(&Brunvexor::FileTypes, &Brunvexor::setFileTypes);
        break;
    case Brunvex::DispId::CachePath:
        ok = textProperty(&Brunvexor::CachePath, &Brunvexor::setCachePath);
        break;
    case Brunvex::DispId::TempPath:
        ok = textProperty(&Brunvexor::TempPath, &Brunvexor::setTempPath);
        break;
    case Brunvex::DispId::Cache:
        if (get) {
            value = Cache();
            ok = true;
        } else if (put && needs(args, 1)) {
            setCache(args.at(0).toBool());
            ok = true;
        }
        break;
    case Brunvex::DispId::Mode:
        if (get) {
            value = qint32(Mode());
            ok = true;
        } else if (put && needs(args, 1)) {
            setMode(Brunvex::VisMode(args.at(0).toInt()));
            ok = true;
        }
        break;
    case Brunvex::DispId::LoadFolder:
        if (method && needs(args, 2)) {
            // Locals stand in for the in/out parameters, since the list holds QVariants and a
            // QString reference cannot bind to one. They are copied back even when loading fails;
            // a path of "/" comes back empty.
            QString path = args.at(0).toString();
            QVariant listing = args.at(1);
            ok = LoadFolder(path, listing);
            args[0] = path;
            args[1] = listing;
        }
        break;
    case Brunvex::DispId::ReloadFolder:
        if (method && needs(args, 2)) {
            QVariant listing = args.at(1);
            // The path goes in by value here, so only the listing is written back.
            ok = ReloadFolder(args.at(0).toString(), listing);
            args[1] = listing;
        }
        break;
    case Brunvex::DispId::Reset:
        if (method) {
            // The argument is optional: an empty list counts as false, which keeps the cached
            // files, and leaves no slot to write back to.
            bool withCache = !args.isEmpty() && args.at(0).toBool();
            Reset(withCache);
            if (!args.isEmpty())
                args[0] = withCache;
            ok = true;
        }
        break;
    case Brunvex::DispId::ActionCallBack:
        if (method && needs(args, 4)) {
            QString action = args.at(0).toString();
            QString id = args.at(1).toString();
            bool managed = args.at(2).toBool();
            QVariant outcome = args.at(3);
            ActionCallBack(action, id, managed, outcome);
            args[0] = action;
            args[1] = id;
            args[2] = managed;
            args[3] = outcome;
            ok = true;
        }
        break;
    case Brunvex::DispId::ChangeDir:
        if (method && needs(args, 1)) {
            QString path = args.at(0).toString();
            // ChangeDir emits signals and allows for a handler that deletes the control, so the
            // code after it uses only locals and the caller's objects. A trailing "/" is dropped:
            // "/a/b/" comes back as "/a/b".
            ChangeDir(path);
            args[0] = path;
            ok = true;
        }
        break;
    case Brunvex::DispId::CurrentFileName:
        if ((ok = get))
            value = CurrentFileName();
        break;
    case Brunvex::DispId::CurrentFile:
        if ((ok = get))
            value = CurrentFile();
        break;
    case Brunvex::DispId::CurrentFileCache:
        if ((ok = get))
            value = CurrentFileCache();
        break;
    case Brunvex::DispId::InitLang:
        if (method && needs(args, 2)) {
            QString tips = args.at(0).toString();
            QString cols = args.at(1).toString();
            InitLang(tips, cols);
            args[0] = tips;
            args[1] = cols;
            ok = true;
        }
        break;
    default:
        break;
    }
    if (ok && result)
        *result = value;
    return ok;
}
