// The pen set that DDE clients work on. One is open at a time.
#pragma once

#include "graphics/pens/pen_document.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace shopfloor::shell {

inline constexpr const char* DdePenImageItem = "DDEPenImage";

class RemotePenSet {
public:
    enum class Step { Narrower, Wider };

    /// Keeps the set that is open when it is this one. Throws when the file is no pen set.
    void Open(const std::string& path);
    /// Changes that were not saved are dropped.
    void Close() { document_.reset(); }

    // These do nothing while no set is open.

    /// Changes every pen by one dot, within 1 to 390, and saves the set.
    void StepWidths(Step step);
    void SaveAs(const std::string& path);
    /// The stored record of a pen in use.
    std::optional<std::vector<std::uint8_t>> Pen(int index) const;
    /// The record's first byte says which pen it is. Throws for a record that is too short.
    void SetPen(std::span<const std::uint8_t> record);

private:
    bool Has(int index) const;

    std::optional<graphics::CPenDoc> document_;
};

} // namespace shopfloor::shell
