#include "netpublish/classes.h"
#include "platform/class_table.h"

namespace {

const platform::ClassServer& Server()
{
    static const platform::ClassServer server("NetPublish", platform::liveObjectsOfModule,
                                              netpublish::ServedClasses());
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
    const platform::HRESULT result = Server().RegisterServer();
    return platform::Failed(result) ? result : netpublish::RegisterTypeLib();
}

SHOPFLOOR_EXPORT platform::HRESULT DllUnregisterServer()
{
    const platform::HRESULT result = Server().UnregisterServer();
    const platform::HRESULT typeLib = netpublish::UnregisterTypeLib();
    return platform::Failed(result) ? result : typeLib;
}
