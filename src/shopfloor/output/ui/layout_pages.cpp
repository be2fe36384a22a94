#include "shopfloor/output/ui/layout_pages.h"

#include "records/units.h"
#include "shopfloor/jobs/dots.h"
#include "uistrings/drawing_settings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>
#include <cmath>

namespace shopfloor::output {
namespace {

namespace ui = platform::ui;
using jobs::ChooseRadio;
using jobs::DpiOr400;
using jobs::Rescaled;
using records::Alignment;
using records::Image;
using records::Units;
using ui::Unbound;

constexpr int MostDots = 8000;
constexpr double MostInches = 8000;
constexpr double LeastInches = 1.0 / records::BaseDpi;

/// A factor in percent whose arrows move the scaled box too, while a typed factor does not.
class PercentEdit final : public QDoubleSpinBox {
public:
    std::function<void(double)> stepped;

    void stepBy(int steps) override
    {
        stepping_ = true;
        QDoubleSpinBox::stepBy(steps);
        stepping_ = false;
        if (stepped)
            stepped(std::round(value()));
    }
    [[nodiscard]] bool Stepping() const { return stepping_; }

private:
    bool stepping_ = false;
};

constexpr std::pair<Alignment, const char*> Placements[] = {
    {Alignment::Centre, "&Centre"},          {Alignment::RightCentre, "Centre at the ri&ght edge"},
    {Alignment::Top, "&Top centre"},         {Alignment::Bottom, "&Bottom centre"},
    {Alignment::Left, "&Left centre"},       {Alignment::Right, "&Right centre"},
    {Alignment::TopLeft, "Top l&eft"},       {Alignment::TopRight, "Top r&ight"},
    {Alignment::BottomLeft, "Bottom le&ft"}, {Alignment::BottomRight, "Bottom rig&ht"},
};

} // namespace

// The paper's size.

CFinalSizePage::CFinalSizePage(Image& copy, const PaperSizes& papers, bool sameSize,
                               std::function<bool(Image&)> open)
    : DrawingPage("Paper Size", copy),
      papers_(papers),
      open_(std::move(open)),
      remembered_{copy.PaperWidth, copy.PaperHeight}
{
    const auto setSide = [this](int Image::*side) {
        return [this, side](int dots) {
            copy_.*side = dots;
            SelectPaper(true);
        };
    };
    AddDots(
        "paperWidth", "&Width:", [this] { return copy_.PaperWidth; }, setSide(&Image::PaperWidth),
        [this] { return copy_.PaperHorzDPI; }, LeastInches, MostInches);
    AddDots(
        "paperHeight", "&Length:", [this] { return copy_.PaperHeight; },
        setSide(&Image::PaperHeight), [this] { return copy_.PaperVertDPI; }, LeastInches,
        MostInches);
    ui::Choices choices = {{msg::RememberedPaperSize}};
    for (const std::string& name : papers.Labels())
        choices.emplace_back(name);
    papersList_ = AddChoice("paperSize", "&Paper:", Unbound(-1), choices);
    sameSize_ = AddCheck("sameSize", "&Same size as the drawing", Unbound(sameSize));
    sameSize_->setChecked(sameSize);

    connect(papersList_, &QComboBox::activated, this, &CFinalSizePage::ChoosePaper);
    connect(sameSize_, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            SizeFromDrawing();
    });
    Refresh();
}

bool CFinalSizePage::SameSizeAsDrawing() const
{
    return sameSize_->isChecked();
}

void CFinalSizePage::SizeFromDrawing()
{
    if (open_ && !open_(copy_))
        return;
    if (copy_.HorzDPI <= 0 || copy_.VertDPI <= 0 || copy_.Width <= 0 || copy_.Height <= 0)
        return;
    const int across = DpiOr400(copy_.PaperHorzDPI);
    const int along = DpiOr400(copy_.PaperVertDPI);
    copy_.PaperWidth = Rescaled(copy_.Width, copy_.HorzDPI, across);
    copy_.PaperHeight = Rescaled(copy_.Height, copy_.VertDPI, along);
    Edited();
    Refresh();
}

void CFinalSizePage::ChoosePaper(int entry)
{
    if (entry < 1) {
        copy_.PaperWidth = remembered_.Width;
        copy_.PaperHeight = remembered_.Height;
    } else {
        const DeviceSize size = jobs::LaidLike(copy_, papers_.GetPaperSize(entry - 1));
        copy_.PaperWidth = Rescaled(size.Width, records::BaseDpi, DpiOr400(copy_.PaperHorzDPI));
        copy_.PaperHeight = Rescaled(size.Height, records::BaseDpi, DpiOr400(copy_.PaperVertDPI));
    }
    Edited();
    Refresh();
}

