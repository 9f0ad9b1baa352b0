/*
 * Gives a host the plugin's root object as its class factory once both identifiers match, makes
 * controls through it, and answers from the count of live controls whether the library can be
 * unloaded.
 */
#include "class_factory.h"

#include "brunvexor.h"

#include <cstring>

Brunvex::IBrunvexor *BrunvexClassFactory::CreateInstance(QWidget *parent)
{
    return new Brunvexor(parent);
}

int BrunvexClassFactory::LiveInstances() const
{
    return Brunvexor::LiveInstances();
}

// The plugin's root object, made by the plugin machinery.
extern "C" QObject *qt_plugin_instance();

extern "C" Q_DECL_EXPORT int DllGetClassObject(const char *clsid, const char *iid, void **factory)
{
    // The out pointer is checked first and then nulled, so that a later failure leaves the caller
    // with null, not a stale pointer.
    if (!factory)
        return Brunvex::Result::InvalidArgument;
    *factory = nullptr;
    if (!clsid || std::strcmp(clsid, Brunvex::CLSID) != 0)
        return Brunvex::Result::ClassNotAvailable;
    if (!iid || std::strcmp(iid, BRUNVEX_FACTORY_IID) != 0)
        return Brunvex::Result::InvalidArgument;
    *factory = static_cast<Brunvex::IBrunvexFactory *>(qobject_cast<BrunvexClassFactory *>(qt_plugin_instance()));
    // The cast gives null when the root object is of another class.
    return *factory ? Brunvex::Result::Ok : Brunvex::Result::ClassNotAvailable;
}

extern "C" Q_DECL_EXPORT int DllCanUnloadNow()
{
    return Brunvexor::LiveInstances() == 0 ? Brunvex::Result::Ok : Brunvex::Result::False;
}
