// The outside image object that the viewer control hands its drawing to (GetImage), and the
// events by which the object tells the control that the drawing changed.
#pragma once

#include "platform/object.h"
#include "platform/variant.h"

namespace controls::drawingpane {

inline constexpr platform::Guid ImageObjectClassId =
    platform::Guid::Of("{C7610D21-D2B9-11D3-97BC-00104BC562EA}");
/// The connection point on which the object fires ImageChanged.
inline constexpr platform::Guid ImageEventsPointId =
    platform::Guid::Of("{009BE296-536D-11D4-93D0-00B0D03F81D6}");
inline constexpr platform::Guid HandleImageEventsClassId =
    platform::Guid::Of("{009BE29C-536D-11D4-93D0-00B0D03F81D6}");

struct IImageObject : platform::IDispatch {
    static constexpr platform::Guid Iid =
        platform::Guid::Of("{C7610D20-D2B9-11D3-97BC-00104BC562EA}");

    // Five members that the control does not use come first.
    virtual platform::HRESULT Member1() = 0;
    virtual platform::HRESULT Member2() = 0;
    virtual platform::HRESULT Member3() = 0;
    virtual platform::HRESULT Member4() = 0;
    virtual platform::HRESULT Member5() = 0;
    /// Hands the object the drawing, as a 32-bit handle that the control registered.
    virtual platform::HRESULT SetImage(const platform::Variant& image) = 0;
};

struct IHandleImageEvents : platform::IDispatch {
    static constexpr platform::Guid Iid =
        platform::Guid::Of("{009BE29B-536D-11D4-93D0-00B0D03F81D6}");

    virtual platform::HRESULT ImageChanged() = 0;
};

} // namespace controls::drawingpane