void CFinalSizePage::SelectPaper(bool remember)
{
    const auto found = papers_.FindPaperSize(jobs::InPaperDots(
        copy_.PaperWidth, copy_.PaperHeight, copy_.PaperHorzDPI, copy_.PaperVertDPI));
    if (!found && remember)
        remembered_ = {copy_.PaperWidth, copy_.PaperHeight};
    const QSignalBlocker quiet(papersList_);
    papersList_->setCurrentIndex(found ? *found + 1 : 0);
}

void CFinalSizePage::ShowCopy()
{
    SelectPaper(false);
    // Only a drawing whose size is known can give the paper its size.
    sameSize_->setEnabled(copy_.Prepared);
}

// The position on the paper.

CCenterPage::CCenterPage(Image& copy) : DrawingPage("Position", copy)
{
    ui::Choices choices;
    for (const auto& [code, label] : Placements)
        choices.emplace_back(label, static_cast<int>(code));
    alignment_ = AddRadios("alignment", "Place:", Unbound(0), choices);
    const auto setOffset = [this](int Image::*offset) {
        return [this, offset](int dots) {
            copy_.*offset = dots;
            copy_.Alignment = Alignment::None;
            ChooseRadio(*alignment_, -1);
        };
    };
    AddDots(
        "xOffset", "&Across:", [this] { return copy_.XOffset; }, setOffset(&Image::XOffset),
        [this] { return copy_.HorzDPI; }, -MostInches, MostInches, false);
    AddDots(
        "yOffset", "&Down:", [this] { return copy_.YOffset; }, setOffset(&Image::YOffset),
        [this] { return copy_.VertDPI; }, -MostInches, MostInches, false);
    placing_ = AddNote("placing", {});
    connect(alignment_, &QButtonGroup::idClicked, this, [this](int code) {
        copy_.Alignment = static_cast<Alignment>(code);
        Edited();
    });
    Refresh();
}

void CCenterPage::ShowCopy()
{
    ChooseRadio(*alignment_, static_cast<int>(copy_.Alignment));
    placing_->setText(
        ui::ToQt(copy_.Rasterise ? msg::PlacedAfterRasterising().text : msg::PlacedAsDrawn().text));
}

// The border.

CBorderPage::CBorderPage(Image& copy) : DrawingPage("Border", copy)
{
    removal_ = AddRadios("borderRemoval", "Border:", Unbound(0),
                         {{"&Keep the border", 0}, {"&Remove the border", 1}});
    size_ = AddDots(
        "borderSize", "&Width:", [this] { return copy_.BorderSize; },
        [this](int dots) { SetSize(dots); }, [this] { return copy_.HorzDPI; }, 0, MostInches,
        false);
    dots_ = AddNumber("borderDots", "D&ots:", Unbound(0), 0, MostDots);
    AddUnits("units", {{"&Inches", static_cast<int>(Units::Inches)},
                       {"&Millimetres", static_cast<int>(Units::Millimetres)},
                       {"&Centimetres", static_cast<int>(Units::Centimetres)},
                       {"Dot&s", static_cast<int>(Units::Dots)}});

    connect(size_, &QDoubleSpinBox::editingFinished, this, [this] { Refresh(); });
    connect(dots_, &QSpinBox::valueChanged, this, [this](int dots) {
        if (refreshing_)
            return;
        SetSize(dots);
        Refresh();
    });
    connect(removal_, &QButtonGroup::idClicked, this, [this](int on) {
        if (on == 0 && (copy_.BorderRemoval || copy_.BorderSize != 0)) {
            copy_.BorderRemoval = false;
            copy_.BorderSize = 0;
        } else if (on == 1 && (!copy_.BorderRemoval || copy_.BorderSize == 0)) {
            // A border that is switched on without a width gets a tenth of an inch.
            copy_.BorderRemoval = true;
            copy_.BorderSize = 40;
        }
        Edited();
        Refresh();
    });
    setFocusProxy(size_);
    Refresh();
}

void CBorderPage::SetSize(int dots)
{
    copy_.BorderSize = std::max(dots, 0);
    copy_.BorderRemoval = copy_.BorderSize != 0;
    Edited();
}

void CBorderPage::ShowCopy()
{
    dots_->setValue(copy_.BorderSize);
    ChooseRadio(*removal_, copy_.BorderRemoval ? 1 : 0);
    SetRowVisible(size_, copy_.Units != Units::Dots);
}

// The scale.

