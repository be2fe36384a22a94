// How a control listens to an outside object's events: the object's container of connection
// points, and the point on which a sink is advised and unadvised.
#pragma once

#include "platform/object.h"

#include <cstdint>

namespace controls {

struct IConnectionPoint : platform::IUnknown {
    static constexpr platform::Guid Iid =
        platform::Guid::Of("{B196B286-BAB4-101A-B69C-00AA00341D07}");

    /// `cookie` names the connection for Unadvise.
    virtual platform::HRESULT Advise(platform::IUnknown* sink, std::uint32_t* cookie) = 0;
    virtual platform::HRESULT Unadvise(std::uint32_t cookie) = 0;
};

struct IConnectionPointContainer : platform::IUnknown {
    static constexpr platform::Guid Iid =
        platform::Guid::Of("{B196B284-BAB4-101A-B69C-00AA00341D07}");

    virtual platform::HRESULT FindConnectionPoint(const platform::Guid& events,
                                                  IConnectionPoint** point) = 0;
};

} // namespace controls
