// The sheet on which the operator sees and changes how the drawings of a job are processed. It
// shows the general page and the pages of the drawing's format, and steps from drawing to drawing;
// the drawing being left keeps what was edited for it.
#pragma once

#include "platform/ui/form_dialog.h"
#include "records/image.h"
#include "records/tarnix_plot_settings.h"
#include "shopfloor/input/ui/cad_pages.h"
#include "shopfloor/input/ui/processing_pages.h"
#include "shopfloor/settings/configuration.h"

#include <functional>
#include <vector>

class QScrollBar;

namespace shopfloor {

class InputProcessor;

/// The drawings that the sheet steps through, in the order of the job's drawing tree, and what
/// follows a step. Each function may be empty.
struct SheetDrawings {
    std::vector<records::Image*> drawings;
    /// The job's window shows this drawing as the selected one.
    std::function<void(records::Image&)> select;
    /// Gives the drawing's scale to every other drawing of the job, or to those after it only.
    std::function<void(records::Image&, bool followingOnly)> copyScale;
};

enum SheetEnd : int { SheetAccepted = 1, SheetCancelled = 2, SheetSkipped = 5 };

class CTarnixPropertySheet final : public platform::ui::Sheet {
    Q_OBJECT
public:
    /// `settings` is the CAD record that the CAD pages start from and, after OK, give back.
    CTarnixPropertySheet(Configuration& configuration, InputProcessor& input,
                         records::Image& drawing, records::TarnixPlotSettings& settings,
                         SheetDrawings drawings, QWidget* owner = nullptr);
    ~CTarnixPropertySheet() override;

    /// Shows the sheet, and gives its end code.
    int RunModal();
    /// The same, and copies the drawing's own processing choices into `processing` whatever the
    /// end.
    static int RunForImage(Configuration& configuration, InputProcessor& input,
                           records::Image& drawing, records::TarnixPlotSettings& settings,
                           records::ProcessingSettings& processing, QWidget* owner = nullptr);

    [[nodiscard]] records::Image& Current() const { return *current_; }
    /// Commits the drawing that is shown, and shows the one `steps` further on or back.
    void GoNext(int steps = 1);
    void GoPrevious(int steps = 1);

private:
    [[nodiscard]] static int SheetCode(const records::Image& drawing);
    [[nodiscard]] CTarnixScalePage& CadPage();
    [[nodiscard]] bool BatchPlot() const;

    void SetImageType(int code);
    void LoadPagesFromImage();
    void ShowFacts();
    void LoadDocument();
    /// Writes the format page into the drawing; `packText` also packs the text page's values.
    void CommitFormatPage(bool packText);
    void Walk(int steps);
    void SelectImage(records::Image& drawing);
    void CopyScale(bool followingOnly);
    void SaveCadDefaults();
    void Scrolled(int action);

    Configuration& configuration_;
    InputProcessor& input_;
    records::TarnixPlotSettings& settings_;
    SheetDrawings drawings_;
    records::Image* current_;
    std::size_t position_ = 0;
    int code_ = -1;
    int shownCode_ = -1;

    OrigGeneral general_;
    CTarnixPage2 cadInfo_;
    CTarnixPage3 cadFolders_;
    CTarnixPage1 cadPage_;
    CTarnixPage1r batchPage_;
    CHpglPage hpgl_;
    CCalcompPage calcomp_;
    CCgmPage cgm_;
    CRasterInfoPage raster_;
    OrigUnknown other_;
    CAsciiPage text_;
    CArchivePage document_;

    std::vector<QWidget*> cadButtons_;
    QScrollBar* scroll_ = nullptr;
};

} // namespace shopfloor
