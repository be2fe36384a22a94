#include "shopfloor/jobs/ui/drawing_pages.h"

#include "records/units.h"
#include "shopfloor/jobs/dots.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>

namespace shopfloor::jobs {
namespace {

namespace ui = platform::ui;
using records::Image;
using records::Units;

constexpr int MostDots = 8000;
constexpr int PictureSide = 36;

constexpr int Id(Units units)
{
    return static_cast<int>(units);
}

} // namespace

int DpiOr400(int dpi)
{
    return dpi > 0 ? dpi : records::BaseDpi;
}

void ChooseRadio(QButtonGroup& group, int id)
{
    const QSignalBlocker quiet(&group);
    if (QAbstractButton* button = group.button(id)) {
        button->setChecked(true);
        return;
    }
    group.setExclusive(false);
    for (QAbstractButton* button : group.buttons())
        button->setChecked(false);
    group.setExclusive(true);
}

DeviceSize InPaperDots(int width, int height, int horzDpi, int vertDpi)
{
    return {Rescaled(width, DpiOr400(horzDpi), records::BaseDpi),
            Rescaled(height, DpiOr400(vertDpi), records::BaseDpi)};
}

DeviceSize LaidLike(const Image& drawing, DeviceSize paper)
{
    const int shorter = std::min(paper.Width, paper.Height);
    const int longer = std::max(paper.Width, paper.Height);
    const double wide = static_cast<double>(drawing.Width) / DpiOr400(drawing.HorzDPI);
    const double tall = static_cast<double>(drawing.Height) / DpiOr400(drawing.VertDPI);
    return tall >= wide ? DeviceSize{shorter, longer} : DeviceSize{longer, shorter};
}

ui::LengthUnit ShownUnit(Units units)
{
    return units == Units::Inches || units == Units::Unset || units == Units::Dots
               ? ui::LengthUnit::Inches
               : ui::LengthUnit::Millimetres;
}

DrawingPage::DrawingPage(const ui::Label& title, Image& copy) : Form(title), copy_(copy) {}

ui::LengthEdit* DrawingPage::AddDots(const char* name, const ui::Label& label,
                                     std::function<int()> get, std::function<void(int)> set,
                                     std::function<int()> dpi, double leastInches,
                                     double mostInches, bool zeroIgnored)
{
    auto* edit = new ui::LengthEdit(ShownUnit(copy_.Units));
    edit->SetRangeInches(leastInches, mostInches);
    AddRow(name, label, edit);
    edit->setObjectName(name);
    const auto show = [this, edit, get, dpi] {
        const QSignalBlocker quiet(edit);
        edit->SetUnit(ShownUnit(copy_.Units));
        edit->SetInches(static_cast<double>(get()) / DpiOr400(dpi()));
    };
    lengths_.push_back(show);
    show();
    connect(edit, &QDoubleSpinBox::valueChanged, this, [this, edit, set, dpi, zeroIgnored] {
        if (refreshing_)
            return;
        const int dots = edit->Dots(DpiOr400(dpi()));
        if (dots == 0 && zeroIgnored)
            return;
        set(dots);
        Edited();
    });
    return edit;
}

void DrawingPage::Refresh()
{
    refreshing_ = true;
    RefreshLengths();
    if (units_)
        ShowUnits();
    ShowCopy();
    refreshing_ = false;
}

void DrawingPage::RefreshLengths()
{
    for (const auto& show : lengths_)
        show();
}

void DrawingPage::AddUnits(const char* name, const ui::Choices& choices)
{
    units_ = AddRadios(name, "Show in:", ui::Unbound(0), choices);
    connect(units_, &QButtonGroup::idClicked, this, [this](int units) {
        copy_.Units = static_cast<Units>(units);
        Edited();
        Refresh();
    });
}

void DrawingPage::ShowUnits()
{
    const int units = Id(copy_.Units);
    const int shown = ShownUnit(copy_.Units) == ui::LengthUnit::Inches ? Id(Units::Inches)
                                                                       : Id(Units::Millimetres);
    ChooseRadio(*units_, units_->button(units) ? units : shown);
}

void DrawingPage::Edited()
{
    NoteChange();
}

// The margin.

CMarginPage::CMarginPage(Image& copy) : DrawingPage("Margin", copy)
{
    set_ = AddRadios("marginSet", "Margin:", ui::Unbound(0),
                     {{"&None", 0}, {"&Take off the paper's width", 1}});
    margin_ = AddDots(
        "margin", "&Width:", [this] { return copy_.PaperMargin; },
        [this](int dots) {
            copy_.PaperMargin = dots;
            copy_.PaperMarginFlag = true;
        },
        [this] { return copy_.PaperHorzDPI; }, 0, 20);
    dots_ = AddNumber("marginDots", "&Dots:", {[this] { return copy_.PaperMargin; }, [](int) {}}, 0,
                      MostDots);
    AddUnits("units", {{"&Inches", Id(Units::Inches)},
                       {"&Millimetres", Id(Units::Millimetres)},
                       {"D&ots", Id(Units::Dots)}});

    connect(dots_, &QSpinBox::valueChanged, this, [this](int dots) {
        if (refreshing_)
            return;
        copy_.PaperMargin = dots;
        copy_.PaperMarginFlag = true;
        Edited();
        Refresh();
    });
    connect(margin_, &QDoubleSpinBox::editingFinished, this, [this] { Refresh(); });
    connect(set_, &QButtonGroup::idClicked, this, [this](int on) {
        copy_.PaperMarginFlag = on != 0;
        if (!on)
            copy_.PaperMargin = 0;
        Edited();
        Refresh();
    });
    Refresh();
}

void CMarginPage::ShowCopy()
{
    dots_->setValue(copy_.PaperMargin);
    ChooseRadio(*set_, copy_.PaperMarginFlag ? 1 : 0);
    const bool dots = copy_.Units == Units::Dots;
    SetRowVisible(margin_, !dots);
    SetRowVisible(dots_, dots);
}

// The orientation.

void SetPaperOrientation(Image& drawing, bool landscape)
{
    const bool swap = landscape ? drawing.PaperWidth < drawing.PaperHeight
                                : drawing.PaperHeight < drawing.PaperWidth;
    if (swap) {
        std::swap(drawing.PaperWidth, drawing.PaperHeight);
        std::swap(drawing.PaperHorzDPI, drawing.PaperVertDPI);
        std::swap(drawing.XOffset, drawing.YOffset);
    }
    const bool turned = landscape != (drawing.Height < drawing.Width);
    if (turned != drawing.Rotate90) {
        drawing.Rotate90 = !drawing.Rotate90;
        drawing.Rotate180 = !drawing.Rotate180;
    }
}

COrientationPage::COrientationPage(Image& copy) : DrawingPage("Orientation", copy)
{
    mode_ =
        AddRadios("orientation",
                  "Paper:", {[this] { return static_cast<int>(copy_.AutoRotate); }, [](int) {}},
                  {{"&Portrait", 0}, {"&Landscape", 1}, {"&Keep the drawing's orientation", 2}});
    const auto flag = [this](bool& field) {
        return ui::Bound<bool>([&field] { return field; },
                               [this, &field](bool on) {
                                   field = on;
                                   Edited();
                                   Refresh();
                               });
    };
    QCheckBox* turn = AddCheck("rotate180", "Turn &half round", flag(copy_.Rotate180));
    QCheckBox* mirror = AddCheck("mirror", "&Mirror",
                                 {[this] { return (copy_.Mirror & 0xF) != 0; },
                                  [this](bool on) {
                                      copy_.Mirror = (copy_.Mirror & ~0xF) | (on ? 1 : 0);
                                      Edited();
                                      Refresh();
                                  }});
    QCheckBox* negative = AddCheck("negative", "&Negative", flag(copy_.Negative));
    picture_ = new QLabel;
    picture_->setFixedSize(PictureSide + 20, PictureSide + 20);
    AddRow("picture", "Prints as:", picture_);
    picture_->setObjectName("picture");

    // The check boxes write at once; Store would write them a second time.
    for (QCheckBox* box : {turn, mirror, negative})
        connect(box, &QCheckBox::clicked, this, [this] { Store(); });
    connect(mode_, &QButtonGroup::idClicked, this, [this](int mode) {
        if (mode == 2) {
            copy_.AutoRotate = records::Orientation::Fixed;
        } else {
            copy_.AutoRotate = static_cast<records::Orientation>(mode);
            SetPaperOrientation(copy_, mode == 1);
        }
        Edited();
        Refresh();
    });
    Refresh();
}

void COrientationPage::ShowCopy()
{
    Load();
    picture_->setPixmap(QPixmap::fromImage(DrawPreview(copy_)));
}

QImage COrientationPage::DrawPreview(const Image& drawing)
{
    QImage picture(PictureSide, PictureSide, QImage::Format_RGB32);
    const bool negative = drawing.Negative;
    picture.fill(negative ? Qt::black : Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(PictureSide / 2.0, PictureSide / 2.0);
    const bool landscape = drawing.AutoRotate != records::Orientation::Portrait;
    int degrees = (landscape ? 90 : 0) + (drawing.Rotate180 ? 180 : 0);
    painter.rotate(degrees % 360);
    if ((drawing.Mirror & 0xF) != 0)
        painter.scale(-1, 1);
    painter.setPen(QPen(negative ? Qt::white : Qt::black, 3));
    // An F: a shape that shows every turn and every mirror.
    painter.drawLine(QPointF(-6, -12), QPointF(-6, 12));
    painter.drawLine(QPointF(-6, -12), QPointF(8, -12));
    painter.drawLine(QPointF(-6, 0), QPointF(4, 0));
    return picture;
}

// The drawing's own size.

COrigSizePage::COrigSizePage(Image& copy, const PaperSizes& papers)
    : DrawingPage("Drawing Size", copy), papers_(papers)
{
    AddUnits("sizeUnits",
             {{"&Inches", Id(Units::Inches)}, {"&Millimetres", Id(Units::Millimetres)}});
    const auto setSize = [this](int& field) {
        return [this, &field](int dots) {
            field = dots;
            copy_.Prepared = true;
        };
    };
    AddDots(
        "originalWidth", "&Width:", [this] { return copy_.Width; }, setSize(copy_.Width),
        [this] { return copy_.HorzDPI; }, 1.0 / records::BaseDpi, MostDots);
    AddDots(
        "originalHeight", "&Height:", [this] { return copy_.Height; }, setSize(copy_.Height),
        [this] { return copy_.VertDPI; }, 1.0 / records::BaseDpi, MostDots);
    ui::Choices sizes = {{"Other size"}};
    for (const std::string& name : papers.Labels())
        sizes.emplace_back(name);
    sizes_ = AddChoice("standardSize", "&Standard size:", ui::Unbound(-1), sizes);
    connect(sizes_, &QComboBox::activated, this, &COrigSizePage::ChooseSize);
    Refresh();
}

void COrigSizePage::ChooseSize(int index)
{
    if (index < 1)
        return;
    const DeviceSize size = LaidLike(copy_, papers_.GetPaperSize(index - 1));
    copy_.Width = Rescaled(size.Width, records::BaseDpi, DpiOr400(copy_.HorzDPI));
    copy_.Height = Rescaled(size.Height, records::BaseDpi, DpiOr400(copy_.VertDPI));
    copy_.Prepared = true;
    Edited();
    Refresh();
}

void COrigSizePage::ShowCopy()
{
    const auto found =
        papers_.FindPaperSize(InPaperDots(copy_.Width, copy_.Height, copy_.HorzDPI, copy_.VertDPI));
    const QSignalBlocker quiet(sizes_);
    sizes_->setCurrentIndex(found ? *found + 1 : 0);
}

} // namespace shopfloor::jobs
