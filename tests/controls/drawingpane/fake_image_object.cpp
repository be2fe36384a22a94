// An outside image object: it keeps the handle of the drawing that the viewer control gives it,
// and fires ImageChanged at the sinks advised on it when a test calls FireImageChanged.
#include "controls/drawingpane/image_object.h"
#include "controls/hosting/connection_points.h"
#include "platform/class_table.h"
#include "platform/export.h"

#include <map>

namespace {

using namespace controls;
using namespace controls::drawingpane;

std::int32_t lastHandle = 0;
std::map<std::uint32_t, platform::Ptr<IHandleImageEvents>> sinks;
std::uint32_t nextCookie = 1;

class Point final : public platform::Object<IConnectionPoint> {
public:
    platform::HRESULT Advise(platform::IUnknown* sink, std::uint32_t* cookie) override
    {
        void* events = nullptr;
        if (!sink || !cookie ||
            platform::Failed(sink->QueryInterface(IHandleImageEvents::Iid, &events)))
            return platform::E_NOINTERFACE;
        *cookie = nextCookie++;
        sinks[*cookie] =
            platform::Ptr<IHandleImageEvents>::Adopt(static_cast<IHandleImageEvents*>(events));
        return platform::S_OK;
    }
    platform::HRESULT Unadvise(std::uint32_t cookie) override
    {
        return sinks.erase(cookie) ? platform::S_OK : platform::E_FAIL;
    }
};

class FakeImage final : public platform::Object<IImageObject, IConnectionPointContainer> {
public:
    platform::HRESULT Member1() override { return platform::S_OK; }
    platform::HRESULT Member2() override { return platform::S_OK; }
    platform::HRESULT Member3() override { return platform::S_OK; }
    platform::HRESULT Member4() override { return platform::S_OK; }
    platform::HRESULT Member5() override { return platform::S_OK; }
    platform::HRESULT SetImage(const platform::Variant& image) override
    {
        const auto* handle = image.GetIf<std::int32_t>();
        if (!handle)
            return platform::E_INVALIDARG;
        lastHandle = *handle;
        return platform::S_OK;
    }
    platform::HRESULT FindConnectionPoint(const platform::Guid& events,
                                          IConnectionPoint** point) override
    {
        if (!point || events != ImageEventsPointId)
            return platform::E_NOINTERFACE;
        *point = platform::MakeObject<Point>().Detach();
        return platform::S_OK;
    }
};

const platform::ClassServer& Server()
{
    static const platform::ClassServer server(
        "FakeImageObject", platform::liveObjectsOfModule,
        {{.clsid = ImageObjectClassId,
          .progId = "FakeImage.Object.1",
          .description = "Image object of the viewer control's tests",
          .create = &platform::CreateObject<FakeImage>}});
    return server;
}

} // namespace

SHOPFLOOR_SERVE_CLASSES(Server)

SHOPFLOOR_EXPORT std::int32_t FakeImageHandle()
{
    return lastHandle;
}

/// The number of sinks that the event reached.
SHOPFLOOR_EXPORT int FireImageChanged()
{
    int reached = 0;
    for (auto& [cookie, sink] : std::map(sinks))
        reached += sink->ImageChanged() == platform::S_OK;
    return reached;
}