CScalePage::CScalePage(Image& copy) : DrawingPage("Scale", copy)
{
    kind_ = AddRadios("scaleKind", "Scale:", Unbound(0), {{"&Actual size", 0}, {"Scale&d", 1}});
    auto* percent = new PercentEdit;
    percent->setObjectName("percent");
    percent->setDecimals(2);
    percent->setRange(0, 9999);
    percent->setSuffix("%");
    percent->setAlignment(Qt::AlignRight);
    AddRow("percent", "&Factor:", percent);
    percent_ = percent;
    const auto setSide = [this](int Image::*side) {
        return [this, side](int dots) {
            copy_.*side = dots;
            Fit(false);
        };
    };
    AddDots(
        "scaledWidth", "Box &width:", [this] { return copy_.ScaledWidth; },
        setSide(&Image::ScaledWidth), [this] { return copy_.HorzDPI; }, LeastInches, MostInches);
    AddDots(
        "scaledHeight", "Box &length:", [this] { return copy_.ScaledHeight; },
        setSide(&Image::ScaledHeight), [this] { return copy_.VertDPI; }, LeastInches, MostInches);
    AddButton("fit", "&Fit to the Paper", [this] { Fit(true); });

    percent->stepped = [this](double position) {
        if (refreshing_ || position < 1)
            return;
        SetScale(position * 0.01);
        copy_.ScaledWidth = static_cast<int>(position * copy_.Width * 0.01);
        copy_.ScaledHeight = static_cast<int>(position * copy_.Height * 0.01);
        Refresh();
    };
    connect(percent, &QDoubleSpinBox::valueChanged, this, [this, percent](double value) {
        if (refreshing_ || percent->Stepping() || value == 0)
            return;
        SetScale(value * 0.01);
        ChooseRadio(*kind_, 1);
    });
    connect(percent, &QDoubleSpinBox::editingFinished, this, [this] { Refresh(); });
    connect(kind_, &QButtonGroup::idClicked, this, [this](int kind) {
        if (kind != 0)
            return;
        SetScale(1.0);
        copy_.ScaledWidth = copy_.Width;
        copy_.ScaledHeight = copy_.Height;
        Refresh();
    });
    Open();
}

void CScalePage::Open()
{
    copy_.ScaledWidth = copy_.Width;
    copy_.ScaledHeight = copy_.Height;
    Refresh();
    ChooseRadio(*kind_, copy_.Scale != 1.0 ? 1 : 0);
}

void CScalePage::Fit(bool toPaper)
{
    const Image& drawing = copy_;
    if (drawing.HorzDPI <= 0 || drawing.VertDPI <= 0 || drawing.Width <= 0 || drawing.Height <= 0)
        return;
    double boxWide = 0;
    double boxTall = 0;
    if (toPaper) {
        if (drawing.PaperHorzDPI <= 0 || drawing.PaperVertDPI <= 0)
            return;
        boxWide = static_cast<double>(drawing.PaperWidth) / drawing.PaperHorzDPI;
        boxTall = static_cast<double>(drawing.PaperHeight) / drawing.PaperVertDPI;
    } else {
        boxWide = static_cast<double>(drawing.ScaledWidth) / drawing.HorzDPI;
        boxTall = static_cast<double>(drawing.ScaledHeight) / drawing.VertDPI;
    }
    if (boxWide <= 0 || boxTall <= 0)
        return;
    double wide = static_cast<double>(drawing.Width) / drawing.HorzDPI;
    double tall = static_cast<double>(drawing.Height) / drawing.VertDPI;
    // The drawing may be turned to fit, unless its orientation is to be kept.
    if (drawing.AutoRotate != records::Orientation::Fixed) {
        if (wide < tall)
            std::swap(wide, tall);
        if (boxWide < boxTall)
            std::swap(boxWide, boxTall);
    }
    SetScale(std::min(boxWide / wide, boxTall / tall));
    if (toPaper) {
        copy_.ScaledWidth = Rescaled(copy_.PaperWidth, copy_.PaperHorzDPI, copy_.HorzDPI);
        copy_.ScaledHeight = Rescaled(copy_.PaperHeight, copy_.PaperVertDPI, copy_.VertDPI);
    }
    ChooseRadio(*kind_, 1);
    Refresh();
}

void CScalePage::SetScale(double scale)
{
    copy_.Scale = scale;
    copy_.PaperFollowsScale = false;
    Edited();
}

void CScalePage::ShowCopy()
{
    const QSignalBlocker quiet(percent_);
    percent_->setValue(copy_.Scale * 100);
}

} // namespace shopfloor::output
