// The page settings of a layered document before it is published: drawing 0 in the viewer, with
// the paper size, units, border removal, alignment and how the mouse works in the viewer. OK
// writes the result into the document's drawing record and into the page description.
#pragma once

#include "netpublish/info_objects.h"
#include "netpublish/paper_sizes.h"
#include "netpublish/ui/drawing_pane_wrapper.h"

#include <QDialog>

#include <exception>
#include <memory>
#include <string>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CRZM;
namespace records {
class Image;
}

namespace netpublish::ui {

class CPageSettingsDlg : public QDialog {
    Q_OBJECT
public:
    CPageSettingsDlg(std::string path, std::string titleName, QWidget* parent = nullptr);
    ~CPageSettingsDlg() override;

    void SetInfo(Ptr<IKzwRZMInfo> info) { info_ = std::move(info); }

    /// Opens the document and runs the dialog modally: QDialog::Accepted after the results were
    /// written, Rejected otherwise. Raises NETPUB_E_RZMFILEOPEN when the document or its first
    /// drawing cannot be opened, and the description's failures.
    int DoModal();

    /// Opens the document and fills the controls, as DoModal does before it waits; for a window
    /// shown without waiting.
    void Open();

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillBorders();
    void UpdateUnitLabels();
    void ShowSize();
    void SetViewerPaper();
    void ChoosePaper(int row);
    void ChooseBorder(int entry);
    void ChooseAlignment(int index);
    void ChooseMouseMode(int mode);
    /// Takes the typed width or height; false after a warning.
    bool TakeLength(QLineEdit& edit);
    void CloseDocument() noexcept;

    std::string path_;
    std::string titleName_;
    Ptr<IKzwRZMInfo> info_;
    std::unique_ptr<CRZM> container_;
    std::unique_ptr<records::Image> drawing_;
    std::int32_t drawingHandle_ = 0;

    PaperUnits units_ = PaperUnits::Inches;
    double width_ = 0;
    double height_ = 0;
    int paperRow_ = 0;
    int alignment_ = 0;

    CDrawingPane viewer_;
    QComboBox* paper_;
    QLineEdit* widthEdit_;
    QLineEdit* heightEdit_;
    QLabel* widthUnits_;
    QLabel* heightUnits_;
    QComboBox* border_;
    QComboBox* alignmentBox_;
    QButtonGroup* mouseModes_;
    QPushButton* fitPage_;
    QPushButton* cancel_;
    /// What OK raised, for DoModal to raise again.
    std::exception_ptr failure_;
};

/// Runs the page settings of the document over the owner window (a native window identifier, 0
/// for none): S_OK after OK, NETPUB_S_CANCELWIZARD after Cancel, else the failure, reported with
/// the operation's label.
HRESULT RunPageSettings(std::intptr_t owner, const std::string& path, const Ptr<IKzwRZMInfo>& info);

} // namespace netpublish::ui
