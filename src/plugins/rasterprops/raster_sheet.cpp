#include "plugins/rasterprops/raster_sheet.h"

#include "plugins/sheets/collate_page.h"
#include "plugins/sheets/common_rows.h"
#include "plugins/sheets/output_page.h"

#include <QButtonGroup>
#include <QCheckBox>

namespace plugins {
namespace {

namespace ui = platform::ui;

constexpr int CalsChoice = 0;
constexpr int Group4Choice = 1;

void AddFormatRows(ui::Form& page, records::PrinterOptions& options)
{
    page.BeginGroup("File format");
    auto* format = page.AddRadios("format", {}, options.FileFormat,
                                  {{"&CALS"},
                                   {"TIFF, &Group 4"},
                                   {"TIFF, G&roup 3"},
                                   {"TIFF, Pack&Bits"},
                                   {"TIFF, &uncompressed"}});
    auto* tiled = page.AddCheck("tiled", "&Tiled", options.UseTiledTiff);

    // A CALS file has no tiles.
    QObject::connect(format, &QButtonGroup::idClicked, tiled, [tiled](int choice) {
        if (choice == CalsChoice)
            tiled->setChecked(false);
    });
    QObject::connect(tiled, &QCheckBox::clicked, format, [format](bool on) {
        if (on && format->checkedId() == CalsChoice)
            format->button(Group4Choice)->setChecked(true);
    });
}

/// A stored byte as a switch, which keeps the byte's value while it stays on.
ui::Bound<bool> SwitchOf(std::uint8_t& stored)
{
    return {[&stored] { return stored != 0; },
            [&stored](bool on) { stored = on ? std::max<std::uint8_t>(stored, 1) : 0; }};
}

void AddPlotControlRows(ui::Form& page, records::PrinterOptions& options)
{
    page.BeginGroup("Plot control");
    auto* headers = page.AddCheck("headers", "Send plot-control &headers", options.UseJdxHeaders);
    auto* roll = page.AddRadios("roll", {}, options.WhichRoll,
                                {{"Roll &1"}, {"Roll &2"}, {"&Manual feed"}, {"&Automatic"}});
    for (QAbstractButton* button : roll->buttons())
        page.EnableWhen(button, headers);
    page.EnableWhen(page.AddCheck("longPlot", "&Long plot", SwitchOf(options.EnableLongPlot)),
                    headers);
    page.EnableWhen(page.AddCheck("poster", "&Poster mode", SwitchOf(options.PosterMode)), headers);
}

} // namespace

bool ShowRasterSheet(PropertiesSheet& sheet, records::PrinterOptions& options, ui::Form* extraPage)
{
    sheet.AddPage(std::make_unique<OutputPage>(options));
    AddResolutionRows(sheet.AddPage("Resolution"), options);
    sheet.AddPage(std::make_unique<CCollatePage>(options));
    ui::Form& page = sheet.AddPage("Options");
    AddPlotControlRows(page, options);
    page.NextColumn();
    AddFormatRows(page, options);
    return sheet.Show(extraPage);
}

bool ShowKlvRasterSheet(PropertiesSheet& sheet, records::PrinterOptions& options,
                        ui::Form* extraPage)
{
    ui::Form& page = sheet.AddPage("Raster Files");
    AddOutputFolder(page, options);
    page.BeginGroup("Resolution");
    AddResolutionRows(page, options);
    AddFormatRows(page, options);
    return sheet.Show(extraPage, [&options] {
        options.UseJdxHeaders = false;
        options.EnableLongPlot = options.PosterMode = 0;
        options.WriteToQueue = options.WriteJobFile = false;
        options.CalsOutMode = records::OutputMode::File;
    });
}

} // namespace plugins
