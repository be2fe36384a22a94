#include "imaging/rasterdecode/raster_info.h"

#include <charconv>
#include <limits>
#include <string>

namespace imaging {
namespace {

constexpr std::size_t HeaderSize = 2048;
constexpr std::size_t RecordSize = 128;
constexpr std::size_t TypeRecord = 6;
constexpr std::size_t OrientationRecord = 7;
constexpr std::size_t PelCountRecord = 8;
constexpr std::size_t DensityRecord = 9;

constexpr std::uint32_t LowestDensity = 20;
constexpr std::uint32_t HighestDensity = 1600;
constexpr std::uint32_t DefaultDensity = 400;

/// One text record of the header: a label and numbers.
class Record {
public:
    Record(ByteView file, std::size_t index)
        : text_(file.data() + index * RecordSize, file.data() + (index + 1) * RecordSize)
    {}

    bool Is(std::string_view label) const { return text_.starts_with(label); }

    /// 0 when the record has no further number.
    std::uint32_t NextNumber()
    {
        position_ = std::min(text_.find_first_of("0123456789", position_), text_.size());
        std::uint32_t number = 0;
        const auto [end, error] =
            std::from_chars(text_.data() + position_, text_.data() + text_.size(), number);
        position_ = std::size_t(end - text_.data());
        return error == std::errc::result_out_of_range ? std::numeric_limits<std::uint32_t>::max()
                                                       : number;
    }

private:
    std::string text_;
    std::size_t position_ = 0;
};

} // namespace

std::optional<CalsInfo> ReadCalsInfo(ByteView file)
{
    if (file.size() < HeaderSize)
        return std::nullopt;
    Record type(file, TypeRecord);
    Record orientation(file, OrientationRecord);
    Record pelCount(file, PelCountRecord);
    if (!type.Is("rtype:") || !orientation.Is("rorient:") || !pelCount.Is("rpelcnt:"))
        return std::nullopt;

    CalsInfo info;
    info.rasterType = type.NextNumber();
    info.pelPath = orientation.NextNumber();
    info.lineProgression = orientation.NextNumber();
    info.width = pelCount.NextNumber();
    info.height = pelCount.NextNumber();
    const std::uint32_t density = Record(file, DensityRecord).NextNumber();
    info.xDensity = density < LowestDensity || density > HighestDensity ? DefaultDensity : density;
    info.yDensity = info.xDensity;
    info.data = file.subspan(HeaderSize);
    return info;
}

} // namespace imaging
