#include "netpublish/classes.h"
#include "netpublish/errors.h"
#include "netpublish/publish_interfaces.h"
#include "netpublish/publish_windows.h"
#include "platform/class_table.h"
#include "platform/error.h"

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

/// Export 100: SendFileNavigate2 of the publishing object given, for hosts that call it by name.
SHOPFLOOR_EXPORT platform::HRESULT SendFileNavigate2(netpublish::IKzwNetPublish* publish,
                                                     platform::Variant filename,
                                                     platform::Variant rzmInfo)
{
    return platform::Guarded(platform::E_FAIL, [&] {
        return publish ? publish->SendFileNavigate2(filename, rzmInfo)
                       : netpublish::NETPUB_E_BADPTR;
    });
}

/// How the windows of web publishing, or a host that stands in for them, install themselves.
SHOPFLOOR_EXPORT netpublish::PublishWindows*
NetPublishSetWindows(netpublish::PublishWindows* windows)
{
    return netpublish::SetPublishWindows(windows);
}
