#include "shopfloor/queues/ticket_rules.h"

#include "graphics/drawing/placement.h"
#include "shopfloor/jobs/dots.h"

namespace shopfloor::queues {
namespace {

using jobs::DotsPerInch;
using jobs::WholeDots;
using records::Alignment;
using records::BaseDpi;
using records::StoredImage;

/// Landscape.
constexpr TicketPaper Papers[] = {{18, 12}, {24, 18}, {36, 24}, {48, 36}};

struct Choice {
    int paper;
    double percent;
};

/// By the drawing's size class, then by the class of the ticket's paper.
constexpr Choice Choices[4][4] = {
    {{0, 100}, {1, 150}, {2, 200}, {3, 300}},
    {{1, 100}, {1, 100}, {2, 150}, {3, 200}},
    {{0, 50}, {2, 100}, {2, 100}, {3, 150}},
    {{0, 100.0 / 3}, {1, 50}, {3, 100}, {3, 100}},
};

constexpr double WidestRoll = 36;
constexpr int BannerRoom = 500;

constexpr int Dots(int inches)
{
    return inches * BaseDpi;
}

struct Inches {
    double width;
    double height;
};

Inches SizeOf(const StoredImage& drawing)
{
    return {drawing.Width / DotsPerInch(drawing.HorzDPI),
            drawing.Height / DotsPerInch(drawing.VertDPI)};
}

int SizeClass(Inches size)
{
    const double area = size.width * size.height;
    const double excess = std::max(size.width, size.height) - 20;
    if (area <= 216 && excess <= 18)
        return 0;
    if (area > 864 || excess > 36)
        return 3;
    return area > 432 || excess > 24 ? 2 : 1;
}

int PaperClass(TicketPaper paper)
{
    const int side = std::min(paper.width, paper.height);
    return side <= 12 ? 0 : side == 18 ? 1 : side == 24 ? 2 : 3;
}

void SetPaper(StoredImage& drawing, TicketPaper paper, bool landscape)
{
    if ((paper.width > paper.height) != landscape)
        std::swap(paper.width, paper.height);
    drawing.PaperWidth = WholeDots(1.0 * paper.width * BaseDpi);
    drawing.PaperHeight = WholeDots(1.0 * paper.height * BaseDpi);
}

int PrintedDots(double inches, const StoredImage& drawing)
{
    return WholeDots(inches * BaseDpi * drawing.Scale);
}

bool IsTurnedForBanner(int width, int height)
{
    return (height == Dots(18) && width < Dots(18)) || (height == Dots(24) && width < Dots(34)) ||
           height == Dots(36) || (height < Dots(24) && width > Dots(24) && width < Dots(30));
}

} // namespace

void ChooseTicketPaper(StoredImage& drawing, TicketPaper paper)
{
    const Inches size = SizeOf(drawing);
    const bool landscape = size.width > size.height;
    if (std::min(size.width, size.height) > WidestRoll) {
        SetPaper(drawing, paper, landscape);
        drawing.Scale = 0;
        drawing.Scale = graphics::GetDrawingScale(drawing);
    } else {
        const Choice choice = Choices[SizeClass(size)][PaperClass(paper)];
        SetPaper(drawing, Papers[choice.paper], landscape);
        drawing.Scale = choice.percent / 100;
    }
    drawing.PaperWidth = std::max(drawing.PaperWidth, PrintedDots(size.width, drawing));
    drawing.PaperHeight = std::max(drawing.PaperHeight, PrintedDots(size.height, drawing));
}

void MakeRoomForBanner(StoredImage& drawing, StoredImage& banner)
{
    double inchesAlongHeight = SizeOf(drawing).height;
    if (IsTurnedForBanner(drawing.PaperWidth, drawing.PaperHeight)) {
        std::swap(drawing.PaperWidth, drawing.PaperHeight);
        drawing.Rotate90 = drawing.Rotate180 = true;
        inchesAlongHeight = SizeOf(drawing).width;
    }
    if (drawing.PaperHeight - PrintedDots(inchesAlongHeight, drawing) <= BannerRoom) {
        drawing.ExtraY = BannerRoom;
        drawing.PaperHeight = WholeDots(1.0 * drawing.PaperHeight + BannerRoom);
    }

    banner.Rotate90 = banner.Rotate180 = false;
    if (drawing.PaperWidth == Dots(18) && drawing.PaperHeight < Dots(18)) {
        banner.Alignment = Alignment::TopLeft;
        drawing.Alignment = Alignment::BottomLeft;
    } else {
        drawing.ExtraY = 0;
        banner.Alignment = Alignment::BottomLeft;
    }
    banner.PaperWidth = drawing.PaperWidth;
    banner.PaperHeight = drawing.PaperHeight;
}

} // namespace shopfloor::queues
