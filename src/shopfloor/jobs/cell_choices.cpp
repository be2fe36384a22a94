#include "platform/paths.h"
#include "shopfloor/jobs/cell_names.h"
#include "shopfloor/jobs/cells.h"
#include "shopfloor/jobs/edits.h"
#include "shopfloor/settings/configuration.h"
#include "shopfloor/settings/fold_presets.h"
#include "uistrings/common.h"
#include "uistrings/jobs.h"
#include "uistrings/shopfloor_settings.h"

#include <algorithm>
#include <cmath>

namespace shopfloor::jobs {
namespace {

using records::Image;
using Action = CellChoice::Action;

class ChoiceList {
public:
    ChoiceList(const Image& drawing, const Configuration& configuration)
        : drawing_(drawing), configuration_(configuration)
    {}

    std::vector<CellChoice> Release() { return std::move(choices_); }

    template <class SetSize>
    void AddSizes(DeviceSize present)
    {
        const PaperSizes& papers = configuration_.Papers;
        const auto current = papers.FindPaperSize(present);
        for (int index = 0; const PaperSizeEntry& entry : papers.PaperSizeList())
            Add(entry.Label(), SetSize(entry.Device()), current == index++);
    }

    void AddPapers()
    {
        const DeviceSize paper = PaperSizeOf(drawing_);
        Offer(msg::CustomPaperSize, Action::OpenProperties,
              !configuration_.Papers.FindPaperSize(paper));
        AddSizes<SetPaper>(paper);
    }

    void AddScales()
    {
        // The odd ones are the steps between the ISO sizes.
        constexpr double Scales[] = {0.25,  1.0 / 3, 0.5 / 1.414, 0.5, 1 / 1.414, 1.0,
                                     1.414, 2.0,     2.828,       3.0, 4.0};
        const auto isScale = [this](double scale) {
            return std::abs(drawing_.Scale - scale) < 1e-4;
        };

        Offer("Other scale...", Action::OpenProperties);
        Add("Fit to paper", SetScale(0), isScale(0));
        for (const NamedScale& named : ScalesWithPaper())
            Add(named.name + ", with the paper", ScaleWithPaper(named.scale), false);
        for (const double scale : Scales)
            Add(fmt::format("{:.4g}%", scale * 100), SetScale(scale), isScale(scale));
    }

    void AddMedia(bool hasController)
    {
        using records::Media;
        for (int code = 1; code <= records::MediaCount; ++code) {
            const auto media = static_cast<Media>(code);
            if (!hasController || media <= Media::Film || media == Media::BondHeavy)
                Add(LoadMediaTypeName(media), SetMedia(media), drawing_.Media == media);
        }
    }

    void AddFolds()
    {
        Offer("Other fold...", Action::OpenProperties);
        Folding unfolded{0, drawing_.Fold};
        unfolded.settings.FolderOptions = 0;
        Add("Not folded", SetFold(unfolded), drawing_.FoldPreset == 0);
        for (int preset = 1; preset <= FoldPresetCount; ++preset) {
            Add(msg::FoldPresetName(preset), SetFold({preset, LoadFolderPreset(preset)}),
                drawing_.FoldPreset == preset);
        }
    }

    void AddPenSets()
    {
        const std::string& usual = configuration_.Values.Drawing.PenSet;
        Offer(msg::ChoosePenSetChoice, Action::ChoosePenSet);
        Offer(msg::EditPenSetChoice, Action::OpenPenSet);
        Add(msg::DefaultPenSetChoice(platform::FileNameOf(usual)), SetPenSet(usual),
            drawing_.PenSetFileName == usual);
        Add(msg::BuiltInPens, SetPenSet(""), drawing_.PenSetFileName.empty());
    }

    void AddAlignments()
    {
        Offer("Offsets...", Action::OpenProperties, drawing_.Alignment == records::Alignment::None);
        for (const auto& [alignment, name] : Alignments())
            Add(name, SetAlignment(alignment), drawing_.Alignment == alignment);
    }

    void AddTurns()
    {
        for (const int mirror : {0, 1}) {
            for (const int degrees : {0, 90, 180, 270}) {
                std::string name = RotationName(degrees);
                if (mirror != 0)
                    name = msg::Mirrored().text + (degrees != 0 ? ", " + name : "");
                Add(name, SetTurn({degrees, mirror}),
                    drawing_.Rotation() == degrees && drawing_.Mirror == mirror);
            }
        }
    }

    void AddBorders()
    {
        constexpr int Widths[] = {20, 40, 100, 200};
        Offer("Other width...", Action::OpenProperties,
              drawing_.BorderRemoval &&
                  std::ranges::find(Widths, drawing_.BorderSize) == std::end(Widths));
        Add(msg::No, SetBorderRemoval(0), !drawing_.BorderRemoval);
        for (const int width : Widths) {
            Add(BorderName(width, configuration_.Values.IsMetric()), SetBorderRemoval(width),
                drawing_.BorderRemoval && drawing_.BorderSize == width);
        }
    }

    void AddPassThrough()
    {
        Add(msg::No, SetPassThrough(0), drawing_.PassThrough == 0);
        Add(msg::Yes, SetPassThrough(1), drawing_.PassThrough != 0);
    }

private:
    template <class Edit>
    void Add(const platform::Message& text, Edit edit, bool isCurrent)
    {
        choices_.push_back(
            {text.text, Action::Edit, std::make_shared<Edit>(std::move(edit)), isCurrent});
    }

    /// A choice that needs a window; it is the current one where none of the values listed is.
    void Offer(const platform::Message& text, Action action, bool isCurrent = false)
    {
        choices_.push_back({text.text, action, nullptr, isCurrent});
    }

    const Image& drawing_;
    const Configuration& configuration_;
    std::vector<CellChoice> choices_;
};

} // namespace

std::vector<CellChoice> ChoicesOf(const Image& drawing, Column column,
                                  const Configuration& configuration, bool hasController)
{
    ChoiceList list(drawing, configuration);
    switch (column) {
    case Column::DrawingSize: list.AddSizes<SetDrawingSize>(DrawingSizeOf(drawing)); break;
    case Column::Scale: list.AddScales(); break;
    case Column::Paper: list.AddPapers(); break;
    case Column::Media: list.AddMedia(hasController); break;
    case Column::Fold: list.AddFolds(); break;
    case Column::PenSet: list.AddPenSets(); break;
    case Column::Alignment: list.AddAlignments(); break;
    case Column::Rotation: list.AddTurns(); break;
    case Column::Border: list.AddBorders(); break;
    case Column::PassThrough: list.AddPassThrough(); break;
    case Column::Name:
    case Column::Copies:
    case Column::Mark: break;
    }
    return list.Release();
}

} // namespace shopfloor::jobs
