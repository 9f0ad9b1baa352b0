#pragma once
// The library's plugin object: the class factory of Brunvexor, which the
// host reaches through the plugin loader or DllGetClassObject.

#include "brunvex_api.h"

#include <QObject>

class BrunvexClassFactory : public QObject, public Brunvex::IBrunvexFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID BRUNVEX_FACTORY_IID FILE "brunvex.json")
    Q_INTERFACES(Brunvex::IBrunvexFactory)

public:
    Brunvex::IBrunvexor *CreateInstance(QWidget *parent) override;
    int LiveInstances() const override;
};
