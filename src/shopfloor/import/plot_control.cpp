#include "shopfloor/import/plot_control.h"

#include "platform/text.h"
#include "plotengine/jdx/jdx_interpreter.h"
#include "records/image.h"
#include "records/printer_options.h"

#include <algorithm>

namespace shopfloor::importing {
namespace {

using platform::EqualsNoCase;
using Pairs = plotengine::JdxInterpreter::Pairs;

constexpr std::uint16_t FoldingRecord = 22;
constexpr std::uint16_t DeliveryRecord = 23;

/// The one way in which folding differs from the engine's: a binding edge of 0 removes the edge.
void ApplyJdxFolding(Pairs pairs, records::Image& drawing)
{
    for (const auto& [key, value] : pairs) {
        if (EqualsNoCase(key, "BE") && platform::LeadingReal(value) == 0)
            drawing.Fold.FoldBinding = 0;
    }
}

void ApplyJdxDelivery(Pairs pairs, records::Image& drawing, records::PrinterOptions& options)
{
    constexpr int FirstBinMethod = 4;
    constexpr int LastBinMethod = 7;
    constexpr unsigned LastBin = 5;
    for (const auto& [key, value] : pairs) {
        const int number = platform::LeadingInteger(value);
        if (EqualsNoCase(key, "DE")) {
            if (number >= 0 && number < FirstBinMethod)
                options.DepositDrawing = drawing.Fold.FolderOptions = number;
            else if (number >= FirstBinMethod && number <= LastBinMethod)
                options.BinMethod = number - FirstBinMethod;
        } else if (EqualsNoCase(key, "OU")) {
            options.BaleDrawings = number;
        } else if (EqualsNoCase(key, "BN")) {
            // Bins count from 1; any number that is no bin means the last.
            const unsigned bin = static_cast<unsigned>(number) - 1;
            options.BinNumber = static_cast<int>(std::min(bin, LastBin));
            drawing.BinNumber = static_cast<int>(std::min(bin & UINT8_MAX, LastBin));
        } else if (EqualsNoCase(key, "JO")) {
            options.BinShift = drawing.Jog = static_cast<std::uint8_t>(number) != 0;
        }
    }
}

} // namespace

bool ApplyJdxToImage(records::Image& drawing, records::PrinterOptions& options,
                     records::LABEL_INFO& textSheet)
{
    plotengine::JdxInterpreter shared(drawing, textSheet);
    const auto onRecord = [&](std::uint16_t record, Pairs pairs) {
        shared.JdxCallback(record, pairs);
        if (record == FoldingRecord)
            ApplyJdxFolding(pairs, drawing);
        else if (record == DeliveryRecord)
            ApplyJdxDelivery(pairs, drawing, options);
    };
    return imaging::JdxParser("2.0").ParseFromFile(drawing.PlotControlFileName, onRecord);
}

} // namespace shopfloor::importing
