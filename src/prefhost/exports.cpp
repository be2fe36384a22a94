#include "platform/class_table.h"
#include "prefhost/config_man_object.h"

namespace {

const platform::ClassServer& Server()
{
    static const platform::ClassServer server(
        "PrefHost", platform::liveObjectsOfModule,
        {{.clsid = prefhost::CLSID_ConfigMan,
          .progId = "PrefHost.ConfigMan.1",
          .versionIndependentProgId = "PrefHost.ConfigMan",
          .description = "ConfigMan Class",
          .create = &platform::CreateObject<prefhost::ConfigMan>,
          .threadingModel = "Apartment",
          .programmable = true}});
    return server;
}

} // namespace

SHOPFLOOR_EXPORT platform::HRESULT DllGetClassObject(const platform::Guid& clsid,
                                                     const platform::Guid& iid, void** object)
{
    return Server().GetClassObject(clsid, iid, object);
}

SHOPFLOOR_EXPORT platform::HRESULT DllCanUnloadNow()
{
    return Server().CanUnloadNow();
}

SHOPFLOOR_EXPORT platform::HRESULT DllRegisterServer()
{
    return Server().RegisterServer();
}

SHOPFLOOR_EXPORT platform::HRESULT DllUnregisterServer()
{
    return Server().UnregisterServer();
}
