// Fits a drawing to the output: resolution, the turn for the folder, the roll, the page.
#pragma once

#include "graphics/rolls/roll_choice.h"
#include "plotengine/print/pjl.h"
#include "plotengine/print/sheet_order.h"

namespace plotengine {

class EngineMessages;

struct PlacedSheet {
    /// An open copy, turned as it lies on the page.
    records::Image drawing;
    /// The set's, with the folding that holds for this sheet.
    records::PrinterOptions options;
    graphics::SheetSize size;
    int resolution = 0;
    int bytesPerLine = 0;
    int pageLength = 0;
    std::optional<graphics::RollChoice> roll;
    /// The folder's delivery choice; 0 for a sheet that is not turned for it.
    int delivery = 0;
    /// The network plotter's drawer, when it is one that PJL can name.
    std::optional<PjlDrawer> pjlDrawer;
};

/// Lives as long as the engine, which asks only once whether another medium will do.
class SheetLayout {
public:
    SheetLayout(graphics::DeviceRolls& rolls, records::Destination output,
                const EngineMessages& messages)
        : rolls_(rolls), chooser_(rolls), output_(output), messages_(messages)
    {}

    /// May ask the operator. Throws SheetStopped when the sheet is not to be printed.
    [[nodiscard]] PlacedSheet Place(records::Image drawing, const records::PRINTING_SET& set);

private:
    [[nodiscard]] bool Is(records::Destination kinds) const { return HasAny(output_, kinds); }
    void PlaceOnPlotter(PlacedSheet& sheet, const records::PRINTING_SET& set);
    void PlaceOnNetworkPlotter(PlacedSheet& sheet, const records::PRINTING_SET& set);
    void ChooseRoll(PlacedSheet& sheet, const records::PRINTING_SET& set);
    void SettlePage(PlacedSheet& sheet) const;

    graphics::DeviceRolls& rolls_;
    graphics::RollChooser chooser_;
    records::Destination output_;
    const EngineMessages& messages_;
};

/// The output kinds that are the plotter device.
inline constexpr records::Destination DeviceKinds =
    records::Destination::Xerox | records::Destination::Qyv | records::Destination::Marjel;

} // namespace plotengine
