// The lines of the information bar, and how they are broken to its width.
#pragma once

#include "platform/message.h"

#include <bitset>
#include <functional>
#include <string>
#include <vector>

namespace shopfloor::jobs {

/// Where a line that is too wide prefers to break.
enum class WrapKind { Never, Words, AfterCaption, Path };

struct InfoLine {
    std::string text;
    WrapKind wrap = WrapKind::Never;
};

struct InfoText {
    std::string title;
    std::vector<InfoLine> lines;
    /// The pens that a drawing uses. A raster has pen 0.
    std::bitset<256> pens;
    /// The drawing's pen set, in which a click on one of the pens edits it.
    std::string penSet;

    void AddLine(const platform::Message& text, WrapKind wrap = WrapKind::AfterCaption);
    /// "Caption: value"
    void AddValue(const platform::Message& caption, const std::string& value);
    void AddValueIfAny(const platform::Message& caption, const std::string& value);
    /// The first seven lines of a longer text, indented; the first is cut every 70 characters.
    void AddWrappedText(const std::string& text);
};

/// The pieces of a line. `fits` tells whether a piece is narrow enough.
[[nodiscard]] std::vector<std::string> WrapLine(const InfoLine& line,
                                                const std::function<bool(std::string_view)>& fits);

} // namespace shopfloor::jobs
