// The pages of the output layout sheet that place a drawing on its paper: the paper's size, the
// drawing's position, the border to remove and the scale.
#pragma once

#include "shopfloor/jobs/ui/drawing_pages.h"
#include "shopfloor/settings/paper_sizes.h"

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QSpinBox;

namespace shopfloor::output {

/// The size of the paper.
class CFinalSizePage final : public jobs::DrawingPage {
    Q_OBJECT
public:
    /// `open` opens the drawing's file, and says whether it could. The same-size box starts as
    /// `sameSize`.
    CFinalSizePage(records::Image& copy, const PaperSizes& papers, bool sameSize,
                   std::function<bool(records::Image&)> open);

    /// The state of the same-size box, which the caller reads after OK.
    [[nodiscard]] bool SameSizeAsDrawing() const;
    /// The paper follows the drawing's own size. Nothing changes when the drawing cannot be opened
    /// or has no size or resolution.
    void SizeFromDrawing();

private:
    void ShowCopy() override;

    void ChoosePaper(int entry);
    /// Selects the paper of the copy's size; a size that is none of them is remembered.
    void SelectPaper(bool remember);

    const PaperSizes& papers_;
    std::function<bool(records::Image&)> open_;
    DeviceSize remembered_;
    QComboBox* papersList_;
    QCheckBox* sameSize_;
};

/// Where the drawing lies on the paper.
class CCenterPage final : public jobs::DrawingPage {
    Q_OBJECT
public:
    explicit CCenterPage(records::Image& copy);

private:
    void ShowCopy() override;

    QButtonGroup* alignment_;
    QLabel* placing_;
};

/// The border removed from the drawing.
class CBorderPage final : public jobs::DrawingPage {
    Q_OBJECT
public:
    explicit CBorderPage(records::Image& copy);

private:
    void ShowCopy() override;

    void SetSize(int dots);

    QButtonGroup* removal_;
    platform::ui::LengthEdit* size_;
    QSpinBox* dots_;
};

/// The scale, as a factor or as the box the drawing is scaled into.
class CScalePage final : public jobs::DrawingPage {
    Q_OBJECT
public:
    explicit CScalePage(records::Image& copy);

    /// As the page opens: the box is the drawing's own size.
    void Open();
    /// The scale that fits the drawing into its box, keeping its proportions; into the paper with
    /// `toPaper`, which also makes the box the paper's size. Nothing changes for a drawing or box
    /// without a size or a resolution.
    void Fit(bool toPaper);

private:
    void ShowCopy() override;

    void SetScale(double scale);

    QButtonGroup* kind_;
    QDoubleSpinBox* percent_;
};

} // namespace shopfloor::output
