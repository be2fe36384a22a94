#include "shopfloor/output/controller/controller_options.h"

#include "shopfloor/settings/exchange.h"

namespace shopfloor::output {
namespace {

void DefineKlv150Settings(Settings& settings)
{
    for (const char* folder : {"PRINT/KLV", "PRINT/KLV/KLV150"})
        settings.GetValues(folder, {"KEY| <EMPTY>| VIEW_NEVER"});
}

void ExchangeOptions(Exchange& exchange, records::PrinterOptions& options)
{
    const auto key = [](const char* name, std::string definition) {
        return Key{
            fmt::format("PRINT/KLV/KLV150/{}", name), {}, KeyDefinition{std::move(definition)}};
    };
    const auto number = [&](const char* name, int& value, int initial = 0) {
        exchange.Number(key(name, fmt::format("INT| <EMPTY>| VIEW_NEVER | {}", initial)), value);
    };
    const auto flag = [&](const char* name, bool& value) {
        exchange.Flag(key(name, "BOOL| <EMPTY>| VIEW_NEVER | FALSE"), value);
    };
    const bool metric = options.MetricUnits;
    number("WHICH_ROLL", options.WhichRoll, 10);
    number("FOLDER_OPTIONS", options.FolderOptions);
    number("FOLD_METHOD", options.FoldMethod);
    number("STAPLE", options.Staple);
    flag("ALL_LINES_MONO", options.AllLinesMono);
    number("ISO9000_ORIGIN", options.ISO9000Origin);
    number("ISO9000_Y_OFFSET", options.ISO9000YOffset, 1);
    flag("ALL_LINE_SOLID", options.AllLinesSolid);
    number("HALFTONE", options.TrailingMargin);
    number("FOLD_HEIGHT", options.FoldHeight, metric ? 297 : 12);
    number("FOLD_WIDTH", options.FoldWidth, metric ? 210 : 8);
    number("FOLD_BINDING", options.FoldBinding, metric ? 20 : 1);
    number("FOLD_ORIENTATION", options.FoldOrientation);
    flag("DUPLEX_MODE", options.DuplexMode);
    flag("ALL_LINES_ONE_PIXEL", options.AllLinesOnePixel);
    number("DEPOSIT_DRAWING", options.DepositDrawing);
    number("BIN_NUMBER", options.BinNumber);
    flag("SEND_AS_RTL", options.SendAsRtl);
    number("BIN_METHOD", options.BinMethod);
    // Without it a fixed cut would lose its whole inches at the next start.
    number("ISO9000_X_OFFSET", options.ISO9000XOffset);
}

} // namespace

void LoadKlv150Settings(Settings& settings, records::PrinterOptions& options)
{
    DefineKlv150Settings(settings);
    TreeLoader loader(settings);
    ExchangeOptions(loader, options);
}

void SaveKlv150Settings(Settings& settings, records::PrinterOptions options)
{
    DefineKlv150Settings(settings);
    TreeSaver saver(settings);
    ExchangeOptions(saver, options);
}

} // namespace shopfloor::output
