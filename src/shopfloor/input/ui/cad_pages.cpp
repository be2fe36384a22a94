#include "shopfloor/input/ui/cad_pages.h"

#include "platform/messenger.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui/file_prompts.h"
#include "shopfloor/input/cad/dwg_libraries.h"
#include "shopfloor/input/cad/scale_fraction.h"
#include "shopfloor/input/ui/typed_number.h"
#include "uistrings/input.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace shopfloor {
namespace {

namespace ui = platform::ui;
using records::CadProcessing;
using records::Image;
using records::PlotArea;

constexpr int MostScaleStep = 3000;
constexpr const char* NoFact = " ---------";
/// A name field of the plot settings holds this many bytes, its zero included.
constexpr std::size_t NameField = 32;
constexpr std::size_t PathField = 260;
constexpr const char* FullSize = msg::CadScaleFullSize.wording.data();

constexpr int AreaIndex(PlotArea area)
{
    return static_cast<int>(area);
}

/// The scale's numbers: what is typed is kept, and the arrows stay within `least` and 3000.
ui::NumberEdit* AddScaleNumber(ui::Form& form, const char* name, const ui::Label& label, int least)
{
    ui::NumberEdit* edit = AddTypedNumber(form, name, label, least, MostScaleStep).edit;
    edit->Line()->setMaxLength(8);
    return edit;
}

void Select(QComboBox& list, const std::string& text)
{
    if (const int index = list.findText(ui::ToQt(text)); index >= 0)
        list.setCurrentIndex(index);
}

std::string Cut(const std::string& text, std::size_t field)
{
    return std::string(platform::CutUtf8(text, field - 1));
}

void CopyFolders(const records::TarnixPlotSettings& from, records::TarnixPlotSettings& to)
{
    to.FontName = from.FontName;
    to.SHXPath = from.SHXPath;
    to.XREFPath = from.XREFPath;
}

} // namespace

const std::array<ScaleButton, 21> ScaleButtons = {{
    {1120, 1, FullSize, "1=1"},     {1124, 2, "50%", "6=12"},       {1119, 4, "25%", "3=12"},
    {1121, 10, "1/10", "1=10"},     {1137, 20, "1/20", "1=20"},     {1129, 30, "1/30", "1=30"},
    {1127, 40, "1/40", "1=40"},     {1144, 50, "1/50", "1=50"},     {1134, 60, "1/60", "1=60"},
    {1123, 100, "1/100", "1=100"},  {1143, 12, "1\"", "1=12"},      {1142, 16, "3/4\"", "1=16"},
    {1136, 18, "2/3\"", "1=18"},    {1141, 24, "1/2\"", "1=24"},    {1140, 32, "3/8\"", "1=32"},
    {1122, 48, "1/4\"", "1=48"},    {1135, 64, "3/16\"", "1=64"},   {1130, 96, "1/8\"", "1=96"},
    {1128, 128, "3/32\"", "1=128"}, {1139, 192, "1/16\"", "1=192"}, {1138, 0, "&Fit", "&Fit"},
}};

int ScaleIndexOf(int scale)
{
    for (std::size_t i = 0; i < ScaleButtons.size(); ++i) {
        if (ScaleButtons[i].scale == scale)
            return static_cast<int>(i);
    }
    return -1;
}

// The base of the first pages.

CTarnixScalePage::CTarnixScalePage(const ui::Label& title, const CadPageLinks& links)
    : Form(title), links_(links)
{}

CadProcessing CTarnixScalePage::LoadChoices(Image& drawing)
{
    drawing_ = &drawing;
    frozen_ = false;
    CadProcessing cad = drawing.ProcessingSettings.Cad();
    if (cad.ScaleNumerator == 0) {
        cad.ScaleNumerator = 1;
        drawing.ProcessingSettings.Set(cad);
    }
    record_.PlotBy = cad.PlotBy;
    record_.TileMode = cad.TileMode;
    record_.UseMetric = cad.UseMetric;
    record_.ViewName = cad.ViewName;
    plotArea_ = static_cast<int>(cad.PlotBy);
    scale_ = cad.Scale;
    numerator_ = cad.ScaleNumerator;
    // Until the library says what the drawing holds, the view is the one that it was given.
    views_->clear();
    if (!cad.ViewName.empty())
        views_->addItem(ui::ToQt(cad.ViewName));
    return cad;
}

