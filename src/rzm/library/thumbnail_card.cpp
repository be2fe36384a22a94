#include "rzm/library/thumbnail_card.h"

#include "graphics/raster/polygon.h"
#include "graphics/text/font.h"
#include "platform/error.h"
#include "rzm/pictures/png_codec.h"

#include <fmt/format.h>

#include <array>

namespace rzm {
namespace {

constexpr int Black = 0;
constexpr int White = 255;
/// Where a 4-bit thumbnail's colours go in the card's palette.
constexpr int ThumbnailColours = 10;
constexpr int Red = 252;
constexpr int Blue = 249;
/// Free entries of the palette of a card with a 4-bit thumbnail.
constexpr int FreePurple = 29;
constexpr int FreeGreen = 30;

constexpr PaletteEntry Colour(int red, int green, int blue)
{
    return {std::uint8_t(blue), std::uint8_t(green), std::uint8_t(red), 0};
}

constexpr PaletteEntry PurpleColour = Colour(192, 0, 192);
constexpr PaletteEntry GreenColour = Colour(0, 192, 0);

constexpr int ThumbnailTop = 3;
constexpr int TextTop = 112;
/// 8 points on a screen of 96 pixels an inch.
constexpr int TextHeight = -11;
constexpr const char* CardFont = "TAHOMA";
constexpr int MarkTop = 129;
constexpr int MarkSize = 8;
constexpr std::array<int, 4> MarkLefts = {69, 80, 91, 102};

std::vector<PaletteEntry> CardPalette(const Dib& thumbnail)
{
    std::vector<PaletteEntry> palette(256, {255, 255, 255, 0});
    if (thumbnail.bitsPerPixel == 8) {
        std::ranges::copy(thumbnail.palette, palette.begin());
    } else {
        std::ranges::copy(thumbnail.palette, palette.begin() + ThumbnailColours);
        palette[27] = {240, 240, 240, 0};
        palette[28] = {216, 233, 236, 0};
    }
    constexpr std::array<std::array<int, 3>, 10> Low = {{{0, 0, 0},
                                                         {0, 0, 128},
                                                         {0, 128, 0},
                                                         {0, 128, 128},
                                                         {128, 0, 0},
                                                         {128, 0, 128},
                                                         {128, 128, 0},
                                                         {192, 192, 192},
                                                         {192, 220, 192},
                                                         {200, 208, 212}}};
    constexpr std::array<std::array<int, 3>, 10> High = {{{240, 251, 255},
                                                          {164, 160, 160},
                                                          {128, 128, 128},
                                                          {0, 0, 255},
                                                          {0, 255, 0},
                                                          {0, 255, 255},
                                                          {255, 0, 0},
                                                          {255, 0, 255},
                                                          {255, 255, 0},
                                                          {255, 255, 255}}};
    for (std::size_t i = 0; i < Low.size(); ++i) {
        palette[i] = Colour(Low[i][0], Low[i][1], Low[i][2]);
        palette[246 + i] = Colour(High[i][0], High[i][1], High[i][2]);
    }
    if (thumbnail.bitsPerPixel != 8) {
        palette[FreePurple] = PurpleColour;
        palette[FreeGreen] = GreenColour;
    }
    return palette;
}

/// The index of the colour in the card's palette, or of the nearest colour that it has.
int IndexOf(const Dib& card, const PaletteEntry& colour)
{
    return GetClosestColor(card.palette, colour.red, colour.green, colour.blue);
}

void FillBox(Dib& card, int left, int top, int width, int height, int index)
{
    for (int y = std::max(top, 0); y < std::min(top + height, card.height); ++y)
        for (int x = std::max(left, 0); x < std::min(left + width, card.width); ++x)
            card.SetIndex(x, y, index);
}

void DrawThumbnail(Dib& card, const Dib& thumbnail)
{
    // A 4-bit thumbnail has entries of its own. An 8-bit one shares the card's, whose fixed
    // colours replace some of its own: its pixels of those take the nearest colours left.
    std::array<int, 256> indices{};
    for (int index = 0; index < std::ssize(indices); ++index) {
        if (thumbnail.bitsPerPixel != 8)
            indices[index] = ThumbnailColours + index;
        else if (index < std::ssize(thumbnail.palette) &&
                 thumbnail.palette[index] != card.palette[index])
            indices[index] = IndexOf(card, thumbnail.palette[index]);
        else
            indices[index] = index;
    }
    const int left = (card.width - thumbnail.width) / 2;
    for (int y = 0; y < thumbnail.height && ThumbnailTop + y < card.height; ++y)
        for (int x = 0; x < thumbnail.width; ++x)
            if (left + x >= 0 && left + x < card.width)
                card.SetIndex(left + x, ThumbnailTop + y, indices[thumbnail.Index(x, y) & 0xFF]);
    // The frame's shadow begins one pixel in: its corners are cleared.
    FillBox(card, left, ThumbnailTop + thumbnail.height - 2, 2, 2, White);
    FillBox(card, left + thumbnail.width - 2, ThumbnailTop, 2, 2, White);
}

/// Black text centred across the card, its cell's top at `top`.
void DrawText(Dib& card, const std::string& text, int top)
{
    graphics::Font font({.faceName = CardFont, .height = TextHeight});
    std::vector<std::pair<const graphics::Glyph*, int>> placed;
    int width = 0;
    for (const char character : text) {
        const graphics::Glyph& glyph = font.GlyphFor(static_cast<unsigned char>(character));
        placed.emplace_back(&glyph, width);
        width += glyph.advanceX;
    }
    const int left = (card.width - width) / 2;
    const int baseline = top - TextHeight * 4 / 5;
    for (const auto& [glyph, x] : placed) {
        std::vector<graphics::PathPoint> path;
        for (const graphics::PathPoint& point : glyph->outline)
            path.push_back({{point.at.x + (left + x) * graphics::SubPixels,
                             baseline * graphics::SubPixels - point.at.y},
                            point.move});
        graphics::FillPath(path, graphics::FillRule::NonZero, {0, 0, card.width, card.height},
                           [&](int y, int from, int to) {
                               for (int column = from; column < to; ++column)
                                   card.SetIndex(column, y, Black);
                           });
    }
}

std::string ModifiedText(CRZM& document)
{
    platform::FileTime modified;
    document.GetDrawingModifiedFileTime(0, modified);
    const auto moment = platform::FromFileTime(modified);
    if (!moment)
        return {};
    const platform::SystemTime time = platform::ToLocal(*moment);
    const int hour = time.hour % 12 == 0 ? 12 : time.hour % 12;
    return fmt::format("{}/{:02}/{}  {}:{:02}:{:02} {}", time.month, time.day, time.year, hour,
                       time.minute, time.second, time.hour < 12 ? "AM" : "PM");
}

} // namespace

std::unique_ptr<Dib> GetThumbnailViewBitmap(CRZM& document)
{
    if (!document.m_bOpen)
        return nullptr;
    std::uint32_t size = 0;
    std::uint8_t* png = document.GetThumbnail(0, nullptr, &size);
    if (!png)
        return nullptr;
    const std::optional<Dib> thumbnail = DecodePngPicture({png, size});
    CRZM::RZMFree(png);
    if (!thumbnail || (thumbnail->bitsPerPixel != 4 && thumbnail->bitsPerPixel != 8))
        return nullptr;

    auto card = std::make_unique<Dib>(CardWidth, CardHeight, 8, CardPalette(*thumbnail));
    std::ranges::fill(card->pixels, std::uint8_t{White});
    DrawThumbnail(*card, *thumbnail);
    try {
        DrawText(*card, ModifiedText(document), TextTop);
    } catch (const platform::Error&) {
        // A station without any font shows the card without its time.
    }

    const std::array<std::pair<int, bool>, 4> marks = {{
        {Red, document.GetNumRedLines(0) == 0},
        {IndexOf(*card, PurpleColour), document.GetNumStamps(0) == 0},
        {IndexOf(*card, GreenColour), document.GetInfoDigitallyCreated(0) != 0},
        {Blue, document.GetDirMiniRZM() != 0},
    }};
    for (std::size_t i = 0; i < marks.size(); ++i) {
        FillBox(*card, MarkLefts[i], MarkTop, MarkSize, MarkSize, marks[i].first);
        if (marks[i].second)
            FillBox(*card, MarkLefts[i] + 1, MarkTop + 1, MarkSize - 2, MarkSize - 2, White);
    }
    return card;
}

std::unique_ptr<Dib> GetThumbnailViewBitmap(const std::string& file, const std::string& password)
{
    CRZM document(file.c_str(), password.c_str(), 0);
    return GetThumbnailViewBitmap(document);
}

} // namespace rzm
