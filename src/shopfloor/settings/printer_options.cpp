#include "shopfloor/settings/printer_options.h"

#include "platform/bytes.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/station.h"
#include "platform/text.h"
#include "prefhost/key_icons.h"
#include "shopfloor/settings/exchange.h"
#include "shopfloor/settings/folders.h"
#include "uistrings/shopfloor_settings.h"

namespace shopfloor {

namespace {

using NetworkPrinter = PrintValues::NetworkPrinter;

constexpr std::string_view Section = "PLOTTER";
constexpr int ResolutionWithoutRasteriser = 300;
const std::string Group = "PRINT/SETTINGS/";
const std::string CheckDefinition = "CHECK | <EMPTY> | VIEW_ALWAYS | FALSE";

/// An option's key is its ini entry in capitals.
Key PrintKey(const char* section, const char* entry)
{
    return {Group + section + "/" + platform::ToUpper(entry), entry};
}

Key AdminKey(const char* entry)
{
    return {"QUEUE/ADMIN/" + platform::ToUpper(entry), entry};
}

/// A switch whose stored byte may say more than on: it keeps its value unless the switch changes.
void FlagByte(Exchange& exchange, const Key& key, std::uint8_t& stored)
{
    bool on = stored != 0;
    exchange.Flag(key, on);
    if (on != (stored != 0))
        stored = on ? 1 : 0;
}

void ListOptions(Exchange&& exchange, records::PrinterOptions& options,
                 int defaultResolution = records::BaseDpi)
{
    exchange.Flag(PrintKey("COLLATION", "DigitalCollation"), options.DigitalCollation, true);
    exchange.Flag(PrintKey("COLLATION", "ReverseCollation"), options.ReverseCollation, true);
    exchange.Flag(PrintKey("COLLATION", "MechanicalCollation"), options.MechanicalCollation);
    exchange.Flag({"PEN/DEFAULTS/SCALEPENS", "ScalePens"}, options.ScalePens, true);
    exchange.Number(PrintKey("DELIVERY", "BaleDrawings"), options.BaleDrawings);
    exchange.Number(PrintKey("DELIVERY", "DepositDrawing"), options.DepositDrawing);
    exchange.Number(PrintKey("XEROX", "FoldMode"), options.FoldMode);
    exchange.Flag(PrintKey("XEROX", "UseVolume"), options.UseVolume, true);
    exchange.Number(PrintKey("XEROX", "VolumeCount"), options.VolumeCount, 20);
    exchange.Number(PrintKey("ROLLS_SETS", "DrawerMode"), options.DrawerMode, 1);
    exchange.Flag(PrintKey("ROLLS_SETS", "UseDropDown"), options.UseDropDown, true);
    exchange.Flag(PrintKey("DELIVERY", "DeliveryOption"), options.DeliveryOption);
    exchange.Flag(PrintKey("ROLLS_SETS", "UseCopiesField"), options.UseCopiesField);
    exchange.Flag(PrintKey("ROLLS_SETS", "UseSetMemory"), options.UseSetMemory);
    exchange.Flag(PrintKey("XEROX", "Paper34is30"), options.Paper34is30, true);
    exchange.Number(PrintKey("ROLLS_SETS", "Sets"), options.Sets, 1);
    exchange.Number(PrintKey("GENERAL", "MinLength"), options.MinLength, 3200);
    exchange.Flag(PrintKey("STAMP", "EnableStamping"), options.EnableStamping);
    exchange.Flag(PrintKey("_Q250PAR", "EnableManualFeed"), options.EnableManualFeed);
    exchange.Number(PrintKey("STAMP", "StampNumber"), options.StampNumber, 1);
    exchange.Number(PrintKey("STAMP", "FontSize"), options.FontSize);
    exchange.Number(PrintKey("STAMP", "StampGreyScale"), options.StampGreyScale);
    exchange.Number(PrintKey("STAMP", "StampPosition"), options.StampPosition);
    exchange.Number(PrintKey("FOLD", "FolderOptions"), options.FolderOptions);
    exchange.Number(PrintKey("FOLD", "FoldMethod"), options.FoldMethod);
    exchange.Number(PrintKey("FOLD", "FoldOrientation"), options.FoldOrientation);
    exchange.Number(PrintKey("FOLD", "FoldBinding"), options.FoldBinding);
    exchange.Number(PrintKey("FOLD", "FoldWidth"), options.FoldWidth);
    exchange.Number(PrintKey("FOLD", "FoldHeight"), options.FoldHeight);
    exchange.Number(PrintKey("_Q250PAR", "PaperFormat"), options.PaperFormat);
    exchange.Number(PrintKey("_Q250PAR", "Media"), options.Media);
    exchange.Number(PrintKey("_Q250PAR", "AvailableRollFitting"), options.AvailableRollFitting);
    exchange.Flag({Group + "FOLD/USEJOBFOLD", "",
                   KeyDefinition{CheckDefinition, prefhost::IconFold, msg::SettingUseJobFold}},
                  options.UseJobFoldSettings);
    exchange.Number({"", "UseJobFoldSettings"}, options.UseJobFoldSettings);
    exchange.Number(PrintKey("OUTPUT", "CalsOutMode"), options.CalsOutMode);
    exchange.Number(PrintKey("OUTPUT", "CalsOutResolution"), options.CalsOutResolution,
                    defaultResolution);
    exchange.Path(PrintKey("OUTPUT", "CalsOutDirectory"), options.CalsOutDirectory);
    exchange.Flag(PrintKey("OPTIONS", "UseJdxHeaders"), options.UseJdxHeaders);
    FlagByte(exchange, PrintKey("OPTIONS", "EnableLongPlot"), options.EnableLongPlot);
    FlagByte(exchange, PrintKey("OPTIONS", "PosterMode"), options.PosterMode);
    exchange.Number(PrintKey("OPTIONS", "WhichRoll"), options.WhichRoll);
    exchange.Number(PrintKey("OPTIONS", "FileFormat"), options.FileFormat);
    exchange.Flag(PrintKey("OPTIONS", "UseTiledTiff"), options.UseTiledTiff);
    exchange.Flag(PrintKey("OPTIONS", "SendAsRtl"), options.SendAsRtl);
    exchange.Flag(PrintKey("OPTIONS", "AllLinesOnePixel"), options.AllLinesOnePixel);
    exchange.Flag(PrintKey("OPTIONS", "AllLinesMono"), options.AllLinesMono);
    exchange.Flag(PrintKey("OPTIONS", "AllLinesSolid"), options.AllLinesSolid);
    exchange.Path(AdminKey("ISO9000Label"), options.ISO9000Label);
    exchange.Path(AdminKey("ISO9000PenSet"), options.ISO9000PenSet);
    exchange.Number(AdminKey("ISO9000Enabled"), options.ISO9000Enabled);
    exchange.Number(AdminKey("ISO9000XOffset"), options.ISO9000XOffset);
    exchange.Number(AdminKey("ISO9000YOffset"), options.ISO9000YOffset);
    exchange.Number(AdminKey("ISO9000Origin"), options.ISO9000Origin);
    exchange.Number(PrintKey("STACKER", "BinMethod"), options.BinMethod);
    exchange.Number(PrintKey("STACKER", "BinNumber"), options.BinNumber);
    exchange.Flag(PrintKey("STACKER", "BinShift"), options.BinShift, true);
    exchange.Path(PrintKey("OUTPUT", "PrinterPort"), options.PrinterPort);
    exchange.Number(PrintKey("OUTPUT", "LptPort"), options.LptPort, 1);
    exchange.Number(PrintKey("OPTIONS", "Staple"), options.Staple);
    exchange.Flag(PrintKey("OPTIONS", "DuplexMode"), options.DuplexMode);
    exchange.Flag(PrintKey("GENERAL", "Tumble"), options.Tumble);
    exchange.Flag(PrintKey("OUTPUT", "WriteJobFile"), options.WriteJobFile);
    exchange.Flag(PrintKey("OUTPUT", "WriteToQueue"), options.WriteToQueue);
    exchange.Number(PrintKey("OPTIONS", "SelectedTray"), options.SelectedTray, -1);
    exchange.Hundredths({Group + "OPTIONS/POSTSCRIPT_MARGIN", "PostScript Margin"},
                        options.PostScriptMargin);
    exchange.Flag({Group + "OPTIONS/POSTSCRIPT_METRIC_MARGIN", "PostScript Metric Margin"},
                  options.PostScriptMetricMargin);
}

void ListPrintValues(Exchange&& exchange, PrintValues& print)
{
    exchange.Number({"PRINT/DEFAULTS/DEFAULTPRINTER"}, print.DefaultPrinter);
    exchange.Number({Group + "HPOUT/XRTLADJUST"}, print.XRtlAdjust);
    exchange.Number({Group + "GENERAL/MAXPRINTERWIDTH"}, print.MaxPrinterWidth);
    exchange.Flag({Group + "GENERAL/RTLGROUP4"}, print.RtlGroup4);
    exchange.Flag({Group + "GENERAL/USEOLDPATTERNS"}, print.UseOldPatterns);
    exchange.Number({Group + "GENERAL/MINPENWIDTH"}, print.MinPenWidth);

    records::BannerSettings& banner = print.Banner;
    exchange.Path({Group + "BANNER/BANNERFILE"}, banner.BannerFile);
    exchange.Number({Group + "BANNER/BANNERSIZEMODE"}, banner.SizeMode);
    exchange.Number({Group + "BANNER/BANNERWIDTH"}, banner.Width);
    exchange.Number({Group + "BANNER/BANNERHEIGHT"}, banner.Height);
    exchange.Number({Group + "BANNER/BANNERTRAILINGEDGE"}, banner.TrailingEdge);
    exchange.Number({Group + "BANNER/BANNERMODE"}, banner.PrintMode);
    exchange.Flag({Group + "BANNER/BANNERENABLED"}, banner.Enabled);
    exchange.Number({Group + "BANNER/BANNERMEDIA"}, banner.Media);
}

/// Despite its name no ini file: it holds the printer's entry twice, which is its only check.
std::string NetworkPrinterFile()
{
    return platform::JoinPath(platform::WindowsFolder(), "nqueue.ini");
}

std::optional<NetworkPrinter> ReadNetworkPrinter()
{
    if (!platform::CanReadFile(NetworkPrinterFile()))
        return std::nullopt;
    NetworkPrinter printer;
    const platform::Bytes stored = platform::ReadFileHead(NetworkPrinterFile(), 2 * printer.size());
    const auto half = std::span(stored).first(std::min(stored.size(), printer.size()));
    if (half.size() < printer.size() ||
        !std::ranges::equal(half, std::span(stored).subspan(half.size())))
        return std::nullopt;
    std::ranges::copy(half, printer.begin());
    return printer;
}

void WriteNetworkPrinter(const NetworkPrinter& printer)
{
    platform::Guarded([&] {
        platform::ReplaceFile(NetworkPrinterFile(),
                              platform::ByteWriter().Put(printer).Put(printer).View());
    });
}

} // namespace

void LoadGlobalPrinterOptions(Settings& settings, WorkingValues& values)
{
    LoadPrinterOptions(settings, values.Drawing.Units, values.Printer);

    PrintValues& print = values.Print;
    ListPrintValues(TreeLoader(settings), print);
    print.PrinterDelay = platform::IniFile::Load("win.ini").GetInt(Section, "PrinterDelay");

    const auto printer = ReadNetworkPrinter();
    print.DefaultNetworkPrinter = printer.value_or(NetworkPrinter{});
    if (!printer && (print.DefaultPrinter & PrintValues::NetworkPrinterBit) != 0)
        print.DefaultPrinter = 0;

    records::Media& media = print.Banner.Media;
    if (media < records::Media::Bond ||
        media > records::Media{records::BannerSettings::LastMediaCode})
        media = records::Media::Bond;
}

void SavePrinterOptions(Settings& settings, const WorkingValues& values)
{
    PrintValues print = values.Print;
    records::PrinterOptions options = values.Printer;
    WriteNetworkPrinter(print.DefaultNetworkPrinter);
    ListPrintValues(TreeSaver(settings), print);
    ListOptions(TreeSaver(settings), options);
}

void LoadPrinterOptions(Settings& settings, records::Units units, records::PrinterOptions& options)
{
    ListOptions(TreeLoader(settings), options);
    options.MetricUnits = units != records::Units::Inches;
    if (options.CalsOutDirectory.empty())
        options.CalsOutDirectory = DefaultOutputFolder;
}

int LoadPrinterOptions(Settings& settings, const platform::IniFile& queueFile,
                       bool rasteriserActive, records::PrinterOptions& options)
{
    ListOptions(IniLoader(queueFile, Section), options,
                rasteriserActive ? records::BaseDpi : ResolutionWithoutRasteriser);
    settings.GetValues("QUEUE/ADMIN/SUPPRESS", {CheckDefinition, prefhost::IconQueueAdmin,
                                                msg::SettingSuppress, msg::SettingSuppressHelp});
    return queueFile.GetInt(Section, "MinPenWidth", NoMinPenWidth);
}

void SavePrinterOptions(platform::IniFile& queueFile, records::PrinterOptions options)
{
    ListOptions(IniSaver(queueFile, Section), options);
}

} // namespace shopfloor
