#include "netpublish/cals_header.h"

#include <charconv>
#include <fstream>
#include <string_view>

namespace netpublish {
namespace {

/// The header records lie in the first blocks of the file.
constexpr std::size_t HeaderBytes = 2048;

/// The decimal number at `at` after any blanks; 0 when none stands there.
std::int32_t NumberAt(std::string_view text, std::size_t at)
{
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
        ++at;
    std::int32_t value = 0;
    if (at < text.size())
        (void)std::from_chars(text.data() + at, text.data() + text.size(), value);
    return value;
}

} // namespace

bool CCalsHeaderInfo::Open(const std::string& path)
{
    pixelsPerLine_ = lines_ = density_ = 0;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::string header(HeaderBytes, '\0');
    file.read(header.data(), static_cast<std::streamsize>(header.size()));
    header.resize(static_cast<std::size_t>(file.gcount()));
    const std::string_view text = header;

    constexpr std::string_view PixelCount = "rpelcnt:";
    constexpr std::string_view Density = "rdensty:";
    if (const std::size_t at = text.find(PixelCount); at != std::string_view::npos) {
        pixelsPerLine_ = NumberAt(text, at + PixelCount.size());
        if (const std::size_t comma = text.find(',', at); comma != std::string_view::npos)
            lines_ = NumberAt(text, comma + 1);
    }
    if (const std::size_t at = text.find(Density); at != std::string_view::npos)
        density_ = NumberAt(text, at + Density.size());
    return pixelsPerLine_ != 0 && lines_ != 0 && density_ != 0;
}

} // namespace netpublish