CadProcessing CTarnixScalePage::CommitChoices(Image& drawing)
{
    ReadTypedScale();
    Store();
    if (links_.folders)
        links_.folders->CopyTo(record_);
    for (records::TarnixPlotSettings* other : {links_.callerRecord, links_.programFolders}) {
        if (other)
            CopyFolders(record_, *other);
    }
    record_.PlotBy = static_cast<PlotArea>(plotArea_);
    CadProcessing cad = drawing.ProcessingSettings.Cad();
    cad.ViewName = record_.ViewName;
    cad.PlotBy = record_.PlotBy;
    cad.UseMetric = record_.UseMetric;
    cad.Scale = scale_;
    cad.ScaleNumerator = numerator_;
    return cad;
}

void CTarnixScalePage::AddPlotArea()
{
    BeginGroup("Plot");
    plotAreas_ = AddRadios("plotArea", {}, plotArea_,
                           {{"&Extents", 0}, {"&Limits", 1}, {"&Display", 2}, {"Named &view:", 3}});
    views_ = new QComboBox;
    AddRow("view", {}, views_);
    views_->setObjectName("view");
    Bind([this] { Select(*views_, record_.ViewName); },
         [this] { record_.ViewName = Cut(ui::FromQt(views_->currentText()), NameField); });
}

void CTarnixScalePage::AddScaleChoice()
{
    BeginGroup("Scale");
    auto* grid = new QWidget;
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins({});
    scales_ = new QButtonGroup(this);
    for (std::size_t i = 0; i < ScaleButtons.size(); ++i) {
        auto* button = new QRadioButton;
        button->setObjectName(QString("scale%1").arg(ScaleButtons[i].id));
        scales_->addButton(button, static_cast<int>(i));
        layout->addWidget(button, static_cast<int>(i % 7), static_cast<int>(i / 7));
    }
    AddRow("scales", {}, grid);
    ShowLabels(0);
    labelModes_ =
        AddRadios("labelMode", "Labels:", labelMode_, {{"Desc&riptive", 0}, {"&Ratios", 1}});
    connect(labelModes_, &QButtonGroup::idClicked, this, &CTarnixScalePage::ShowLabels);

    scaleEdit_ = AddScaleNumber(*this, "scale", "Drawing &units:", 0);
    numeratorEdit_ = AddScaleNumber(*this, "numerator", "&Plotted units:", 1);
    connect(scales_, &QButtonGroup::idClicked, this, [this](int index) {
        scale_ = ScaleButtons[index].scale;
        numerator_ = 1;
        UpdateScale();
    });
    const auto typed = [this] {
        if (frozen_)
            return;
        scale_ = LeadingInteger(ui::FromQt(scaleEdit_->Line()->text())).value_or(0);
        numerator_ = LeadingInteger(ui::FromQt(numeratorEdit_->Line()->text())).value_or(1);
        const int index = ScaleIndexOf(scale_);
        if (index >= 0)
            scales_->button(index)->setChecked(true);
        else if (QAbstractButton* checked = scales_->checkedButton()) {
            scales_->setExclusive(false);
            checked->setChecked(false);
            scales_->setExclusive(true);
        }
        WriteScale();
    };
    connect(scaleEdit_->Line(), &QLineEdit::textEdited, this, typed);
    connect(numeratorEdit_->Line(), &QLineEdit::textEdited, this, typed);
}

void CTarnixScalePage::AddUnits()
{
    QCheckBox* metric = AddCheck("metric", "&Metric units", record_.UseMetric);
    metric->setToolTip(ui::ToQt(msg::CadMetricUnitsTip().text));
}

void CTarnixScalePage::ShowLabels(int mode)
{
    labelMode_ = mode;
    for (std::size_t i = 0; i < ScaleButtons.size(); ++i) {
        const ScaleButton& button = ScaleButtons[i];
        scales_->button(static_cast<int>(i))->setText(mode == 1 ? button.ratio : button.label);
    }
}

void CTarnixScalePage::ShowScale()
{
    scaleEdit_->Line()->setText(QString::number(scale_));
    numeratorEdit_->Line()->setText(QString::number(numerator_));
    const int index = ScaleIndexOf(scale_);
    scales_->setExclusive(false);
    for (QAbstractButton* button : scales_->buttons())
        button->setChecked(scales_->id(button) == index);
    scales_->setExclusive(true);
}

void CTarnixScalePage::UpdateScale()
{
    ShowScale();
    WriteScale();
}

void CTarnixScalePage::WriteScale() const
{
    if (frozen_ || !drawing_)
        return;
    CadProcessing cad = drawing_->ProcessingSettings.Cad();
    cad.Scale = scale_;
    cad.ScaleNumerator = numerator_;
    drawing_->ProcessingSettings.Set(cad);
}

void CTarnixScalePage::ReadTypedScale()
{
    const ScaleFraction typed = shopfloor::ReadTypedScale(
        ui::FromQt(scaleEdit_->Line()->text()), ui::FromQt(numeratorEdit_->Line()->text()));
    scale_ = typed.denominator;
    numerator_ = typed.numerator;
    ShowScale();
}

