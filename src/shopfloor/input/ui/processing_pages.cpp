#include "shopfloor/input/ui/processing_pages.h"

#include "imaging/rasterdecode/raster_info.h"
#include "platform/error.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui/boxes.h"
#include "platform/ui/file_prompts.h"
#include "platform/ui/modal.h"
#include "platform/ui/number_edit.h"
#include "shopfloor/input/cad/dwg_libraries.h"
#include "shopfloor/input/ui/typed_number.h"
#include "shopfloor/jobs/ui/file_associations.h"
#include "shopfloor/settings/global_settings.h"
#include "shopfloor/settings/profile.h"
#include "uistrings/drawing_settings.h"

#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>

#include <cmath>

namespace shopfloor {
namespace {

namespace ui = platform::ui;
using records::FileFormat;

constexpr int PreviewSide = 160;

QLabel* AddFact(ui::Form& form, const char* name, const ui::Label& label)
{
    QLabel* value = form.AddValue(name, label, {});
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    value->setWordWrap(true);
    return value;
}

/// A typed number that shows `field`, which takes what is typed when it begins with a number of
/// at least `leastTaken`.
template <class Field>
TypedNumber AddBoundNumber(ui::Form& form, const char* name, const ui::Label& label, int least,
                           int most, Field& field, int leastTaken = 0)
{
    const TypedNumber number = AddTypedNumber(form, name, label, least, most);
    form.Bind([number, &field] { number.Show(field); },
              [number, &field, leastTaken] {
                  if (const auto value = number.Value(); value && *value >= leastTaken)
                      field = static_cast<Field>(*value);
              });
    return number;
}

/// The plotter's resolution in `unit` per inch: one of three buttons, or typed. The buttons follow
/// what is typed, and the converters scale by the resolution, so one below 1 is not taken.
void AddPlotterResolution(ui::Form& page, int& resolution, const char* unit, const ui::Label& label,
                          int most)
{
    static constexpr int Usual[] = {2032, 1016, 400};
    page.BeginGroup("Plotter resolution");
    ui::Choices choices;
    for (const int usual : Usual)
        choices.push_back({ui::ToQt(fmt::format("&{} {} per inch", usual, unit)),
                           static_cast<int>(choices.size())});
    auto* buttons = page.AddRadios(
        "resolutionChoice", {}, {[&resolution] { return ResolutionIndex(resolution); }, [](int) {}},
        choices);
    const TypedNumber typed = AddBoundNumber(page, "resolution", label, 100, most, resolution, 1);
    QObject::connect(buttons, &QButtonGroup::idClicked, &page,
                     [typed](int index) { typed.Show(Usual[index]); });
    QObject::connect(typed.edit->Line(), &QLineEdit::textChanged, &page, [buttons, typed] {
        const int index = ResolutionIndex(typed.Value().value_or(0));
        buttons->setExclusive(index >= 0);
        for (QAbstractButton* button : buttons->buttons())
            button->setChecked(buttons->id(button) == index);
        buttons->setExclusive(true);
    });
}

} // namespace

int ResolutionIndex(int resolution)
{
    switch (resolution) {
    case 2032: return 0;
    case 1016: return 1;
    case 400: return 2;
    default: return -1;
    }
}

// The general page.

OrigGeneral::OrigGeneral(DwgLibraries& dwg)
    : Form("General"),
      dwg_(dwg),
      preview_(new QLabel),
      type_(AddFact(*this, "type", "Type:")),
      date_(AddFact(*this, "date", "Modified:")),
      size_(AddFact(*this, "size", "Size:")),
      file_(AddFact(*this, "file", "File:"))
{
    preview_->setFixedSize(PreviewSide, PreviewSide);
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setFrameShape(QFrame::StyledPanel);
    preview_->setWordWrap(true);
    AddRow("preview", "Preview:", preview_);
    preview_->setObjectName("preview");
}

void OrigGeneral::SetFacts(const std::string& path, const std::string& type,
                           const std::string& date, const std::string& size)
{
    path_ = path;
    file_->setText(ui::ToQt(path));
    type_->setText(ui::ToQt(type));
    date_->setText(ui::ToQt(date));
    size_->setText(ui::ToQt(size));
}

void OrigGeneral::DrawPreview(FileFormat format)
{
    preview_->clear();
    if (records::IsCad(format) && !path_.empty() && dwg_.Conversion()) {
        QImage picture(PreviewSide - 4, PreviewSide - 4, QImage::Format_ARGB32);
        const std::span pixels(reinterpret_cast<std::uint32_t*>(picture.bits()),
                               static_cast<std::size_t>(picture.width()) * picture.height());
        if (dwg_.Conversion()->DrawPreview(path_, pixels, picture.width(), picture.height())) {
            preview_->setPixmap(QPixmap::fromImage(picture));
            return;
        }
    }
    if (format == FileFormat::Rzm && !documentPicture_.isNull()) {
        preview_->setPixmap(QPixmap::fromImage(documentPicture_));
        return;
    }
    preview_->setText(ui::ToQt(msg::NoPreview().text));
}

// The page of a file that another program opens.

OrigUnknown::OrigUnknown()
    : Form("Other Type"),
      programText_(AddFact(*this, "program", "Opened by:")),
      patternText_(AddFact(*this, "pattern", "Files:")),
      icon_(new QLabel)
{
    AddRow("icon", {}, icon_);
    icon_->setObjectName("icon");
    AddButton("openWith", "Open &With...", [this] { OnOpenWith(); });
}

void OrigUnknown::Show(const std::string& path)
{
    path_ = path;
    program_ = jobs::AssociatedProgram(path);
    programText_->setText(ui::ToQt(program_));
    patternText_->setText(ui::ToQt(jobs::AssociationPattern(path)));
    icon_->setPixmap(jobs::ProgramIcon(program_, path).pixmap(32, 32));
}

void OrigUnknown::OnOpenWith()
{
    const auto chosen =
        ui::PromptOpenFile(this, {.title = msg::OpenWithTitle,
                                  .filter = "Programs|*|",
                                  .start = program_.empty() ? std::string() : program_});
    if (!chosen)
        return;
    jobs::Associate(path_, *chosen);
    Show(path_);
    NoteChange();
}

// The texts of a layered document.

CArchivePage::CArchivePage() : Form("Document Information")
{
    const std::pair<const char*, const char*> fields[TextCount] = {
        {"account", "&Account:"}, {"project", "&Project:"},       {"description", "&Description:"},
        {"issue", "&Issue:"},     {"discipline", "Dis&cipline:"}, {"vault", "&Vault:"},
        {"sheet", "&Sheet:"},     {"client", "C&lient:"}};
    for (std::size_t i = 0; i < TextCount; ++i)
        texts_[i] = AddFact(*this, fields[i].first, fields[i].second);
}

void CArchivePage::Show(const Texts& texts)
{
    for (std::size_t i = 0; i < TextCount; ++i)
        texts_[i]->setText(ui::ToQt(texts[i]));
}

// Plain text.

CAsciiPage::CAsciiPage(Settings& settings, InputValues& input)
    : Form("Text"), settings_(settings), input_(input)
{
    const AsciiValues& ascii = input.Ascii;
    faceName_ = ascii.FontName;
    fontSize_ = std::to_string(ascii.FontSize);
    characterSpacingNumber_ = ascii.CharacterSpacing / 10.0;
    lineSpacingNumber_ = ascii.LineSpacing / 10.0;
    characterRotation_ = std::to_string(ascii.CharacterRotation);
    baselineRotation_ = std::to_string(ascii.BaselineRotation);
    fill_ = ascii.FillText;

    BeginGroup("Font");
    QLineEdit* face = AddText("faceName", "&Font:", faceName_);
    face->setReadOnly(true);
    AddButton("chooseFont", "C&hoose Font...", [this] { ChooseFont(); });
    auto* size = AddNumber("fontSize", "Si&ze:",
                           {[this] { return LeadingInteger(fontSize_).value_or(0); },
                            [this](int points) { fontSize_ = std::to_string(points); }},
                           1, 9999);
    size->setSuffix(" pt");
    AddRadios("fill", "Glyphs:", fill_,
              {{msg::TextFilled().text, 0}, {msg::TextOutlined().text, 1}});

    BeginGroup("Spacing");
    const auto addSpacing = [this](const char* name, const char* label, double& number) {
        QDoubleSpinBox* spin = AddReal(name, label, number, -1.0, 10.0, 1);
        spin->setSingleStep(0.1);
        return spin;
    };
    addSpacing("characterSpacing", "&Between characters:", characterSpacingNumber_);
    addSpacing("lineSpacing", "Between &lines:", lineSpacingNumber_);

    BeginGroup("Rotation");
    const auto addRotation = [this](const char* name, const char* label, std::string& degrees) {
        QSpinBox* spin = AddNumber(name, label,
                                   {[&degrees] { return LeadingInteger(degrees).value_or(0); },
                                    [&degrees](int value) { degrees = std::to_string(value); }},
                                   0, 359);
        spin->setWrapping(true);
        spin->setSuffix(QStringLiteral(" °"));
        return spin;
    };
    addRotation("characterRotation", "Of each &character:", characterRotation_);
    addRotation("baselineRotation", "Of the base li&ne:", baselineRotation_);
}

void CAsciiPage::ChooseFont()
{
    QFontDialog dialog(this);
    dialog.setOption(QFontDialog::ScalableFonts);
    QFont font(ui::ToQt(faceName_));
    font.setPointSize(std::clamp(LeadingInteger(fontSize_).value_or(10), 10, 9999));
    dialog.setCurrentFont(font);
    if (ui::RunModal(dialog) != QDialog::Accepted)
        return;
    const QFont chosen = dialog.selectedFont();
    faceName_ = chosen.family().isEmpty() ? "<None Selected>" : ui::FromQt(chosen.family());
    fontSize_ = std::to_string(chosen.pointSize());
    findChild<QLineEdit*>("faceName")->setText(ui::ToQt(faceName_));
    findChild<QSpinBox*>("fontSize")->setValue(chosen.pointSize());
    NoteChange();
}

void CAsciiPage::OnOK()
{
    Store();
    const auto tenths = [](double units) { return static_cast<int>(std::floor(units * 10 + 0.5)); };
    const AsciiValues ascii = {
        .FontName = faceName_,
        .FontSize = LeadingInteger(fontSize_).value_or(0),
        .CharacterSpacing = tenths(characterSpacingNumber_),
        .LineSpacing = tenths(lineSpacingNumber_),
        .CharacterRotation = LeadingInteger(characterRotation_).value_or(0),
        .BaselineRotation = LeadingInteger(baselineRotation_).value_or(0),
        .FillText = fill_,
    };
    const std::string group = "FILE_PROCESSING/ASCII/";
    const bool stored =
        settings_.SetSettingString(group + "FONTNAME", ascii.FontName) &&
        settings_.SetSettingInt(group + "FONTSIZE", ascii.FontSize) &&
        settings_.SetSettingInt(group + "CHARACTERSPACING", ascii.CharacterSpacing) &&
        settings_.SetSettingInt(group + "LINESPACING", ascii.LineSpacing) &&
        settings_.SetSettingInt(group + "CHARACTERROTATION", ascii.CharacterRotation) &&
        settings_.SetSettingInt(group + "BASELINEROTATION", ascii.BaselineRotation) &&
        settings_.SetSettingInt(group + "FILLTEXT", ascii.FillText);
    input_.Ascii = ascii;
    ApplyAsciiSettings(input_);
    if (!stored)
        throw platform::Error(msg::TextSettingsNotStored());
}

records::TextProcessing CAsciiPage::Packed() const
{
    const auto spacing = [](double units) { return static_cast<int>((units + 1.0) * 100) & 0xFFF; };
    return {.CharacterSpacing = spacing(characterSpacingNumber_),
            .LineSpacing = spacing(lineSpacingNumber_),
            .FillText = fill_ != 0,
            .FontSize = LeadingInteger(fontSize_).value_or(0) & 0x7F,
            .BaselineRotation = LeadingInteger(baselineRotation_).value_or(0),
            .CharacterRotation = LeadingInteger(characterRotation_).value_or(0),
            .FaceName = std::string(platform::CutUtf8(faceName_, 31))};
}

// CalComp.

CCalcompPage::CCalcompPage(InputValues& input) : PlotterPage("CalComp", input.CalcompResolution)
{
    AddPlotterResolution(*this, record_.Resolution, "steps", "&Steps per inch:", 16384);
    BeginGroup("Records");
    AddBoundNumber(*this, "sync", "S&ync character:", 0, 48, record_.Sync);
    AddBoundNumber(*this, "endOfRecord", "&End of record:", 0, 48, record_.EndOfRecord);
    AddRadios("doubleSync", "Sync characters:", record_.DoubleSync,
              {{"&One", false}, {"&Two", true}});
    AddCheck("specialFraming", "Records have a check&sum or a special end", record_.SpecialFraming);
}

// HP-GL.

CHpglPage::CHpglPage(InputValues& input) : PlotterPage("HP-GL", input.HpglResolution)
{
    AddPlotterResolution(*this, record_.Resolution, "units", "&Units per inch:", 4096);
}

// Raster files.

CRasterInfoPage::CRasterInfoPage() : Form("Raster")
{
    texts_ = {AddFact(*this, "imageWidth", "Width:"), AddFact(*this, "imageLength", "Height:"),
              AddFact(*this, "tileLength", "Strip or tile length:"),
              AddFact(*this, "tileWidth", "Strip or tile width:"),
              AddFact(*this, "resolution", "Resolution:")};
}

void CRasterInfoPage::Show(const records::Image& drawing)
{
    std::array<std::string, 5> texts;
    const auto pixels = [](std::uint32_t count) { return msg::PixelCount(count).text; };
    if (const auto* cals = drawing.DecoderState.Get<imaging::CalsInfo>()) {
        texts = {pixels(cals->width), pixels(cals->height), pixels(cals->width),
                 pixels(cals->height), ""};
    } else if (const auto* tiff = drawing.DecoderState.Get<imaging::TiffInfo>()) {
        texts = {pixels(tiff->imageWidth), pixels(tiff->imageLength), pixels(tiff->tileLength),
                 pixels(tiff->tileWidth), ""};
    }
    if (drawing.HorzDPI > 0)
        texts[4] = fmt::format("{} dpi", drawing.HorzDPI);
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts_[i]->setText(ui::ToQt(texts[i]));
}

// CGM.

CCgmPage::CCgmPage() : Form("CGM"), output_(AddFact(*this, "output", "Converted into:"))
{
    AddNote("note", "The metafile is converted as it is; it has no settings of its own.");
}

void CCgmPage::Show(const ConverterOptions* options)
{
    output_->setText(options && !options->OutputPath.empty() ? ui::ToQt(options->OutputPath)
                                                             : QString("(not yet)"));
}

} // namespace shopfloor
