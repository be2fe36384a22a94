#include "shopfloor/input/ui/processing_sheet.h"

#include "platform/error.h"
#include "platform/ui/boxes.h"
#include "platform/ui/modal.h"
#include "records/file_size_text.h"
#include "rzm/container/rzm_document.h"
#include "shopfloor/input/cad/dwg_libraries.h"
#include "shopfloor/input/conversion_context.h"
#include "shopfloor/input/input_processor.h"
#include "shopfloor/jobs/format_names.h"
#include "shopfloor/render/png_bitmap.h"
#include "shopfloor/settings/drawing_defaults.h"
#include "uistrings/drawing_settings.h"
#include "uistrings/jobs.h"
#include "uistrings/shopfloor_settings.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>

#include <ctime>

namespace shopfloor {
namespace {

namespace ui = platform::ui;
using records::FileFormat;
using records::Image;

/// Said of a drawing that is a page of a layered document, whatever its own format.
constexpr int DocumentCode = static_cast<int>(FileFormat::Rzm);
constexpr const char* BatchPlotSwitch = "FILE_PROCESSING/TARNIX/SETTINGS/USER14";

bool IsCadCode(int code)
{
    return code >= 0 && records::IsCad(static_cast<FileFormat>(code));
}

std::string DateText(std::int64_t seconds)
{
    if (seconds == 0)
        return {};
    const std::time_t time = seconds;
    std::tm local{};
    localtime_r(&time, &local);
    return fmt::format("{}/{}/{}", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
}

} // namespace

CTarnixPropertySheet::CTarnixPropertySheet(Configuration& configuration, InputProcessor& input,
                                           Image& drawing, records::TarnixPlotSettings& settings,
                                           SheetDrawings drawings, QWidget* owner)
    : Sheet(msg::ProcessingSheetTitle().text, owner, Style::OkCancel),
      configuration_(configuration),
      input_(input),
      settings_(settings),
      drawings_(std::move(drawings)),
      current_(&drawing),
      general_(input.Dwg()),
      cadPage_(input.Dwg(), {.info = &cadInfo_,
                             .folders = &cadFolders_,
                             .callerRecord = &settings,
                             .programFolders = &configuration.Values.Cad.Plot}),
      batchPage_({.folders = &cadFolders_,
                  .callerRecord = &settings,
                  .programFolders = &configuration.Values.Cad.Plot}),
      hpgl_(configuration.Values.Input),
      calcomp_(configuration.Values.Input),
      text_(configuration.Tree, configuration.Values.Input)
{
    setObjectName("processingSheet");
    if (drawings_.drawings.empty())
        drawings_.drawings.push_back(&drawing);
    const auto found = std::ranges::find(drawings_.drawings, &drawing);
    if (found == drawings_.drawings.end())
        drawings_.drawings.insert(drawings_.drawings.begin(), &drawing);
    position_ = static_cast<std::size_t>(std::ranges::find(drawings_.drawings, &drawing) -
                                         drawings_.drawings.begin());

    AddPage(general_);
    cadButtons_ = {
        AddButton("scaleToAll", msg::ScaleToAll().text, [this] { CopyScale(false); }),
        AddButton("scaleToFollowing", msg::ScaleToFollowing().text, [this] { CopyScale(true); }),
        AddButton("skip", msg::SkipDrawing().text, [this] { done(SheetSkipped); }),
        AddButton("skipAll", msg::SkipAllDrawings().text,
                  [this] {
                      input_.Dwg().Flags().skipAll = 1;
                      done(SheetSkipped);
                  }),
    };
    AddButton("saveCadDefaults", msg::SaveCadDefaults().text, [this] { SaveCadDefaults(); });
    cadButtons_.push_back(findChild<QPushButton*>("saveCadDefaults"));

    scroll_ = new QScrollBar(Qt::Vertical);
    scroll_->setObjectName("drawings");
    scroll_->setToolTip("Step to another drawing of the job");
    scroll_->setRange(1, static_cast<int>(drawings_.drawings.size()));
    scroll_->setPageStep(1);
    scroll_->setValue(static_cast<int>(position_) + 1);
    body_->addWidget(scroll_);
    connect(scroll_, &QScrollBar::actionTriggered, this, &CTarnixPropertySheet::Scrolled);
    auto* next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown), this);
    connect(next, &QShortcut::activated, this,
            [this] { ui::ReportingFailure([this] { GoNext(); }); });
    auto* previous = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp), this);
    connect(previous, &QShortcut::activated, this,
            [this] { ui::ReportingFailure([this] { GoPrevious(); }); });

    OnApply([this] { CommitFormatPage(true); });
    SetImageType(SheetCode(drawing));
    LoadPagesFromImage();
}

CTarnixPropertySheet::~CTarnixPropertySheet()
{
    // The member pages go before the sheet: take them out while both exist.
    for (int index = PageCount() - 1; index >= 0; --index)
        RemovePage(*Page(index));
}

