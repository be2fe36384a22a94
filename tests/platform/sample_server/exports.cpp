#include "platform/class_table.h"
#include "platform/export.h"
#include "shapes.h"

using namespace platform;

namespace {

const ClassServer server("SampleServer", liveObjectsOfModule,
                         {{sample::SquareClsid, "Sample.Square.1", "Sample.Square", "Square Class",
                           &CreateObject<sample::Square>}});

} // namespace

SHOPFLOOR_EXPORT HRESULT DllGetClassObject(const Guid& clsid, const Guid& iid, void** object)
{
    return server.GetClassObject(clsid, iid, object);
}

SHOPFLOOR_EXPORT HRESULT DllCanUnloadNow()
{
    return server.CanUnloadNow();
}

SHOPFLOOR_EXPORT HRESULT DllRegisterServer()
{
    return server.RegisterServer();
}

SHOPFLOOR_EXPORT HRESULT DllUnregisterServer()
{
    return server.UnregisterServer();
}

SHOPFLOOR_EXPORT const char* ModuleMessageText(std::uint32_t id)
{
    return id == 7 ? "Cannot draw %1!s!" : nullptr;
}
