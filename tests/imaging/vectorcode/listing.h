// A stream's elements as text, in the form that list_elements.py prints.
#pragma once

#include "imaging/vectorcode/decoder.h"
#include "platform/bytes.h"

#include <fmt/format.h>

namespace imaging {

struct Listing : VectorSink {
    std::string text;
    DecodeEnd end = DecodeEnd::Damaged;

    static Listing Of(platform::ByteView stream)
    {
        Listing listing;
        listing.end = Decoder::Open(stream).value().Play(listing);
        return listing;
    }

    template <typename... Values>
    void Add(std::string_view kind, Values... values)
    {
        text += kind;
        ((text += fmt::format(" {}", values)), ...);
        text += '\n';
    }

    void MoveBy(std::int32_t dx, std::int32_t dy) override { Add("move", dx, dy); }
    bool LineBy(std::int32_t dx, std::int32_t dy) override
    {
        Add("line", dx, dy);
        return true;
    }
    void ChangePen(std::uint16_t pen) override { Add("pen", pen); }
    void Polygon(std::int32_t count) override { Add("polygon", count); }
    void Pattern(std::uint16_t number, const JuvPattern& words) override
    {
        Add("pattern", number, words[0], words[1], words[2], words[64], words[127]);
    }
    void PenColor(std::uint16_t pen, std::uint32_t color) override { Add("color", pen, color); }
    void PenWidth(std::uint16_t pen, std::uint16_t width) override { Add("width", pen, width); }
    void PenEffect(std::uint16_t pen, std::uint16_t effect) override { Add("effect", pen, effect); }
    void RasterInfo(platform::ByteView block, std::size_t headSize) override
    {
        Add("raster", headSize, block[headSize - 1]);
    }
    void RtlData(platform::ByteView data) override { Add("rtl", data.size(), data.back()); }
    void Skipped(const std::string& complaint) override { Add(complaint); }
};

} // namespace imaging
