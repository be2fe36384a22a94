// A growing byte buffer for the texts that web publishing writes, with escaping for XML.
#pragma once

#include "platform/bytes.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace netpublish {

class TextBuffer {
public:
    /// When an append does not fit, the capacity grows by the appended length, or by
    /// MinimumGrowth when that is more. std::bad_alloc when it cannot grow.
    static constexpr std::size_t MinimumGrowth = 4096;

    void Append(std::string_view bytes);
    void Append(platform::ByteView bytes);
    /// For XML text and attribute values: control characters become character references
    /// ("&#x0a;"), and " & ' < > their entities; a byte 0 ends the text. Other bytes, also those
    /// of letters beyond ASCII, are copied.
    void AppendEscaped(std::string_view text);
    void AppendNumber(std::int64_t number);
    void AppendNumber(std::uint64_t number);
    /// Six decimals, as "%f" writes them, with a point whatever the locale.
    void AppendReal(double number);

    std::string_view View() const { return bytes_; }
    std::size_t Size() const { return bytes_.size(); }
    std::size_t Capacity() const { return capacity_; }

private:
    void MakeRoom(std::size_t more);

    std::string bytes_;
    std::size_t capacity_ = 0;
};

} // namespace netpublish
