#include "plugins/sheets/fold_page.h"

#include "platform/ui/boxes.h"
#include "records/units.h"
#include "uistrings/output_sheets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

namespace plugins {
namespace {

namespace ui = platform::ui;
using records::BaseDpi;
using records::FoldSettings;
using ui::Unbound;

/// In dots: what the folders take, measured in their own units.
struct Limits {
    int leastWidth, mostWidth, leastHeight, mostHeight;
    int leastPunchedMargin, leastMargin, mostMargin;
};
constexpr Limits MetricLimits{2929, 3622, 4346, 4881, 314, 236, 472};
constexpr Limits InchLimits{2920, 3600, 4400, 4880, 320, 240, 480};

double InchesOf(int dots)
{
    return static_cast<double>(dots) / BaseDpi;
}

void Choose(QButtonGroup& group, int id)
{
    if (QAbstractButton* button = group.button(id))
        button->setChecked(true);
}

int Chosen(const QButtonGroup& group, int otherwise)
{
    return group.checkedButton() != nullptr ? group.checkedId() : otherwise;
}

} // namespace

FoldPage::FoldPage(std::string presetFile) : Form("Folder"), presets_(std::move(presetFile)) {}

int FoldPage::SelectedPreset() const
{
    return preset_->currentIndex();
}

void FoldPage::AddFoldChoices()
{
    groups_.push_back(BeginGroup("Folding"));
    option_ = AddRadios(
        "foldOption", {}, Unbound(fold_.FolderOptions),
        {{"&None"}, {"&Fold"}, {"Fold and &punch"}, {"Fold and &reinforce"}, {"First fold &only"}});
    groups_.push_back(BeginGroup("Method"));
    method_ = AddRadios("foldMethod", {}, Unbound(fold_.FoldMethod),
                        {{"&DIN"}, {"&Kjelmar"}, {"&AFNOR"}});
    groups_.push_back(BeginGroup("Orientation"));
    orientation_ = AddRadios("foldOrientation", {}, Unbound(fold_.FoldOrientation),
                             {{"A&utomatic"}, {"Por&trait"}});
}

void FoldPage::AddPacketSize(bool metric)
{
    groups_.push_back(BeginGroup("Packet"));
    const auto addLength = [&](const char* name, const char* label) {
        return AddLength(name, label, Unbound<double>(), {});
    };
    width_ = addLength("foldWidth", "&Width:");
    height_ = addLength("foldHeight", "&Length:");
    binding_ = AddCheck("binding", "&Binding edge", Unbound<bool>());
    margin_ = addLength("foldMargin", "&Edge:");
    units_ = AddRadios("foldUnits", "Show in:", Unbound<int>(metric ? Millimetres : Inches),
                       {{"&Millimetres", Millimetres}, {"&Inches", Inches}});

    connect(units_, &QButtonGroup::idClicked, this, &FoldPage::ApplyLimits);
    // The holes are punched into the binding edge.
    connect(option_, &QButtonGroup::idClicked, this, [this](int option) {
        if (option == Punched)
            binding_->setChecked(true);
        ApplyLimits();
    });
    connect(binding_, &QCheckBox::clicked, this, [this](bool on) {
        if (!on && option_->checkedId() == Punched)
            Choose(*option_, Folded);
        ApplyLimits();
    });
}

void FoldPage::AddPresets()
{
    groups_.push_back(BeginGroup("Presets"));
    preset_ = AddChoice("preset", "Pre&set:", Unbound(-1),
                        {{msg::FoldPreset1},
                         {msg::FoldPreset2},
                         {msg::FoldPreset3},
                         {msg::FoldPreset4},
                         {msg::FoldPreset5},
                         {msg::FoldPreset6},
                         {msg::FoldPreset7},
                         {msg::FoldPreset8},
                         {msg::FoldPreset9}});
    connect(preset_, &QComboBox::activated, this, [this](int preset) {
        ui::ReportingFailure([&] {
            FoldSettings fold = presets_.Load(preset);
            fold.FoldUnits = UnitsOfChosenPreset();
            ShowFold(fold);
            NoteChange();
        });
    });
    QPushButton* save = AddButton("savePreset", "Sa&ve as This Preset", [this] {
        if (SelectedPreset() >= 0)
            presets_.Store(SelectedPreset(), ShownFold());
    });
    EnableWhen(save, [this] { return SelectedPreset() >= 0; });
}

int FoldPage::UnitsOfChosenPreset() const
{
    return units_->checkedId();
}

void FoldPage::ApplyLimits()
{
    const Limits& limits = ShowsMillimetres() ? MetricLimits : InchLimits;
    const auto apply = [this](ui::LengthEdit* edit, int least, int most) {
        edit->SetUnit(ShowsMillimetres() ? ui::LengthUnit::Millimetres : ui::LengthUnit::Inches);
        edit->SetRangeInches(InchesOf(least), InchesOf(most));
    };
    apply(width_, limits.leastWidth, limits.mostWidth);
    apply(height_, limits.leastHeight, limits.mostHeight);
    apply(margin_, option_->checkedId() == Punched ? limits.leastPunchedMargin : limits.leastMargin,
          limits.mostMargin);
}

void FoldPage::ShowFold(const FoldSettings& fold)
{
    fold_ = fold;
    Choose(*option_, fold.FolderOptions);
    Choose(*method_, fold.FoldMethod);
    Choose(*orientation_, fold.FoldOrientation);
    binding_->setChecked(fold.FoldBinding > 0 || fold.FolderOptions == Punched);
    ApplyLimits();
    width_->SetInches(InchesOf(fold.FoldWidth));
    height_->SetInches(InchesOf(fold.FoldHeight));
    margin_->SetInches(InchesOf(fold.FoldBinding));
}

FoldSettings FoldPage::ShownFold() const
{
    return {.FolderOptions = Chosen(*option_, fold_.FolderOptions),
            .FoldMethod = Chosen(*method_, fold_.FoldMethod),
            .FoldOrientation = Chosen(*orientation_, fold_.FoldOrientation),
            .FoldBinding = binding_->isChecked() ? margin_->Dots(BaseDpi) : 0,
            .FoldWidth = width_->Dots(BaseDpi),
            .FoldHeight = height_->Dots(BaseDpi),
            .FoldUnits = fold_.FoldUnits};
}

bool FoldPage::ShowsMillimetres() const
{
    return units_->checkedId() == Millimetres;
}

} // namespace plugins