int CTarnixPropertySheet::RunModal()
{
    buttons_->setParent(nullptr);
    layout()->addWidget(buttons_);
    buttons_->button(QDialogButtonBox::Ok)->setDefault(true);
    const int end = ui::RunModal(*this);
    if (end == QDialog::Accepted) {
        if (IsCadCode(code_))
            settings_ = CadPage().Record();
        return SheetAccepted;
    }
    return end == SheetSkipped ? SheetSkipped : SheetCancelled;
}

int CTarnixPropertySheet::RunForImage(Configuration& configuration, InputProcessor& input,
                                      Image& drawing, records::TarnixPlotSettings& settings,
                                      records::ProcessingSettings& processing, QWidget* owner)
{
    CTarnixPropertySheet sheet(configuration, input, drawing, settings, {}, owner);
    const int end = sheet.RunModal();
    processing = drawing.ProcessingSettings;
    return end;
}

int CTarnixPropertySheet::SheetCode(const Image& drawing)
{
    return drawing.Container() ? DocumentCode : static_cast<int>(drawing.FileFormat);
}

CTarnixScalePage& CTarnixPropertySheet::CadPage()
{
    return BatchPlot() ? static_cast<CTarnixScalePage&>(batchPage_) : cadPage_;
}

bool CTarnixPropertySheet::BatchPlot() const
{
    return configuration_.Tree.GetSettingInt(BatchPlotSwitch) == 1;
}

void CTarnixPropertySheet::SetImageType(int code)
{
    const bool withinCad = IsCadCode(shownCode_) && IsCadCode(code);
    if (code != shownCode_ && !withinCad) {
        ShowPage(0);
        while (PageCount() > 1)
            RemovePage(*Page(PageCount() - 1));
        const auto format = static_cast<FileFormat>(code);
        if (IsCadCode(code)) {
            AddPage(CadPage());
            AddPage(cadInfo_);
            AddPage(cadFolders_);
        } else if (records::IsHpgl(format)) {
            AddPage(hpgl_);
        } else if (format == FileFormat::CalComp) {
            AddPage(calcomp_);
        } else if (format == FileFormat::Cgm) {
            AddPage(cgm_);
        } else if (format == FileFormat::Cals || format == FileFormat::TiffIntel ||
                   format == FileFormat::TiffMotorola || format == FileFormat::CalsTiff) {
            AddPage(raster_);
        } else if (format == FileFormat::Text) {
            AddPage(text_);
        } else if (code == DocumentCode) {
            AddPage(document_);
        } else if (format != FileFormat::Dwf) {
            AddPage(other_);
        }
        ShowPage(PageCount() >= 2 ? 1 : 0);
    }
    for (QWidget* button : cadButtons_)
        button->setEnabled(IsCadCode(code));
    code_ = shownCode_ = code;
}

void CTarnixPropertySheet::ShowFacts()
{
    Image& drawing = *current_;
    std::string type;
    const auto format = static_cast<FileFormat>(code_);
    if (format == FileFormat::Text)
        type = "ASCII";
    else if (code_ == DocumentCode)
        type = msg::LayeredKind().text;
    else if (format == FileFormat::Dwf)
        type = msg::FormatDwf().text;
    else if (PageCount() > 1 && Page(1) == &other_)
        type = "?";
    else
        type = jobs::GetFormatDisplayName(format);
    general_.SetFacts(drawing.FileName, type, DateText(drawing.FileStatus.Modified),
                      drawing.FileStatus.Size > 0 ? records::FileSizeText(drawing.FileStatus.Size)
                                                  : std::string());
}

void CTarnixPropertySheet::LoadPagesFromImage()
{
    Image& drawing = *current_;
    input_.OpenQuietly(drawing);
    ShowFacts();
    const auto format = static_cast<FileFormat>(code_);
    if (format == FileFormat::CalComp) {
        if (const auto* options = drawing.DecoderState.Get<CalcompOptions>())
            calcomp_.Show(*options);
    } else if (records::IsHpgl(format)) {
        if (const auto* options = drawing.DecoderState.Get<HpglOptions>())
            hpgl_.Show(*options);
    } else if (format == FileFormat::Cals || format == FileFormat::TiffIntel ||
               format == FileFormat::TiffMotorola || format == FileFormat::CalsTiff) {
        raster_.Show(drawing);
    } else if (IsCadCode(code_)) {
        CTarnixScalePage& page = CadPage();
        if (const auto* record = drawing.DecoderState.Get<records::TarnixPlotSettings>())
            page.SetRecord(*record);
        else
            page.SetRecord(settings_);
        cadFolders_.Show(page.Record());
        page.LoadFromImage(drawing);
        page.Commit(drawing);
    } else if (format == FileFormat::Cgm) {
        cgm_.Show(drawing.DecoderState.Get<ConverterOptions>());
    } else if (format == FileFormat::Text) {
        text_.Load();
    } else if (code_ == DocumentCode) {
        LoadDocument();
    } else if (format != FileFormat::Dwf) {
        other_.Show(drawing.FileName);
    }
    general_.DrawPreview(code_ == DocumentCode ? FileFormat::Rzm : drawing.FileFormat);
    setWindowTitle(ui::ToQt(drawing.FileName));
}

