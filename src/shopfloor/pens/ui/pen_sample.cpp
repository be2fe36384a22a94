#include "shopfloor/pens/ui/pen_sample.h"

#include "graphics/pens/colour.h"
#include "graphics/pens/patterns.h"
#include "graphics/raster/line.h"

#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <vector>

namespace shopfloor::pens {
namespace {

constexpr int GreatestSampleWidth = 40;
constexpr int WordBits = 32;
/// Around the sample, in the pen's colour.
constexpr int FrameWidth = 3;

graphics::LineEnd EndOf(records::PenShape shape)
{
    switch (shape) {
    case records::PenShape::Square: return graphics::LineEnd::Square;
    case records::PenShape::Flat: return graphics::LineEnd::Flat;
    case records::PenShape::Round: break;
    }
    return graphics::LineEnd::Round;
}

} // namespace

std::vector<graphics::Point> PenSampleFigure(QSize size)
{
    const int width = size.width(), height = size.height();
    const int margin = GreatestSampleWidth / 2 + 2;
    return {{margin, height - margin},
            {width * 2 / 5, margin},
            {width * 3 / 5, height - margin},
            {width - margin, margin}};
}

QImage RasterisePenSample(const records::PenRecord& pen, const records::FillPattern& pattern,
                          QSize size)
{
    // The band is as wide as whole words allow.
    const int width = std::max(size.width() / WordBits * WordBits, WordBits);
    const int height = std::max(size.height(), 1);
    const int rowBytes = width / 8;
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(rowBytes * height), 0xFF);
    const graphics::Canvas canvas(bits.data(), rowBytes, width, height);

    const graphics::Mask mask = graphics::MaskOf(pattern);
    const graphics::Stroke stroke{
        .width = std::clamp(pen.Width, 1, GreatestSampleWidth),
        .end = EndOf(pen.Shape),
        .ink = {.mask = mask.IsSolid() ? nullptr : &mask,
                .opaque = pen.Transparency == records::PenTransparency::Opaque},
    };
    const std::vector<graphics::Point> points = PenSampleFigure({width, height});
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        graphics::DrawLine(canvas, points[i], points[i + 1], stroke);

    QImage band(bits.data(), width, height, rowBytes, QImage::Format_Mono);
    band.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)}); // a set bit is white
    return band.copy();
}

CPenSampleWnd::CPenSampleWnd(const records::PenRecord& pen,
                             const records::FillPatternTable& patterns, QWidget* parent)
    : QWidget(parent), pen_(pen), patterns_(patterns)
{
    setObjectName("sample");
    setMinimumSize(sizeHint());
}

QSize CPenSampleWnd::sizeHint() const
{
    return {8 * WordBits, 4 * WordBits};
}

void CPenSampleWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area = rect().marginsRemoved(QMargins(1, 1, 1, 1) * FrameWidth);
    const records::FillPattern& pattern =
        patterns_.Patterns.at(static_cast<std::size_t>(pen_.Pattern) % patterns_.Patterns.size());
    QImage sample = RasterisePenSample(pen_, pattern, area.size());

    // The colours of the transparency: ink and paper.
    const QPalette& colours = palette();
    QColor ink = colours.color(QPalette::WindowText), paper = colours.color(QPalette::Button);
    if (pen_.Transparency == records::PenTransparency::Opaque)
        paper = colours.color(QPalette::Base);
    else if (pen_.Transparency == records::PenTransparency::ExclusiveOr)
        ink = colours.color(QPalette::Button), paper = colours.color(QPalette::Base);
    sample.setColorTable({ink.rgb(), paper.rgb()});
    painter.fillRect(area, paper);
    painter.drawImage(area.topLeft(), sample);

    painter.setPen(QPen(QColor(graphics::RedOf(pen_.Colour), graphics::GreenOf(pen_.Colour),
                               graphics::BlueOf(pen_.Colour)),
                        FrameWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
}

} // namespace shopfloor::pens
