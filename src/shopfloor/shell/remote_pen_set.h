// The pen set that DDE clients work on. One is open at a time.
#pragma once

#include "graphics/pens/pen_document.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace shopfloor::shell {

inline constexpr const char* DdePenImageItem = "DDEPenImage";

class RemotePenSet {
public:
    enum class Step { Narrower, Wider };

    /// Where a window keeps a pen set that it has open, or null.
    using FindOpen = std::function<graphics::CPenDoc*(const std::string& path)>;
    /// Tells the window of a set that a call has changed it.
    using TellChanged = std::function<void(const std::string& path)>;
    /// Whether the operator has locked a pen in the window of a set.
    using IsLocked = std::function<bool(const std::string& path, int index)>;

    /// While a window has the set's file open, every call works on the window's document, so
    /// that the two are one set; otherwise on a copy of the set's own.
    void ShareWith(FindOpen find, TellChanged changed, IsLocked locked);
    /// Hands the set's own copy of `path`, with its changes, to a window that opens that file.
    [[nodiscard]] std::optional<graphics::CPenDoc> Release(const std::string& path);

    /// Keeps the set that is open when it is this one. Throws when the file is no pen set.
    void Open(const std::string& path);
    /// Changes that were not saved are dropped, unless a window holds them.
    void Close();

    // These do nothing while no set is open.

    /// Changes every pen that is not locked by one dot, within 1 to 390, and saves the set.
    void StepWidths(Step step);
    void SaveAs(const std::string& path);
    /// The stored record of a pen in use.
    std::optional<std::vector<std::uint8_t>> Pen(int index);
    /// The record's first byte says which pen it is. Throws for a record that is too short.
    void SetPen(std::span<const std::uint8_t> record);

private:
    /// The document of the open set, read again when a window that held it has closed.
    graphics::CPenDoc* Current();
    void Changed();
    bool Has(graphics::CPenDoc& document, int index) const;

    std::string path_;
    std::optional<graphics::CPenDoc> own_;
    FindOpen find_;
    TellChanged changed_;
    IsLocked locked_;
};

} // namespace shopfloor::shell
