#pragma once

#include "plugins/converter/geometry.h"

#include <optional>

namespace plugins::hpgl {

/// The parameters of SC.
struct Scaling {
    enum class Kind { Anisotropic, Isotropic, PointFactor };

    Kind kind = Kind::Anisotropic;
    Point minimum;
    Point maximum;            ///< for PointFactor: plotter units to a user unit
    Point placing = {50, 50}; ///< for Isotropic: percent of the unused room, left and below
};

/// Leads from user units through plotter units (SC, IP) and the turned axes (RO) to the sheet,
/// whose unit is the dot of the vector code.
class Coordinates {
public:
    explicit Coordinates(int unitsPerInch);

    /// What IN does: all but the plot size goes back to its default.
    void Reset();

    /// In plotter units. The x axis runs along the longer side.
    void SetPlotSize(std::optional<double> length, std::optional<double> width);
    void SetRotation(int degrees);
    /// Without P1 both go to the corners of the plot; without P2, it keeps its distance from P1.
    void SetScalingPoints(std::optional<Point> p1, std::optional<Point> p2);
    void SetScaling(std::optional<Scaling> scaling);

    const Frame& User() const { return user_; }
    const Frame& Plotter() const { return plotter_; }

    /// From P1 to P2, in plotter units.
    Point Span() const { return p2_ - p1_; }
    /// The size of the plot along the turned axes, in plotter units.
    Point Limits() const;

    bool HasPlotSize() const { return hasPlotSize_; }
    /// Whether the sheet's x axis is the direction in which the paper moves.
    bool FeedsAlongX() const { return feedsAlongX_; }
    /// In dots.
    Point SheetSize() const { return plotSize_ * dotsPerUnit_; }

    double DotsPerUnit() const { return dotsPerUnit_; }
    /// In dots: a share of the distance from P1 to P2.
    double PercentOfDiagonal(double percent) const;

private:
    Frame UserToPlotter() const;
    void Update();

    double dotsPerUnit_;
    Point defaultPlotSize_;
    Point plotSize_;
    bool hasPlotSize_ = false;
    bool feedsAlongX_ = true;
    int quarterTurns_ = 0;
    Point p1_;
    Point p2_;
    std::optional<Scaling> scaling_;
    Frame plotter_;
    Frame user_;
};

/// In dots.
double Millimetres(double length);

} // namespace plugins::hpgl
