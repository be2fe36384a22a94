#include "shopfloor/output/ui/banner_page.h"

#include "shopfloor/labels/ui/label_dialog.h"
#include "shopfloor/output/banner.h"
#include "shopfloor/shell/station.h"
#include "uistrings/print_run.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace shopfloor::output {
namespace {

namespace ui = platform::ui;
using records::BannerSettings;
using records::BaseDpi;
using records::Destination;

constexpr int LongestPath = 259;
/// In either unit. The arrows step further, up to `HighestEdgeStep`, but no more counts.
constexpr double LongestEdge = 999.9;
constexpr double HighestEdgeStep = 32'000;

} // namespace

CBannerConfig::CBannerConfig(BannerSettings& banner, shell::Station& station,
                             std::function<Destination()> destination)
    : Form("Banner"), destination_(std::move(destination))
{
    const bool metric = station.Values().IsMetric();
    enabled_ = AddCheck("bannerEnabled", "Print a &banner sheet", banner.Enabled);
    QLineEdit* file = AddText("bannerFile", "&Label:", banner.BannerFile, LongestPath);
    EnableWhen(file, enabled_);
    const auto chooseLabel = [=, this, &station] {
        const auto saved = labels::EditLabel(this, station, ui::FromQt(file->text()));
        if (saved && !saved->empty())
            file->setText(ui::ToQt(*saved));
    };
    QPushButton* choose = AddButton("bannerLabel", "&Choose or Edit the Label...", chooseLabel);
    EnableWhen(choose, enabled_);
    EnableWhen(AddSize(banner, station.Config().Papers, metric), enabled_);
    EnableWhen(AddTrailingEdge(banner, metric), enabled_);

    EnableWhen(BeginGroup("When"), enabled_);
    using enum BannerMode;
    const auto validMode = [&banner] {
        const int mode = banner.PrintMode;
        return mode < static_cast<int>(BeforeFirstSet) || mode > static_cast<int>(AfterEverySet)
                   ? static_cast<int>(BeforeFirstSet)
                   : mode;
    };
    mode_ =
        AddRadios("bannerMode", {}, {validMode, [&banner](int mode) { banner.PrintMode = mode; }},
                  {{"Before the &first set", BeforeFirstSet},
                   {"After the l&ast set", AfterLastSet},
                   {"Before &every set", BeforeEverySet},
                   {"After e&very set", AfterEverySet}});
    connect(enabled_, &QCheckBox::toggled, this, &CBannerConfig::ApplyModeRule);
}

void CBannerConfig::showEvent(QShowEvent* event)
{
    Form::showEvent(event);
    ApplyModeRule();
}

/// The papers, the default size, and behind them a stored size that is no paper's.
QWidget* CBannerConfig::AddSize(BannerSettings& banner, const PaperSizes& papers, bool metric)
{
    auto* list = new QComboBox;
    AddRow("bannerSize", "Si&ze:", list);
    const int standard = static_cast<int>(papers.PaperSizeList().size());
    const auto load = [=, &banner, &papers] {
        list->clear();
        for (const std::string& name : papers.Labels())
            list->addItem(ui::ToQt(name));
        list->addItem(ui::Label(msg::DefaultBannerSize));
        const DeviceSize size{banner.Width, banner.Height};
        const auto index = banner.SizeMode == 1 ? papers.FindPaperSize(size) : standard;
        if (!index) {
            list->addItem(ui::ToQt(FormatPaperSizeLabel(size, metric ? records::Units::Millimetres
                                                                     : records::Units::Inches)));
        }
        list->setCurrentIndex(index.value_or(standard + 1));
    };
    Bind(load, [=, &banner, &papers] {
        banner.SizeMode = list->currentIndex() == standard ? 0 : 1;
        if (list->currentIndex() < standard) {
            const DeviceSize size = papers.GetPaperSize(list->currentIndex());
            banner.Width = size.Width;
            banner.Height = size.Height;
        }
    });
    connect(list, &QComboBox::activated, this, [=, this](int index) {
        if (index <= standard)
            list->removeItem(standard + 1);
        NoteChange();
    });
    return list;
}

QWidget* CBannerConfig::AddTrailingEdge(BannerSettings& banner, bool metric)
{
    auto* edit = new ui::LengthEdit(metric ? ui::LengthUnit::Millimetres : ui::LengthUnit::Inches);
    edit->setRange(0, HighestEdgeStep);
    edit->setSingleStep(1);
    AddRow("bannerEdge", "&Trailing edge:", edit);
    Bind([=, &banner] { edit->SetInches(static_cast<double>(banner.TrailingEdge) / BaseDpi); },
         [=, &banner] {
             if (edit->value() > LongestEdge)
                 edit->setValue(LongestEdge);
             banner.TrailingEdge = edit->Dots(BaseDpi);
         });
    connect(edit, &ui::LengthEdit::valueChanged, this, &Form::NoteChange);
    return edit;
}

/// These two outputs are sent one set, and multiply all that is in it.
void CBannerConfig::ApplyModeRule()
{
    const bool onceAllowed =
        !HasAny(destination_(), Destination::PostScript | Destination::Controller);
    for (const BannerMode once : {BannerMode::BeforeFirstSet, BannerMode::AfterLastSet}) {
        QAbstractButton* button = mode_->button(static_cast<int>(once));
        button->setEnabled(onceAllowed);
        if (!onceAllowed && enabled_->isChecked() && button->isChecked())
            mode_->button(static_cast<int>(BannerMode::BeforeEverySet))->setChecked(true);
    }
}

} // namespace shopfloor::output