void CTarnixPropertySheet::LoadDocument()
{
    const Image& drawing = *current_;
    const std::string path = drawing.Container() ? drawing.Container()->FileName : drawing.FileName;
    CArchivePage::Texts texts;
    general_.SetDocumentPicture({});
    CRZM document(path.c_str(), "", 0);
    if (document.m_bOpen) {
        const auto text = [](const char* value) { return std::string(value ? value : ""); };
        texts = {text(document.GetDirAccount()),     text(document.GetDirProject()),
                 text(document.GetDirDescription()), text(document.GetDirIssue()),
                 text(document.GetDirDiscipline()),  text(document.GetDirVault()),
                 text(document.GetDirSheet()),       text(document.GetDirClient())};
        CRZM::u32 size = 0;
        if (CRZM::u8* png = document.GetThumbnail(0, nullptr, &size)) {
            const auto bitmap = render::LoadPngAsBitmap({png, size});
            CRZM::RZMFree(png);
            if (bitmap)
                general_.SetDocumentPicture(
                    QImage::fromData(reinterpret_cast<const uchar*>(bitmap->data()),
                                     static_cast<int>(bitmap->size()), "BMP"));
        }
    }
    document_.Show(texts);
}

void CTarnixPropertySheet::CommitFormatPage(bool packText)
{
    Image& drawing = *current_;
    const auto format = static_cast<FileFormat>(code_);
    if (IsCadCode(code_)) {
        CTarnixScalePage& page = CadPage();
        page.SetFrozen(true);
        page.Commit(drawing);
    } else if (format == FileFormat::CalComp) {
        calcomp_.OnOK();
        if (auto* options = drawing.DecoderState.Get<CalcompOptions>())
            *options = calcomp_.Record();
    } else if (records::IsHpgl(format)) {
        hpgl_.OnOK();
        if (auto* options = drawing.DecoderState.Get<HpglOptions>())
            *options = hpgl_.Record();
    } else if (format == FileFormat::Text) {
        text_.OnOK();
        if (packText)
            drawing.ProcessingSettings.Set(text_.Packed());
    }
}

void CTarnixPropertySheet::GoNext(int steps)
{
    CommitFormatPage(false);
    Walk(steps);
}

void CTarnixPropertySheet::GoPrevious(int steps)
{
    CommitFormatPage(false);
    Walk(-steps);
}

void CTarnixPropertySheet::Walk(int steps)
{
    const auto last = static_cast<std::ptrdiff_t>(drawings_.drawings.size()) - 1;
    position_ = static_cast<std::size_t>(
        std::clamp<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(position_) + steps, 0, last));
    SelectImage(*drawings_.drawings[position_]);
    scroll_->setValue(static_cast<int>(position_) + 1);
}

void CTarnixPropertySheet::SelectImage(Image& drawing)
{
    if (drawings_.select)
        drawings_.select(drawing);
    current_ = &drawing;
    SetImageType(SheetCode(drawing));
    LoadPagesFromImage();
}

void CTarnixPropertySheet::Scrolled(int action)
{
    const int count = static_cast<int>(drawings_.drawings.size());
    const int stored = static_cast<int>(position_) + 1;
    ui::ReportingFailure([&] {
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: GoNext(); break;
        case QAbstractSlider::SliderSingleStepSub: GoPrevious(); break;
        case QAbstractSlider::SliderPageStepAdd: GoNext(count / 10 + 1); break;
        case QAbstractSlider::SliderPageStepSub: GoPrevious(count / 10 + 1); break;
        case QAbstractSlider::SliderMove: {
            const int target = scroll_->sliderPosition();
            if (target > stored)
                GoNext(target - stored);
            else if (target < stored)
                GoPrevious(stored - target);
            break;
        }
        default: break;
        }
    });
    // The bar shows where the sheet is, not where the mouse left it.
    scroll_->setSliderPosition(static_cast<int>(position_) + 1);
}

void CTarnixPropertySheet::CopyScale(bool followingOnly)
{
    CTarnixScalePage& page = CadPage();
    page.Commit(*current_);
    if (drawings_.copyScale)
        drawings_.copyScale(*current_, followingOnly);
}

void CTarnixPropertySheet::SaveCadDefaults()
{
    CTarnixScalePage& page = CadPage();
    page.Commit(*current_);
    CadDefaults& cad = configuration_.Values.Cad;
    cad.Plot = WithoutConversionState(page.Record());
    SaveCadPlotDefaults(configuration_.Tree, cad);
    configuration_.Tree.Save();
}

} // namespace shopfloor