// The first page of the DWG library.

CTarnixPage1::CTarnixPage1(DwgLibraries& dwg, const CadPageLinks& links)
    : CTarnixScalePage("Plot", links), dwg_(dwg)
{
    AddPlotArea();
    layouts_ = AddChoice("layout", "La&yout:", ui::Unbound(-1), {});
    AddCheck("savedExtents", "Use the drawing's sa&ved extents", savedExtents_);
    AddUnits();
    NextColumn();
    AddScaleChoice();
}

void CTarnixPage1::LoadFromImage(Image& drawing)
{
    const CadProcessing cad = LoadChoices(drawing);
    record_.UseSavedExtents = savedExtents_ = cad.UseSavedExtents;
    infoRead_ = readWithLists_ = false;
    layouts_->clear();
    if (!drawing.LayoutName.empty())
        layouts_->addItem(ui::ToQt(drawing.LayoutName));
    Load();
    UpdateScale();
    ReadDrawingInfo();
}

void CTarnixPage1::Commit(Image& drawing)
{
    CadProcessing cad = CommitChoices(drawing);
    cad.UseSavedExtents = record_.UseSavedExtents = savedExtents_;
    drawing.ProcessingSettings.Set(cad);
    drawing.LayoutName = Cut(ui::FromQt(layouts_->currentText()), PathField);
}

void CTarnixPage1::ReadDrawingInfo()
{
    if (!drawing_ || !records::IsCad(drawing_->FileFormat))
        return;
    const bool withLists = links_.info != nullptr;
    if (infoRead_ && (readWithLists_ || !withLists))
        return;
    infoRead_ = true;
    readWithLists_ = withLists;
    DwgConversionLibrary* conversion = dwg_.Conversion();
    DwgProcessingLibrary* processing = dwg_.Processing();
    if (!conversion && !processing) {
        platform::Tell(msg::NoDwgConverter());
        return;
    }
    if (links_.info)
        links_.info->Clear();
    views_->clear();
    layouts_->clear();
    plotAreas_->button(AreaIndex(PlotArea::NamedView))->setEnabled(true);
    views_->setEnabled(true);

    if (processing && (drawing_->FileFormat == records::FileFormat::Dwg2004 || !conversion)) {
        const CadLayoutLists lists = processing->FillCadLayoutLists(drawing_->FileName);
        for (const std::string& view : lists.views)
            Fill(View, view.c_str());
        for (const std::string& layout : lists.layouts)
            Fill(Layout, layout.c_str());
        if (!lists.currentLayout.empty())
            Fill(CurrentLayout, lists.currentLayout.c_str());
    } else {
        records::TarnixPlotSettings folders = record_;
        if (links_.folders)
            links_.folders->CopyTo(folders);
        conversion->ReadInfo(drawing_->FileName, folders, *this, withLists);
    }

    CadProcessing cad = drawing_->ProcessingSettings.Cad();
    record_.TileMode = cad.TileMode;
    if (views_->count() == 0) {
        if (cad.PlotBy == PlotArea::NamedView) {
            cad.PlotBy = PlotArea::Extents;
            drawing_->ProcessingSettings.Set(cad);
        }
        if (record_.PlotBy == PlotArea::NamedView)
            record_.PlotBy = PlotArea::Extents;
        if (plotArea_ == AreaIndex(PlotArea::NamedView)) {
            plotArea_ = AreaIndex(PlotArea::Extents);
            plotAreas_->button(AreaIndex(PlotArea::Extents))->setChecked(true);
        }
        plotAreas_->button(AreaIndex(PlotArea::NamedView))->setEnabled(false);
        views_->setEnabled(false);
    } else if (!cad.ViewName.empty()) {
        Select(*views_, cad.ViewName);
    }
    if (!drawing_->LayoutName.empty())
        Select(*layouts_, drawing_->LayoutName);
    if (links_.info)
        links_.info->SelectFirstChoice();
}

void CTarnixPage1::Fill(int code, const char* text)
{
    const std::string line = text ? text : "";
    switch (code) {
    case View: views_->addItem(ui::ToQt(line)); break;
    case Layout: layouts_->addItem(ui::ToQt(line)); break;
    case CurrentLayout: Select(*layouts_, line); break;
    default:
        if (!links_.info)
            break;
        if (code >= FirstFact && code <= LastFact)
            links_.info->SetFact(code, line);
        else if (code == ListA || code == ListB)
            links_.info->AddToList(code - ListA, line);
        else if (code == Choice)
            links_.info->AddPlotterChoice(line);
        break;
    }
}

// The first page of the batch plot.

