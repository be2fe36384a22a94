#include "plugins/qyv/finishing_sheet.h"

#include "plugins/qyv/folder_page.h"
#include "plugins/sheets/collate_page.h"
#include "plugins/sheets/common_rows.h"
#include "plugins/sheets/properties_sheet.h"
#include "uistrings/output_sheets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QSpinBox>

namespace plugins {
namespace {

namespace ui = platform::ui;
using graphics::Finisher;
using records::PrinterOptions;

void AddSources(ui::Form& page, PrinterOptions& options, const Plotter& plotter)
{
    ui::Choices choices;
    for (const PaperSource& source : plotter.sources)
        choices.emplace_back(source.text);
    choices.emplace_back("&Manual feed");
    choices.emplace_back("&Automatic");

    page.BeginGroup("Paper source");
    QButtonGroup* drawers = page.AddRadios("drawer", {}, options.DrawerMode, choices);
    for (int drawer = 0; const PaperSource& source : plotter.sources) {
        QAbstractButton* button = drawers->button(drawer++);
        button->setEnabled(source.fitted);
        button->setHidden(source.text.empty());
    }
}

void FillDrawerPage(ui::Form& page, PrinterOptions& options, const Plotter& plotter)
{
    AddSources(page, options, plotter);
    page.BeginGroup("Copies");
    auto* copies = page.AddRadios("copies", {}, options.UseCopiesField,
                                  {{"Print &sets"}, {"Use each drawing's &copies"}});
    const auto printsSets = [copies] { return copies->checkedId() != 1; };
    page.EnableWhen(AddSetCount(page, options), printsSets);

    const bool allRolls = plotter.sources.back().fitted;
    auto* memory = page.AddCheck("setMemory", allRolls ? "&Use set memory" : "Sort By &Page",
                                 options.UseSetMemory);
    page.EnableWhen(memory, printsSets);
    const auto follow = [=] { memory->setChecked(memory->isChecked() && printsSets()); };
    QObject::connect(copies, &QButtonGroup::idClicked, memory, follow);
    follow();
}

void FillEarlierDrawerPage(ui::Form& page, PrinterOptions& options, const Plotter& plotter)
{
    AddSources(page, options, plotter);
    page.AddCheck("dropDown", "&Prefer rolls without special media", options.UseDropDown);
    page.BeginGroup("Copies");
    AddCopiesRows(page, options);
    page.EndGroup();
    const ui::Label delivery = plotter.otherDeliveryIsRack ? ui::Label(msg::DeliverToRack)
                                                           : ui::Label("Deliver at the &rear");
    page.AddCheck("delivery", delivery, options.DeliveryOption)
        ->setEnabled(plotter.hasOtherDelivery);
}

void FillStampPage(ui::Form& page, PrinterOptions& options, const Finisher& finisher)
{
    constexpr int LastStamp = 50;
    auto* stamp = page.AddCheck("stamp", "Print a &stamp", options.EnableStamping);
    page.EnableWhen(
        page.AddNumber("stampNumber", "Stamp &number:", options.StampNumber, 1, LastStamp), stamp);
    page.BeginGroup("Shade");
    page.AddRadios("stampShade", {}, options.StampGreyScale,
                   {{"Blac&k"}, {"&Dark grey"}, {"&Grey"}, {"L&ight grey"}});
    page.NextColumn();
    page.BeginGroup("Position");
    page.AddRadios("stampPosition", {}, options.StampPosition,
                   {{"&Top"}, {"&Middle"}, {"&Bottom"}});
    page.BeginGroup("Letters");
    page.AddRadios("stampSize", {}, options.FontSize, {{"&Large"}, {"Sm&all"}});
    page.setEnabled(finisher.stamp != 0);
}

void FillStackerPage(ui::Form& page, PrinterOptions& options, const Finisher& finisher)
{
    constexpr int FixedBin = 3;
    page.BeginGroup("Stacking");
    auto* method = page.AddRadios("binMethod", {}, options.BinMethod,
                                  {{"Fill bin &after bin"},
                                   {"A bin for each &set"},
                                   {"A bin for each &job"},
                                   {"Always the same &bin"}});
    page.AddCheck("binShift", "S&hift the sets", options.BinShift);
    page.NextColumn();
    QWidget* bins = page.BeginGroup("Bin");
    page.AddRadios("bin", {}, options.BinNumber, {{"&1"}, {"&2"}, {"&3"}, {"&4"}, {"&5"}, {"&6"}});
    page.EnableWhen(bins, [method] { return method->checkedId() == FixedBin; });
    page.setEnabled(finisher.bins != 0);
}

/// Folded packets go to the depositor, flat sheets to the baler.
void FillDeliveryPage(ui::Form& page, PrinterOptions& options, const Finisher& finisher)
{
    enum Deposit { Stacker, FirstBelt, SecondBelt, EitherBelt };
    enum Baling { Loose, EachSheet, EachSet };
    constexpr int TwoBelts = 2;

    page.BeginGroup("Depositor")->setEnabled(finisher.folder != 0);
    auto* deposit = page.AddRadios("deposit", {}, options.DepositDrawing,
                                   {{"&Stacker"}, {"Belt &1"}, {"Belt &2"}, {"&Either belt"}});
    deposit->button(FirstBelt)->setEnabled(finisher.deposit != 0);
    deposit->button(SecondBelt)->setEnabled(finisher.deposit == TwoBelts);
    deposit->button(EitherBelt)->setEnabled(finisher.deposit == TwoBelts);

    page.BeginGroup("Baler")->setEnabled(finisher.folder == 0);
    auto* baling = page.AddRadios("bale", {}, options.BaleDrawings,
                                  {{"Do &not bale"}, {"Bale each &drawing"}, {"Bale each se&t"}});
    baling->button(EachSheet)->setEnabled(finisher.copies == 1);
    baling->button(EachSet)->setEnabled(finisher.copies == 1);
}

} // namespace

bool ShowFinishingSheet(QWidget* parent, PrinterOptions& options, const Plotter& plotter,
                        const char* picture, ui::Form* extraPage)
{
    const bool earlier = plotter.IsEarlier();
    const Finisher& finisher = plotter.finisher;
    PropertiesSheet sheet("Finishing Properties", parent, options, picture);
    CFolderPage folder(options, plotter);

    (earlier ? FillEarlierDrawerPage : FillDrawerPage)(sheet.AddPage("Paper"), options, plotter);
    sheet.AddPage(std::make_unique<CCollatePage>(options));
    if (!earlier)
        FillStampPage(sheet.AddPage("Stamp"), options, finisher);
    if (!earlier || finisher.folder != 0)
        sheet.AddPage(folder);
    if (!earlier || finisher.bins != 0)
        FillStackerPage(sheet.AddPage("Stacker"), options, finisher);
    FillDeliveryPage(sheet.AddPage("Delivery"), options, finisher);

    return sheet.Show(extraPage, [&] {
        options.FoldMode = 0;
        if (earlier) {
            options.UseSetMemory = false;
            options.FoldMode = sheet.WasShown(folder) ? std::max(folder.SelectedPreset(), 0) : -1;
        }
    });
}

} // namespace plugins
