#include "controls/drawingpane/pane_palette.h"

#include "graphics/drawing/grey_raster.h"

namespace controls::drawingpane {
namespace {

/// The colours above the engine's codes, by sixteen from code 64.
constexpr PaletteColour Upper[] = {
    0x5F7F00, 0x6F7F3F, 0x394C00, 0x424C26, 0x1C2600, 0x212613, 0x7FFF00, 0xBFFF7F, 0x52A500,
    0x7CA552, 0x3F7F00, 0x5F7F3F, 0x264C00, 0x394C26, 0x132600, 0x1C2613, 0x3FFF00, 0x9FFF7F,
    0x29A500, 0x67A552, 0x1F7F00, 0x4F7F3F, 0x134C00, 0x2F4C26, 0x092600, 0x172613, 0x00FF00,
    0x7FFF7F, 0x00A500, 0x52A552, 0x007F00, 0x3F7F3F, 0x004C00, 0x264C26, 0x002600, 0x132613,
    0x00FF3F, 0x7FFF9F, 0x00A529, 0x52A567, 0x007F1F, 0x3F7F4F, 0x004C13, 0x264C2F, 0x002609,
    0x132617, 0x00FF7F, 0x7FFFBF, 0x00A552, 0x52A57C, 0x007F3F, 0x3F7F5F, 0x004C26, 0x264C39,
    0x002613, 0x13261C, 0x00FFBF, 0x7FFFDF, 0x00A57C, 0x52A591, 0x007F5F, 0x3F7F6F, 0x004C39,
    0x264C42, 0x00261C, 0x132621, 0x00FFFF, 0x7FFFFF, 0x00A5A5, 0x52A5A5, 0x007F7F, 0x3F7F7F,
    0x004C4C, 0x264C4C, 0x002626, 0x132626, 0x00BFFF, 0x7FDFFF, 0x007CA5, 0x5291A5, 0x005F7F,
    0x3F6F7F, 0x00394C, 0x26424C, 0x001C26, 0x132126, 0x007FFF, 0x7FBFFF, 0x0052A5, 0x527CA5,
    0x003F7F, 0x3F5F7F, 0x00264C, 0x26394C, 0x001326, 0x131C26, 0x003FFF, 0x7F9FFF, 0x0029A5,
    0x5267A5, 0x001F7F, 0x3F4F7F, 0x00134C, 0x262F4C, 0x000926, 0x131726, 0x0000FF, 0x7F7FFF,
    0x0000A5, 0x5252A5, 0x00007F, 0x3F3F7F, 0x00004C, 0x26264C, 0x000026, 0x131326, 0x3F00FF,
    0x9F7FFF, 0x2900A5, 0x6752A5, 0x1F007F, 0x4F3F7F, 0x13004C, 0x2F264C, 0x090026, 0x171326,
    0x7F00FF, 0xBF7FFF, 0x5200A5, 0x7C52A5, 0x3F007F, 0x5F3F7F, 0x26004C, 0x39264C, 0x130026,
    0x1C1326, 0xBF00FF, 0xDF7FFF, 0x7C00A5, 0x9152A5, 0x5F007F, 0x6F3F7F, 0x39004C, 0x42264C,
    0x1C0026, 0x211326, 0xFF00FF, 0xFF7FFF, 0xA500A5, 0xA552A5, 0x7F007F, 0x7F3F7F, 0x4C004C,
    0x4C264C, 0x260026, 0x261326, 0xFF00BF, 0xFF7FDF, 0xA5007C, 0xA55291, 0x7F005F, 0x7F3F6F,
    0x4C0039, 0x4C2642, 0x26001C, 0x261321, 0xFF007F, 0xFF7FBF, 0xA50052, 0xA5527C, 0x7F003F,
    0x7F3F5F, 0x4C0026, 0x4C2639, 0x260013, 0x26131C, 0xFF003F, 0xFF7F9F, 0xA50029, 0xA55267,
    0x7F001F, 0x7F3F4F, 0x4C0013, 0x4C262F, 0x260009, 0x261317, 0x545454, 0x767676, 0x989898,
    0xBABABA, 0xDCDCDC, 0xFFFFFF};
static_assert(std::size(Upper) == 256 - graphics::GreyCode::Count);

constexpr std::uint8_t FullLevel = 15;
constexpr std::uint8_t MarginGrey = 7;
constexpr std::uint8_t ShadowOnWhite = 0;
constexpr std::uint8_t ShadowOnBlack = 4;

std::array<PaletteColour, 256> Build(bool negative)
{
    std::array<PaletteColour, 256> colours{};
    for (int code = 0; code < graphics::GreyCode::Count; ++code) {
        const graphics::Colour colour = graphics::GreyCodeColour(std::uint8_t(code), negative);
        // graphics::Colour is 0x00BBGGRR.
        colours[code] = (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
    }
    for (std::size_t i = 0; i < std::size(Upper); ++i)
        colours[graphics::GreyCode::Count + i] = Upper[i];
    // Every tenth entry from 79 is a grey, so that the range holds a scale of greys.
    for (int i = 1; i <= 14; ++i) {
        const PaletteColour grey = PaletteColour(16 * i + 16);
        colours[10 * i + 69] = grey << 16 | grey << 8 | grey;
    }
    return colours;
}

} // namespace

const std::array<PaletteColour, 256>& Palette(bool negative)
{
    static const auto onWhite = Build(false);
    static const auto onBlack = Build(true);
    return negative ? onBlack : onWhite;
}

std::uint8_t Unhighlighted(std::uint8_t code)
{
    if (!(code & graphics::GreyCode::Light) || code >= graphics::GreyCode::Count)
        return code;
    // Blank paper of any drawing, an overlay's too, makes the same grey desk.
    return (code & graphics::GreyCode::LevelMask) == FullLevel
               ? MarginGrey
               : std::uint8_t(code - graphics::GreyCode::Light);
}

std::uint8_t ShadowCode(bool negative)
{
    return negative ? ShadowOnBlack : ShadowOnWhite;
}

} // namespace controls::drawingpane
