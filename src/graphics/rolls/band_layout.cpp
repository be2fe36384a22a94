#include "graphics/rolls/band_layout.h"

namespace graphics {
namespace {

/// Bytes of a row that stay together when two rows are woven.
constexpr int Unit = 2;

records::BitmapHead WholePairs(const records::BitmapHead& band)
{
    return band.Rows(0, band.height + band.height % 2);
}

} // namespace

void InvertBand(const records::BitmapHead& band)
{
    for (std::uint8_t& byte : band.Bytes())
        byte = static_cast<std::uint8_t>(~byte);
}

void InterleaveBandRows(const records::BitmapHead& band)
{
    InvertBand(WholePairs(band));
    std::vector<std::uint8_t> pair(2 * static_cast<std::size_t>(band.rowBytes));
    for (int y = 0; y < band.height; y += 2) {
        std::uint8_t* out = band.Row(y);
        std::copy_n(out, pair.size(), pair.begin());
        for (int at = 0; at < band.rowBytes; at += Unit) {
            out = std::copy_n(&pair[at], Unit, out);
            out = std::copy_n(&pair[band.rowBytes + at], Unit, out);
        }
    }
}

void DeinterleaveBandRows(const records::BitmapHead& band)
{
    std::vector<std::uint8_t> woven(2 * static_cast<std::size_t>(band.rowBytes));
    for (int y = 0; y < band.height; y += 2) {
        std::copy_n(band.Row(y), woven.size(), woven.begin());
        for (int at = 0; at < band.rowBytes; at += Unit) {
            std::copy_n(&woven[2 * at], Unit, band.Row(y) + at);
            std::copy_n(&woven[2 * at + Unit], Unit, band.Row(y + 1) + at);
        }
    }
    InvertBand(WholePairs(band));
}

records::BitmapHead PrepareBandForDevice(const records::BitmapHead& band,
                                         records::Destination destination, int interfaceLevel)
{
    // An interface level has the number of its destination bit.
    const auto driven = destination & static_cast<records::Destination>(interfaceLevel);
    if (driven == records::Destination::Qyv) {
        InterleaveBandRows(band);
        return WholePairs(band);
    }
    if (driven == records::Destination::Marjel)
        InvertBand(band);
    return band;
}

} // namespace graphics
