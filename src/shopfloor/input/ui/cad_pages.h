// The pages on which the operator chooses how a CAD drawing is plotted: what part of it, at which
// scale, in which units, with which fonts and reference folders.
#pragma once

#include "platform/ui/form.h"
#include "platform/ui/number_edit.h"
#include "records/image.h"
#include "records/tarnix_plot_settings.h"
#include "shopfloor/input/cad/dwg_entry_points.h"
#include "shopfloor/settings/working_values.h"

#include <array>

class QButtonGroup;
class QComboBox;
class QLabel;
class QListWidget;
class QRadioButton;

namespace shopfloor {

class DwgLibraries;

/// One of the twenty-one scale buttons.
struct ScaleButton {
    int id;    ///< The control's number.
    int scale; ///< Drawing units per plotted unit, to 1; 0 fits the paper.
    const char* label;
    const char* ratio;
};
extern const std::array<ScaleButton, 21> ScaleButtons;

/// The place of `scale` among the buttons, or -1.
[[nodiscard]] int ScaleIndexOf(int scale);

class CTarnixPage2;
class CTarnixPage3;

/// What the first page writes into besides the drawing, and the pages that it fills.
struct CadPageLinks {
    CTarnixPage2* info = nullptr;
    CTarnixPage3* folders = nullptr;
    records::TarnixPlotSettings* callerRecord = nullptr;
    /// The program's current font and folders, which the library is given.
    records::TarnixPlotSettings* programFolders = nullptr;
};

/// What all first CAD pages have: the part to plot, the scale and the units. The pages that derive
/// from it say how a drawing is loaded, committed and read.
class CTarnixScalePage : public platform::ui::Form {
    Q_OBJECT
public:
    CTarnixScalePage(const platform::ui::Label& title, const CadPageLinks& links);

    virtual void LoadFromImage(records::Image& drawing) = 0;
    virtual void Commit(records::Image& drawing) = 0;
    virtual void ReadDrawingInfo() = 0;
    /// Shows the scale, which the drawing, unless frozen, then takes.
    void UpdateScale();

    /// While set, the controls write nothing into the drawing.
    void SetFrozen(bool frozen) { frozen_ = frozen; }
    [[nodiscard]] const records::TarnixPlotSettings& Record() const { return record_; }
    void SetRecord(const records::TarnixPlotSettings& record) { record_ = record; }
    /// 0 descriptive labels, 1 ratios.
    void ShowLabels(int mode);

protected:
    void AddPlotArea();
    void AddScaleChoice();
    void AddUnits();
    /// Shows the scale and numerator, and selects their button.
    void ShowScale();
    /// Takes the drawing's choices into the record and the controls, and gives them.
    records::CadProcessing LoadChoices(records::Image& drawing);
    /// Reads the controls into the record and the linked records, and gives the drawing's
    /// choices with the page's; the caller completes and stores them.
    records::CadProcessing CommitChoices(records::Image& drawing);
    /// Unless frozen, the page's drawing takes its scale and numerator.
    void WriteScale() const;
    /// Reads what is typed as the scale and numerator, decimals included.
    void ReadTypedScale();

    CadPageLinks links_;
    records::Image* drawing_ = nullptr;
    records::TarnixPlotSettings record_;
    int scale_ = 0;
    int numerator_ = 1;
    int plotArea_ = 0;
    int labelMode_ = 0;
    bool frozen_ = false;

    QButtonGroup* plotAreas_ = nullptr;
    QComboBox* views_ = nullptr;
    QButtonGroup* scales_ = nullptr;
    platform::ui::NumberEdit* scaleEdit_ = nullptr;
    platform::ui::NumberEdit* numeratorEdit_ = nullptr;
    QButtonGroup* labelModes_ = nullptr;
};

/// The first CAD page when the DWG library converts: with the layouts and the saved extents, and
/// what the library reads of the drawing.
class CTarnixPage1 final : public CTarnixScalePage, public dwg::InfoPage {
    Q_OBJECT
public:
    CTarnixPage1(DwgLibraries& dwg, const CadPageLinks& links);

    void LoadFromImage(records::Image& drawing) override;
    void Commit(records::Image& drawing) override;
    void ReadDrawingInfo() override;
    /// What the library reports while it reads the drawing.
    void Fill(int code, const char* text) override;

private:
    DwgLibraries& dwg_;
    bool infoRead_ = false;
    bool readWithLists_ = false;
    bool savedExtents_ = true;
    QComboBox* layouts_ = nullptr;
};

/// The first CAD page when the CAD program's own batch plot is used: three plot options instead
/// of the layouts, and nothing read from the drawing.
class CTarnixPage1r final : public CTarnixScalePage {
    Q_OBJECT
public:
    explicit CTarnixPage1r(const CadPageLinks& links);

    void LoadFromImage(records::Image& drawing) override;
    void Commit(records::Image& drawing) override;
    void ReadDrawingInfo() override {}

private:
    records::BatchPlotOptions options_;
};

/// What the library found in the drawing.
class CTarnixPage2 final : public platform::ui::Form {
    Q_OBJECT
public:
    CTarnixPage2();

    void Clear();
    void SetFact(int index, const std::string& text);
    /// Adds `text` to list 0 or 1 unless it is there.
    void AddToList(int list, const std::string& text);
    void AddPlotterChoice(const std::string& text);
    void SelectFirstChoice();

private:
    std::array<QLabel*, 4> facts_{};
    std::array<QListWidget*, 2> lists_{};
    QComboBox* choices_ = nullptr;
};

/// The default font and the folders of fonts and references.
class CTarnixPage3 final : public platform::ui::Form {
    Q_OBJECT
public:
    CTarnixPage3();

    void Show(const records::TarnixPlotSettings& record);
    /// Puts the page's texts into `record`.
    void CopyTo(records::TarnixPlotSettings& record);

private:
    void AppendFolder(std::string& list);

    std::string fontName_;
    std::string shxPath_;
    std::string xrefPath_;
};

} // namespace shopfloor
