// The pages that edit a copy of one drawing's layout, control by control, so that every other page
// and the sheet's Apply see each change at once. Three of them belong to the job window: the
// margin, the orientation and the drawing's own size.
#pragma once

#include "platform/ui/form.h"
#include "platform/ui/length_edit.h"
#include "records/image.h"
#include "shopfloor/settings/paper_sizes.h"

#include <QImage>

#include <functional>

class QButtonGroup;
class QComboBox;
class QLabel;
class QSpinBox;

namespace shopfloor::jobs {

/// The unit in which a length is shown: millimetres for every metric unit of the drawing.
[[nodiscard]] platform::ui::LengthUnit ShownUnit(records::Units units);

/// The resolution of an axis, or 400 dots per inch while the drawing has none.
[[nodiscard]] int DpiOr400(int dpi);
/// Checks the button of `id` without a signal; with no such button, none.
void ChooseRadio(QButtonGroup& group, int id);

/// A size at the resolutions of its axes, in the dots of the paper sizes (400 to the inch).
[[nodiscard]] DeviceSize InPaperDots(int width, int height, int horzDpi, int vertDpi);
/// A paper size laid as the drawing lies: upright unless the drawing is wider than tall.
[[nodiscard]] DeviceSize LaidLike(const records::Image& drawing, DeviceSize paper);

/// A page of the layout sheet. `copy` is the sheet's working copy of the drawing.
class DrawingPage : public platform::ui::Form {
    Q_OBJECT
public:
    DrawingPage(const platform::ui::Label& title, records::Image& copy);

    /// Shows the copy's values again: after a step to another drawing, or a change on another
    /// page. What the controls are given meanwhile is no edit.
    void Refresh();

protected:
    /// A length of the copy in dots at `dpi()`, shown in the copy's units. A typed 0 is ignored
    /// when `zeroIgnored`.
    platform::ui::LengthEdit* AddDots(const char* name, const platform::ui::Label& label,
                                      std::function<int()> get, std::function<void(int)> set,
                                      std::function<int()> dpi, double leastInches,
                                      double mostInches, bool zeroIgnored = true);
    /// The page's choice of the unit its lengths show in, each button's id a `records::Units`. A
    /// click sets the copy's unit, which every page then shows.
    void AddUnits(const char* name, const platform::ui::Choices& choices);
    /// After an edit of the copy: every page is to show it, and Apply is due.
    void Edited();
    /// Shows what the page has besides its lengths and its unit.
    virtual void ShowCopy() = 0;

    records::Image& copy_;
    bool refreshing_ = false;

private:
    /// Shows every length of AddDots again.
    void RefreshLengths();
    /// Checks the copy's unit; where the page has no button for it, the one it is shown in.
    void ShowUnits();

    std::vector<std::function<void()>> lengths_;
    QButtonGroup* units_ = nullptr;
};

/// The margin taken off the paper's width.
class CMarginPage final : public DrawingPage {
    Q_OBJECT
public:
    explicit CMarginPage(records::Image& copy);

private:
    void ShowCopy() override;

    QButtonGroup* set_;
    platform::ui::LengthEdit* margin_;
    QSpinBox* dots_;
};

/// Portrait or landscape paper, and the turns, mirror and negative of the drawing.
class COrientationPage final : public DrawingPage {
    Q_OBJECT
public:
    explicit COrientationPage(records::Image& copy);

    /// The picture of the drawing's turns, as the page shows it.
    [[nodiscard]] static QImage DrawPreview(const records::Image& drawing);

private:
    void ShowCopy() override;

    QButtonGroup* mode_;
    QLabel* picture_;
};

/// Lays the paper as asked: its longer side across for landscape. The drawing turns when it no
/// longer lies as the paper does.
void SetPaperOrientation(records::Image& drawing, bool landscape);

/// The size of the drawing itself, typed or chosen from the paper sizes.
class COrigSizePage final : public DrawingPage {
    Q_OBJECT
public:
    COrigSizePage(records::Image& copy, const PaperSizes& papers);

private:
    void ShowCopy() override;

    void ChooseSize(int index);

    const PaperSizes& papers_;
    QComboBox* sizes_;
};

} // namespace shopfloor::jobs
