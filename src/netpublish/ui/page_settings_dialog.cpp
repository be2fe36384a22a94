#include "netpublish/ui/page_settings_dialog.h"

#include "netpublish/ui/windows.h"

#include "netpublish/com_boundary.h"
#include "netpublish/resources.h"
#include "netpublish/rzm_info_access.h"
#include "netpublishl/netpublishl.h"
#include "platform/messenger.h"
#include "platform/ui/label.h"
#include "platform/ui/modal.h"
#include "rzm/container/rzm_document.h"
#include "rzm/library/drawing_record.h"
#include "rzm/library/page_image.h"
#include "rzm/pictures/image_tree.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace netpublish::ui {
namespace {

namespace pui = platform::ui;

/// The viewer's cursor modes that the dialog offers (its mouse modes).
namespace cursor {
inline constexpr std::int32_t MoveDrawing = 3;
inline constexpr std::int32_t Pan = 4;
inline constexpr std::int32_t Zoom = 6;
} // namespace cursor

/// The radio buttons of the mouse modes, by their index.
enum MouseMode { ZoomMode = 0, PanMode = 1, MoveMode = 2 };

/// The viewer's ruler units: 1 inches, 2 millimetres.
std::int32_t RulerUnitsOf(PaperUnits units)
{
    return static_cast<std::int32_t>(units) + 1;
}

const char* const AlignmentNames[] = {"None, placed by hand",
                                      "None, at the origin",
                                      "Centre",
                                      "Right edge, centred",
                                      "Top",
                                      "Bottom",
                                      "Left",
                                      "Right",
                                      "Top left",
                                      "Top right",
                                      "Bottom left",
                                      "Bottom right"};

} // namespace

