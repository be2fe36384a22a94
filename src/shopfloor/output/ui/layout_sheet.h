// The sheet on which the operator lays a drawing of a job out on its paper. Its pages edit a
// working copy; Apply makes the copy the drawing's settings in one step that can be undone, and the
// sheet steps from drawing to drawing, applying the one it leaves.
#pragma once

#include "platform/ui/form_dialog.h"
#include "records/image.h"
#include "shopfloor/output/ui/folder_page.h"
#include "shopfloor/output/ui/layout_pages.h"

#include <functional>
#include <memory>

class QPushButton;

namespace shopfloor {
struct Configuration;
}

namespace shopfloor::jobs {
class Job;
}

namespace shopfloor::output {

/// What the sheet needs besides the job.
struct LayoutCall {
    /// Opens a drawing's file, and says whether it could.
    std::function<bool(records::Image&)> open;
    /// The folder measures in inches, as the plotter said last.
    bool folderInches = false;
};

class CFinalSheet final : public platform::ui::Sheet {
    Q_OBJECT
public:
    /// The pages, in order; the folder page is there only while the station folds.
    enum PageIndex {
        FinalSizeIndex,
        OrigSizeIndex,
        CenterIndex,
        BorderIndex,
        MarginIndex,
        ScaleIndex,
        OrientationIndex,
        FolderIndex
    };

    CFinalSheet(jobs::Job& job, records::Image& drawing, int firstPage,
                const Configuration& configuration, LayoutCall call, QWidget* owner = nullptr);
    ~CFinalSheet() override;

    [[nodiscard]] records::Image& Current() const { return *drawing_; }
    [[nodiscard]] bool SameSizeAsDrawing() const { return finalSize_.SameSizeAsDrawing(); }
    /// Applies the drawing shown and shows the next one, or the one before, of its level that is
    /// not passed through. With none it beeps, changes nothing and answers false.
    bool Navigate(bool forward);
    /// Makes the working copy the drawing's settings.
    void ApplyCopy();

private:
    [[nodiscard]] std::vector<records::Image*> Level() const;
    void TakeUnits();
    void RefreshPages(const QObject* changed);

    jobs::Job& job_;
    records::Image* drawing_;
    records::Image copy_;
    CFinalSizePage finalSize_;
    jobs::COrigSizePage origSize_;
    CCenterPage center_;
    CBorderPage border_;
    jobs::CMarginPage margin_;
    CScalePage scale_;
    jobs::COrientationPage orientation_;
    std::unique_ptr<CFolderPage> folder_;
    records::Units units_;
    QPushButton* previous_ = nullptr;
    QPushButton* next_ = nullptr;
};

/// The page that the grid's column opens: the drawing size, centring, border, scale, orientation
/// or fold column its own page, any other the paper's size.
[[nodiscard]] int LayoutPageOfColumn(int column);

} // namespace shopfloor::output