CTarnixPage1r::CTarnixPage1r(const CadPageLinks& links) : CTarnixScalePage("Plot", links)
{
    AddPlotArea();
    AddUnits();
    BeginGroup("Options");
    AddCheck("fillAdjust", "&Adjust fills", options_.FillAdjust);
    AddCheck("hideLines", "&Hide lines", options_.HideLines);
    AddCheck("thirdOption", "Plot &to the paper's edge", options_.ThirdOption);
    NextColumn();
    AddScaleChoice();
}

void CTarnixPage1r::LoadFromImage(Image& drawing)
{
    options_ = LoadChoices(drawing).PlotOptions;
    Load();
    UpdateScale();
}

void CTarnixPage1r::Commit(Image& drawing)
{
    CadProcessing cad = CommitChoices(drawing);
    cad.PlotOptions = record_.PlotOptions = options_;
    drawing.ProcessingSettings.Set(cad);
}

// What the library found.

CTarnixPage2::CTarnixPage2() : Form("Drawing Information")
{
    const char* names[] = {"fact0", "fact1", "fact2", "fact3"};
    const char* labels[] = {"Drawing:", "Version:", "Units:", "Contents:"};
    for (std::size_t i = 0; i < facts_.size(); ++i)
        facts_[i] = AddValue(names[i], labels[i], NoFact);
    const char* listNames[] = {"fonts", "references"};
    const char* listLabels[] = {"&Fonts:", "&References:"};
    for (std::size_t i = 0; i < lists_.size(); ++i) {
        lists_[i] = new QListWidget;
        AddRow(listNames[i], listLabels[i], lists_[i]);
        lists_[i]->setObjectName(listNames[i]);
    }
    choices_ = Form::AddChoice("choice", "&Plotter:", ui::Unbound(-1), {});
}

void CTarnixPage2::Clear()
{
    for (QLabel* fact : facts_)
        fact->setText(NoFact);
    for (QListWidget* list : lists_)
        list->clear();
    choices_->clear();
}

void CTarnixPage2::SetFact(int index, const std::string& text)
{
    facts_.at(static_cast<std::size_t>(index))->setText(ui::ToQt(text));
}

void CTarnixPage2::AddToList(int list, const std::string& text)
{
    QListWidget* widget = lists_.at(static_cast<std::size_t>(list));
    if (widget->findItems(ui::ToQt(text), Qt::MatchExactly).isEmpty())
        widget->addItem(ui::ToQt(text));
}

void CTarnixPage2::AddPlotterChoice(const std::string& text)
{
    choices_->addItem(ui::ToQt(text));
}

void CTarnixPage2::SelectFirstChoice()
{
    if (choices_->count() > 0)
        choices_->setCurrentIndex(0);
}

// Fonts and folders.

CTarnixPage3::CTarnixPage3() : Form("Folders")
{
    QLineEdit* font = AddText("fontName", "Default &font:", fontName_, NameField - 1);
    AddButton("chooseFont", "C&hoose Font File...", [this, font] {
        const std::string start = shxPath_.substr(0, shxPath_.find(';'));
        const auto chosen = ui::PromptOpenFile(
            this, {.title = "Choose the Default Font", .filter = "Fonts|*.SHX||", .start = start});
        if (chosen && platform::FileNameOf(*chosen) != "*")
            font->setText(ui::ToQt(platform::FileNameOf(*chosen)));
    });
    QLineEdit* shx = AddText("shxPath", "F&ont folders:", shxPath_, PathField - 1);
    AddButton("addShxFolder", "Add Font Fol&der...", [this, shx] {
        Store();
        AppendFolder(shxPath_);
        shx->setText(ui::ToQt(shxPath_));
    });
    QLineEdit* xref = AddText("xrefPath", "&Reference folders:", xrefPath_, PathField - 1);
    AddButton("addXrefFolder", "Add Reference Fo&lder...", [this, xref] {
        Store();
        AppendFolder(xrefPath_);
        xref->setText(ui::ToQt(xrefPath_));
    });
}

void CTarnixPage3::Show(const records::TarnixPlotSettings& record)
{
    fontName_ = record.FontName;
    shxPath_ = record.SHXPath;
    xrefPath_ = record.XREFPath;
    Load();
}

void CTarnixPage3::CopyTo(records::TarnixPlotSettings& record)
{
    Store();
    record.FontName = fontName_;
    record.SHXPath = shxPath_;
    record.XREFPath = xrefPath_;
}

void CTarnixPage3::AppendFolder(std::string& list)
{
    const auto folder = ui::PromptFolder(this, {.title = "Add a Folder"});
    if (!folder)
        return;
    const std::string longer = list.empty() ? *folder : list + ';' + *folder;
    if (longer.size() < PathField)
        list = longer;
}

} // namespace shopfloor