CPageSettingsDlg::CPageSettingsDlg(std::string path, std::string titleName, QWidget* parent)
    : QDialog(parent),
      path_(std::move(path)),
      titleName_(std::move(titleName)),
      paper_(new QComboBox),
      widthEdit_(new QLineEdit),
      heightEdit_(new QLineEdit),
      widthUnits_(new QLabel),
      heightUnits_(new QLabel),
      border_(new QComboBox),
      alignmentBox_(new QComboBox),
      mouseModes_(new QButtonGroup(this)),
      fitPage_(new QPushButton("&Fit Page"))
{
    setObjectName("pageSettings");
    setWindowTitle(pui::ToQt(Text(netpubtext::PageSettingsTitle).text + " " + titleName_));
    setSizeGripEnabled(true);

    paper_->setObjectName("paperSize");
    widthEdit_->setObjectName("paperWidth");
    heightEdit_->setObjectName("paperHeight");
    widthUnits_->setObjectName("widthUnits");
    heightUnits_->setObjectName("heightUnits");
    border_->setObjectName("border");
    alignmentBox_->setObjectName("alignment");
    fitPage_->setObjectName("fitPage");
    for (const char* name : AlignmentNames)
        alignmentBox_->addItem(name);
    // The lists are as wide as their longest entry.
    paper_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    alignmentBox_->setSizeAdjustPolicy(QComboBox::AdjustToContents);

    auto* paperGroup = new QGroupBox("Paper");
    auto* paperForm = new QFormLayout(paperGroup);
    auto* paperLabel = new QLabel("&Size:");
    paperLabel->setBuddy(paper_);
    paperForm->addRow(paperLabel, paper_);
    const auto lengthRow = [&](const char* label, QLineEdit* edit, QLabel* units) {
        auto* row = new QHBoxLayout;
        row->addWidget(edit);
        row->addWidget(units);
        auto* text = new QLabel(label);
        text->setBuddy(edit);
        paperForm->addRow(text, row);
    };
    lengthRow("&Width:", widthEdit_, widthUnits_);
    lengthRow("&Height:", heightEdit_, heightUnits_);
    auto* borderLabel = new QLabel("&Border removal:");
    borderLabel->setBuddy(border_);
    paperForm->addRow(borderLabel, border_);
    auto* alignmentLabel = new QLabel("&Alignment:");
    alignmentLabel->setBuddy(alignmentBox_);
    paperForm->addRow(alignmentLabel, alignmentBox_);

    auto* mouseGroup = new QGroupBox("Mouse");
    auto* mouseColumn = new QVBoxLayout(mouseGroup);
    const std::pair<const char*, const char*> modes[] = {{"zoomMode", "&Zoom to a rectangle"},
                                                         {"panMode", "&Pan the view"},
                                                         {"moveMode", "&Move the drawing"}};
    for (int mode = 0; mode < 3; ++mode) {
        auto* radio = new QRadioButton(modes[mode].second);
        radio->setObjectName(modes[mode].first);
        mouseModes_->addButton(radio, mode);
        mouseColumn->addWidget(radio);
    }
    mouseColumn->addWidget(fitPage_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("ok");
    cancel_ = buttons->button(QDialogButtonBox::Cancel);
    cancel_->setObjectName("cancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &CPageSettingsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CPageSettingsDlg::reject);

    auto* controls = new QVBoxLayout;
    controls->addWidget(paperGroup);
    controls->addWidget(mouseGroup);
    controls->addStretch();
    controls->addWidget(buttons);

    // The viewer keeps its place at the top left of the rest and fills what the dialog gives.
    auto* body = new QHBoxLayout(this);
    body->addLayout(controls);
    if (viewer_.Create(this, "viewer")) {
        viewer_.Window()->setMinimumSize(480, 360);
        body->addWidget(viewer_.Window(), 1);
    }

    widthEdit_->installEventFilter(this);
    heightEdit_->installEventFilter(this);
    connect(paper_, &QComboBox::activated, this, &CPageSettingsDlg::ChoosePaper);
    connect(border_, &QComboBox::activated, this, &CPageSettingsDlg::ChooseBorder);
    connect(alignmentBox_, &QComboBox::activated, this, &CPageSettingsDlg::ChooseAlignment);
    connect(mouseModes_, &QButtonGroup::idClicked, this, &CPageSettingsDlg::ChooseMouseMode);
    connect(fitPage_, &QPushButton::clicked, this, [this] { viewer_.FitPage(); });
}

CPageSettingsDlg::~CPageSettingsDlg()
{
    CloseDocument();
}

void CPageSettingsDlg::Open()
{
    if (!info_)
        RaiseComError(NETPUB_E_BADPTR);
    container_ = std::make_unique<CRZM>(path_.c_str(), "", 1);
    if (!container_->m_bOpen || container_->m_bNewFile) {
        // A document that must exist and did not: nothing of it may stay behind.
        CloseDocument();
        RaiseComError(NETPUB_E_RZMFILEOPEN);
    }
    drawing_ = rzm::RZMToPImage(*container_, 0, {.inMemory = false});
    if (!drawing_ || !viewer_.Window()) {
        CloseDocument();
        RaiseComError(NETPUB_E_RZMFILEOPEN);
    }
    drawingHandle_ = CDrawingPane::RegisterImage(*drawing_);
    viewer_.ViewPImage(drawingHandle_, 1);

    if (InfoInteger(*info_, &IKzwRZMInfo::get_BorderRemoval) != 0) {
        viewer_.SetBorderRemoval(1);
        viewer_.SetBorderSize(
            static_cast<std::int32_t>(InfoDouble(*info_, &IKzwRZMInfo::get_BorderSize)));
    } else {
        viewer_.SetBorderRemoval(0);
    }
    units_ = InfoInteger(*info_, &IKzwRZMInfo::get_PaperUnits) ==
                     static_cast<std::int32_t>(PaperUnits::Millimetres)
                 ? PaperUnits::Millimetres
                 : PaperUnits::Inches;

    alignment_ = std::clamp(viewer_.GetAlignment(), 0, 11);
    alignmentBox_->setCurrentIndex(alignment_);
    const int mode = alignment_ == 0 ? MoveMode : ZoomMode;
    mouseModes_->button(mode)->setChecked(true);
    viewer_.SetCursorMode(mode == MoveMode ? cursor::MoveDrawing : cursor::Zoom);
    FillBorders();

    for (int row = 0; row < CPaperSizeTable::Count; ++row)
        paper_->addItem(pui::ToQt(CPaperSizeTable::DisplayName(row)));
    std::int32_t width = 0;
    std::int32_t height = 0;
    viewer_.GetPaperSize(&width, &height);
    const PaperMatch match =
        MatchPaperSize(units_, FromViewerUnits(width, units_), FromViewerUnits(height, units_));
    width_ = match.width;
    height_ = match.height;
    paperRow_ = match.row;
    paper_->setCurrentIndex(paperRow_);
    ShowSize();
    UpdateUnitLabels();

    // The dialog opens at least 500 by 500 and cannot be made smaller than it opened.
    resize(sizeHint().expandedTo(QSize(500, 500)));
    setMinimumSize(size());
    viewer_.FitPage();
}

int CPageSettingsDlg::DoModal()
{
    Open();
    const int result = pui::RunModal(*this);
    if (failure_)
        std::rethrow_exception(std::exchange(failure_, nullptr));
    return result;
}

void CPageSettingsDlg::FillBorders()
{
    border_->clear();
    for (const std::int32_t size : BorderSizes)
        border_->addItem(pui::ToQt(FormatBorder(size, units_)));
    const bool removal = viewer_.GetBorderRemoval() != 0;
    const std::int32_t size = viewer_.GetBorderSize();
    if (const std::optional<int> entry = BorderEntry(removal, size)) {
        border_->setEditable(false);
        border_->setCurrentIndex(*entry);
    } else {
        // A size that the list lacks shows as the box's own text.
        border_->setEditable(true);
        border_->setCurrentIndex(-1);
        border_->setEditText(pui::ToQt(FormatBorder(size, units_)));
    }
}

void CPageSettingsDlg::UpdateUnitLabels()
{
    const QString wanted = units_ == PaperUnits::Millimetres ? "mm" : "in";
    if (widthUnits_->text() == wanted)
        return;
    FillBorders();
    widthUnits_->setText(wanted);
    heightUnits_->setText(wanted);
    viewer_.SetRulerUnits(RulerUnitsOf(units_));
}

void CPageSettingsDlg::ShowSize()
{
    widthEdit_->setText(pui::ToQt(FormatLength(width_)));
    heightEdit_->setText(pui::ToQt(FormatLength(height_)));
}

void CPageSettingsDlg::SetViewerPaper()
{
    viewer_.SetPaperSize(ToViewerUnits(width_, units_), ToViewerUnits(height_, units_));
    viewer_.ResetView();
    viewer_.FitPage();
}

void CPageSettingsDlg::ChoosePaper(int row)
{
    if (row <= 0 || row >= CPaperSizeTable::Count) {
        paper_->setCurrentIndex(paperRow_);
        return;
    }
    paperRow_ = row;
    units_ = CPaperSizeTable::UnitsOf(row);
    std::tie(width_, height_) = CPaperSizeTable::Size(row);
    ShowSize();
    UpdateUnitLabels();
    SetViewerPaper();
}

void CPageSettingsDlg::ChooseBorder(int entry)
{
    if (entry <= 0) {
        viewer_.SetBorderRemoval(0);
    } else {
        viewer_.SetBorderRemoval(1);
        viewer_.SetBorderSize(BorderSizes[static_cast<std::size_t>(entry)]);
    }
    border_->setEditable(false);
}

void CPageSettingsDlg::ChooseAlignment(int index)
{
    alignment_ = index;
    viewer_.SetAlignment(index);
    const int mode = index == 0 ? MoveMode : ZoomMode;
    mouseModes_->button(mode)->setChecked(true);
    viewer_.SetCursorMode(mode == MoveMode ? cursor::MoveDrawing : cursor::Zoom);
}

void CPageSettingsDlg::ChooseMouseMode(int mode)
{
    switch (mode) {
    case ZoomMode: viewer_.SetCursorMode(cursor::Zoom); break;
    case PanMode: viewer_.SetCursorMode(cursor::Pan); break;
    case MoveMode:
        // Moving the drawing by hand gives up any alignment.
        viewer_.SetCursorMode(cursor::MoveDrawing);
        alignment_ = 0;
        alignmentBox_->setCurrentIndex(0);
        break;
    default: break;
    }
}

bool CPageSettingsDlg::TakeLength(QLineEdit& edit)
{
    const TypedLength typed = ParseTypedLength(pui::FromQt(edit.text()));
    if (!typed.value) {
        platform::Tell(
            Text(typed.badStart ? netpubtext::PaperLengthNotANumber : netpubtext::PaperLengthZero),
            platform::Icon::Warning);
        edit.setFocus();
        edit.selectAll();
        return false;
    }
    (&edit == widthEdit_ ? width_ : height_) = *typed.value;
    const PaperMatch match = MatchPaperSize(units_, width_, height_);
    paperRow_ = match.row;
    width_ = match.width;
    height_ = match.height;
    paper_->setCurrentIndex(paperRow_);
    ShowSize();
    SetViewerPaper();
    return true;
}

bool CPageSettingsDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && (watched == widthEdit_ || watched == heightEdit_) &&
        drawing_) {
        auto* edit = static_cast<QLineEdit*>(watched);
        // Only a move to another control of the dialog checks the text, and a move to Cancel
        // does not: leaving for another window or for a box of our own is no answer.
        const QWidget* next = QApplication::focusWidget();
        if (next && next != cancel_ && next->window() == this)
            (void)TakeLength(*edit);
    }
    return QDialog::eventFilter(watched, event);
}

