#pragma once

#include "imaging/vectorcode/code_sink.h"
#include "imaging/vectorcode/encoder.h"
#include "platform/bytes.h"
#include "plugins/converter/element_budget.h"
#include "plugins/hpgl/areas.h"

#include <array>
#include <functional>
#include <map>
#include <memory>

namespace plugins::hpgl {

/// How densely a line or an area is inked.
struct Screen {
    enum class Kind { Solid, Shade, Pattern };

    Kind kind = Kind::Solid;
    int value = 0; ///< percent of ink, or the number of a pattern

    bool operator==(const Screen&) const = default;
};

struct Ink {
    int pen = 1;
    std::int32_t colour = 0; ///< 0x00BBGGRR
    double width = 0;        ///< in dots
    Screen screen;
    bool opaque = false; ///< white covers what lies below

    bool operator==(const Ink&) const = default;
};

/// Where a sheet's plots go, a vector-code stream each.
class PlotTarget {
public:
    virtual ~PlotTarget() = default;

    /// A plot begins to draw. Its stream goes to the sink returned, which lasts until EndPlot.
    virtual imaging::CodeSink& BeginPlot() = 0;
    /// The stream of the plot begun last is whole in its sink.
    virtual void EndPlot() = 0;
};

/// Hands each plot to a function, whole in memory.
class PlotsInMemory final : public PlotTarget {
public:
    using Receiver = std::function<void(platform::Bytes stream)>;

    explicit PlotsInMemory(Receiver receiver) : receiver_(std::move(receiver)) {}

    imaging::CodeSink& BeginPlot() override;
    void EndPlot() override;

private:
    Receiver receiver_;
    imaging::CodeInMemory plot_;
};

/// One plot after another as vector code. It clips, rounds to dots, and writes an attribute only
/// when something is drawn with it.
class Sheet {
public:
    using PlotReceiver = PlotsInMemory::Receiver;

    /// The budget holds for all the plots of the sheet's file together.
    Sheet(std::string sourceName, PlotTarget& target, ElementBudget budget = ElementBudget());
    Sheet(std::string sourceName, PlotReceiver receiver, ElementBudget budget = ElementBudget());

    /// Nothing for no window.
    void SetWindow(std::optional<Box> window);
    const Box& Window() const { return window_; }

    void DefinePattern(int number, const imaging::JuvPattern& pattern);
    bool HasPattern(int number) const { return patterns_.contains(number); }

    void SetInk(const Ink& ink);

    /// A line of no length is a dot.
    void Line(Point from, Point to);
    void Fill(std::vector<Contour> contours, FillRule rule);
    /// The arguments of Encoder::RasterInfo, and the place that the picture covers.
    void Raster(platform::ByteView head, platform::ByteView rows, const Box& place);

    bool IsBlank() const { return !plot_; }

    /// Ends the plot in its target, unless it is blank.
    void Eject();

private:
    enum class Mark { Line, Area };

    /// A plot in the making, and the attributes that its stream has been told.
    struct Plot {
        imaging::Encoder encoder;
        std::array<std::optional<std::int32_t>, 256> colours;
        std::array<std::optional<int>, 256> widths;
        std::map<int, imaging::JuvPattern> patterns;
        std::optional<int> pen;
        std::array<Screen, 2> screens; ///< by Mark
        bool opaque = false;
        bool endsInLine = false; ///< the last element is a line in the current ink
    };

    Plot& CurrentPlot();
    /// Null when the ink leaves no trace.
    Plot* Prepare(Mark mark);
    void WriteScreen(Plot& plot, Mark mark, Screen screen);

    std::string sourceName_;
    std::unique_ptr<PlotTarget> ownTarget_;
    PlotTarget& target_;
    Box window_;
    std::map<int, imaging::JuvPattern> patterns_;
    Ink ink_;
    std::optional<Mark> preparedFor_;
    std::optional<Plot> plot_;
    ElementBudget budget_;
};

} // namespace plugins::hpgl
