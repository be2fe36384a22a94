#include "peers/options_dialogs/dialogs.h"

#include "platform/error.h"
#include "platform/registry.h"
#include "plugins/sheets/collate_page.h"
#include "plugins/sheets/common_rows.h"
#include "plugins/sheets/output_page.h"
#include "plugins/sheets/properties_sheet.h"

#include <QCheckBox>
#include <QSpinBox>

namespace peers {
namespace {

namespace ui = platform::ui;
using plugins::PropertiesSheet;
using records::PrinterOptions;

void AddPlotPages(PropertiesSheet& sheet, PrinterOptions& options)
{
    sheet.AddPage(std::make_unique<plugins::OutputPage>(options));
    plugins::AddResolutionRows(sheet.AddPage("Resolution"), options);
    ui::Form& lines = sheet.AddPage("Lines");
    lines.AddCheck("asRaster", "Send the sheet as a &raster", options.SendAsRtl);
    lines.AddCheck("thinLines", "All lines one dot &wide", options.AllLinesOnePixel);
    lines.AddCheck("blackLines", "All lines &black", options.AllLinesMono);
    lines.AddCheck("solidLines", "All lines &solid", options.AllLinesSolid);
}

void AddPostScriptPages(PropertiesSheet& sheet, PrinterOptions& options)
{
    constexpr int LastTray = 9;
    constexpr double WidestMargin = 2;
    AddPlotPages(sheet, options);
    ui::Form& page = sheet.AddPage("Paper");
    page.AddNumber("tray", "&Tray:", options.SelectedTray, 0, LastTray)
        ->setSpecialValueText("Automatic");
    const auto unit =
        options.PostScriptMetricMargin ? ui::LengthUnit::Millimetres : ui::LengthUnit::Inches;
    page.AddLength("margin", "&Margin:", options.PostScriptMargin, {unit, 1, false})
        ->SetRangeInches(0, WidestMargin);
    auto* duplex = page.AddCheck("duplex", "Print on &both sides", options.DuplexMode);
    page.EnableWhen(page.AddCheck("tumble", "Turn on the &short edge", options.Tumble), duplex);
    page.AddCheck("staple", "St&aple", options.Staple);
}

void AddWideFormatPages(PropertiesSheet& sheet, PrinterOptions& options)
{
    constexpr int LastStamp = 50;
    ui::Form& paper = sheet.AddPage("Paper");
    plugins::AddCopiesRows(paper, options);
    paper.AddChoice("media", "&Medium:", options.Media, {{"Bond"}, {"Vellum"}, {"Film"}});
    paper.AddChoice("format", "&Format:", options.PaperFormat,
                    {{"Automatic"}, {"A0"}, {"A1"}, {"A2"}, {"A3"}, {"A4"}});
    paper.AddChoice("rollFitting", "Without that &roll:", options.AvailableRollFitting,
                    {{"Wait for it"}, {"Take a wider one"}, {"Reduce the drawing"}});
    paper.AddCheck("manualFeed", "Manual f&eed", options.EnableManualFeed);

    ui::Form& finishing = sheet.AddPage("Finishing");
    finishing.AddChoice("foldOption", "&Folding:", options.FolderOptions,
                        {{"None"}, {"Fold"}, {"Fold and punch"}});
    finishing.AddChoice("foldMethod", "&Method:", options.FoldMethod,
                        {{"DIN"}, {"Kjelmar"}, {"AFNOR"}});
    const ui::LengthFormat dots{options.MetricUnits ? ui::LengthUnit::Millimetres
                                                    : ui::LengthUnit::Inches};
    finishing.AddLength("foldWidth", "Packet &width:", options.FoldWidth, dots)->setMinimum(0);
    finishing.AddLength("foldHeight", "Packet &length:", options.FoldHeight, dots)->setMinimum(0);
    finishing.AddLength("foldMargin", "&Binding edge:", options.FoldBinding, dots)->setMinimum(0);
    finishing.AddChoice("deposit", "&Deliver to:", options.DepositDrawing,
                        {{"Stacker"}, {"Belt 1"}, {"Belt 2"}});
    auto* stamp = finishing.AddCheck("stamp", "Print a &stamp", options.EnableStamping);
    finishing.EnableWhen(
        finishing.AddNumber("stampNumber", "Stamp &number:", options.StampNumber, 1, LastStamp),
        stamp);
}

void AddThreeRollPages(PropertiesSheet& sheet, PrinterOptions& options)
{
    constexpr int LargestVolume = 99;
    ui::Form& page = sheet.AddPage("Paper");
    page.AddChoice("drawer", "Paper &source:", options.DrawerMode,
                   {{"Roll 1"}, {"Roll 2"}, {"Roll 3"}, {"Manual feed"}, {"Automatic"}});
    page.AddCheck("paper34is30", "The &34-inch roll is 30 inches wide", options.Paper34is30);
    page.AddChoice("foldMode", "&Folding:", options.FoldMode,
                   {{"None"}, {"Program 1"}, {"Program 2"}});
    plugins::AddCopiesRows(page, options);
    auto* volume = page.AddCheck("useVolume", "&Keep the plotter running", options.UseVolume);
    page.EnableWhen(
        page.AddNumber("volume", "For this &many sheets:", options.VolumeCount, 1, LargestVolume),
        volume);
}

void AddNetworkPages(PropertiesSheet& sheet, PrinterOptions& options)
{
    ui::Form& page = sheet.AddPage("Paper");
    plugins::AddCopiesRows(page, options);
    // The print engine reads from there what the plotter's drawers hold.
    const platform::RegistryKey key(platform::RegistryRoot::LocalMachine,
                                    R"(SOFTWARE\quorrel\kzwXeroxPlotter\Settings)");
    page.AddText("drawers", "&Drawers:",
                 {[key] { return key.ReadString("Drawers").value_or(""); },
                  [key](const std::string& text) { key.WriteString("Drawers", text); }});
    page.AddNote("drawersNote", "The size and medium of each drawer in turn, such as "
                                "ISO_A1@FILM@ROLL_36@PAPER@ANY@ANY.");
    plugins::AddResolutionRows(sheet.AddPage("Resolution"), options);
}

struct Contents {
    const char* title;
    void (*addPages)(PropertiesSheet&, PrinterOptions&);
};

Contents ContentsOf(OptionsDialog dialog)
{
    switch (dialog) {
    case OptionsDialog::Hpgl: return {"HP-GL/2 Properties", AddPlotPages};
    case OptionsDialog::PostScript: return {"PostScript Properties", AddPostScriptPages};
    case OptionsDialog::WideFormat: return {"Wide-Format Printer Properties", AddWideFormatPages};
    case OptionsDialog::ThreeRollPlotter: return {"Plotter Properties", AddThreeRollPages};
    case OptionsDialog::NetworkPlotter: break;
    }
    return {"Network Plotter Properties", AddNetworkPages};
}

} // namespace

bool ShowOptionsDialog(OptionsDialog dialog, QWidget* parent, PrinterOptions* options,
                       const char* picture, ui::Form* extraPage) noexcept
{
    return options != nullptr && platform::Guarded(false, [&] {
               const Contents contents = ContentsOf(dialog);
               PropertiesSheet sheet(contents.title, parent, *options, picture);
               contents.addPages(sheet, *options);
               sheet.AddPage(std::make_unique<plugins::CCollatePage>(*options));
               return sheet.Show(extraPage);
           });
}

} // namespace peers