void CPageSettingsDlg::accept()
{
    // A length typed but not yet taken counts, and a refused one keeps the dialog open.
    for (QLineEdit* edit : {widthEdit_, heightEdit_}) {
        if (edit->text() != pui::ToQt(FormatLength(edit == widthEdit_ ? width_ : height_)) &&
            !TakeLength(*edit))
            return;
    }
    try {
        tagRZMDrawing* record = container_ ? container_->DrawingData(0) : nullptr;
        if (!record || !drawing_)
            RaiseComError(NETPUB_E_RZMFILEOPEN);

        // The description first: a write that it refuses leaves the document as it was.
        IKzwRZMInfo& info = *info_;
        PutInfo(info, &IKzwRZMInfo::put_Alignment, Variant(AlignmentBits(alignment_)));
        std::int32_t x = 0;
        std::int32_t y = 0;
        if (viewer_.GetDrawingOffset(&x, &y)) {
            PutInfo(info, &IKzwRZMInfo::put_DrawingXOffset, Variant(x));
            PutInfo(info, &IKzwRZMInfo::put_DrawingYOffset, Variant(y));
        }
        PutInfo(info, &IKzwRZMInfo::put_PaperHeight, Variant(height_));
        PutInfo(info, &IKzwRZMInfo::put_PaperWidth, Variant(width_));
        PutInfo(info, &IKzwRZMInfo::put_PaperUnits, Variant(static_cast<std::int32_t>(units_)));
        PutInfo(info, &IKzwRZMInfo::put_BorderRemoval, Variant(viewer_.GetBorderRemoval()));
        PutInfo(info, &IKzwRZMInfo::put_BorderSize,
                Variant(static_cast<double>(viewer_.GetBorderSize())));
        // Marks the record changed, so that the settings reach the file at closing.
        rzm::PImageToRZMDrawing(*drawing_, *record);
    } catch (...) {
        failure_ = std::current_exception();
        QDialog::reject();
        return;
    }
    QDialog::accept();
}

void CPageSettingsDlg::CloseDocument() noexcept
{
    if (drawingHandle_) {
        // The viewer lets go of the drawing before it goes.
        if (viewer_.Window())
            (void)viewer_.Window()->Close();
        CDrawingPane::WithdrawImage(drawingHandle_);
        drawingHandle_ = 0;
    }
    // The container writes back what is marked changed as it goes.
    container_.reset();
    if (drawing_) {
        rzm::DeleteRZMTempFiles(*drawing_);
        rzm::FreePImage(std::move(drawing_));
    }
}

HRESULT RunPageSettings(std::intptr_t owner, const std::string& path, const Ptr<IKzwRZMInfo>& info)
{
    try {
        CPageSettingsDlg dialog(path, path, OwnerWidget(owner));
        dialog.SetInfo(info);
        return dialog.DoModal() == QDialog::Accepted ? platform::S_OK : NETPUB_S_CANCELWIZARD;
    } catch (...) {
        return CurrentFailureCode("ViewRZM");
    }
}

} // namespace netpublish::ui
