// The class that the tests of the object model create from a library.
#pragma once

#include "platform/object.h"

namespace sample {

struct IShape : platform::IUnknown {
    static constexpr platform::Guid Iid =
        platform::Guid::Of("00000001-aaaa-0000-0000-000000000000");
    virtual int Corners() = 0;
};

struct ISquare : IShape {
    static constexpr platform::Guid Iid =
        platform::Guid::Of("00000002-aaaa-0000-0000-000000000000");
    using Base = IShape;
};

inline constexpr platform::Guid SquareClsid =
    platform::Guid::Of("00000003-aaaa-0000-0000-000000000000");

class Square final : public platform::Object<platform::IDispatch, ISquare> {
public:
    int Corners() override { return 4; }
};

} // namespace sample
