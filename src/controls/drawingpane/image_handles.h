// The drawings that a host hands to the viewer control. A host registers its record and passes
// the handle; a number that nobody registered stands for no drawing, so that no number that a host
// or a page passes can make the control read or write memory.
#pragma once

#include <cstdint>
#include <unordered_map>

namespace records {
class Image;
}

namespace controls::drawingpane {

class ImageHandles {
public:
    using Handle = std::int32_t;

    /// The same record keeps its handle until it is withdrawn.
    Handle Register(records::Image& drawing);
    /// False when the handle was not registered.
    bool Withdraw(Handle handle);
    void Withdraw(const records::Image& drawing);
    [[nodiscard]] records::Image* Find(Handle handle) const;
    [[nodiscard]] Handle HandleOf(const records::Image& drawing) const;

private:
    std::unordered_map<Handle, records::Image*> drawings_;
    Handle next_ = 0x1000;
};

} // namespace controls::drawingpane
