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

    /// Who handed a record in: a host, which keeps it, or a control, which made it and frees it.
    enum class Giver { Host, Control };

    /// The same record keeps its handle, and its giver, until it is withdrawn.
    Handle Register(records::Image& drawing, Giver giver = Giver::Host);
    /// False when the handle was not registered.
    bool Withdraw(Handle handle);
    void Withdraw(const records::Image& drawing);
    [[nodiscard]] records::Image* Find(Handle handle) const;
    /// Null as well for a record that a control made.
    [[nodiscard]] records::Image* FindHostGiven(Handle handle) const;
    [[nodiscard]] Handle HandleOf(const records::Image& drawing) const;

private:
    struct Entry {
        records::Image* drawing = nullptr;
        Giver giver = Giver::Host;
    };
    std::unordered_map<Handle, Entry> drawings_;
    Handle next_ = 0x1000;
};

} // namespace controls::drawingpane
