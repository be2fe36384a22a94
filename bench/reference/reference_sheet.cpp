#include "reference/reference_sheet.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string_view>
#include <utility>

namespace bench {
namespace {

constexpr int Inch = SheetUnitsPerInch;
constexpr int Margin = Inch / 4;

/// Letters on a grid of 5 by 7: pairs of digits are points, and a space lifts the pen.
constexpr std::string_view Letters[] = {"002640 1333",      "00063645443303 3342413000",
                                        "4536160501103041", "00063645413000",
                                        "46060040 0333",    "0006 4046 0343",
                                        "060040",           "0006234640",
                                        "00064046",         "100105163645413010",
                                        "0006364544330340", "453616050442413010",
                                        "2026 0646",        "060110304146",
                                        "062046",           "0516364544010040"};

class Draughtsman {
public:
    Draughtsman(SheetSink& sink, const SheetKind& kind)
        : sink_(sink),
          right_(int(kind.length * SheetLengthInches * Inch) - Margin),
          top_(SheetWidthInches * Inch - Margin),
          segmentsLeft_(std::llround(kind.length * kind.segments * SheetSegments))
    {}

    void Draw()
    {
        sink_.SelectPen(6);
        points_ = {
            {Margin, Margin}, {right_, Margin}, {right_, top_}, {Margin, top_}, {Margin, Margin}};
        Stroke();
        while (segmentsLeft_ > 0) {
            const int choice = Between(0, 99);
            if (choice < 30)
                Lettering();
            else if (choice < 50)
                Arc();
            else if (choice < 80)
                LongLine();
            else
                FilledArea();
        }
    }

private:
    // Not a standard distribution: those differ between libraries.
    int Between(int low, int high) { return low + int(random_() % unsigned(high - low + 1)); }
    SheetPoint Anywhere() { return {Between(Margin, right_), Between(Margin, top_)}; }
    double AnyAngle() { return Between(0, 359) * std::numbers::pi / 180; }

    void Add(double x, double y)
    {
        points_.push_back({std::clamp(int(x), Margin, right_), std::clamp(int(y), Margin, top_)});
    }

    void AddPolar(SheetPoint centre, double radius, double angle)
    {
        Add(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle));
    }

    void Stroke()
    {
        const auto segments = std::min<long long>(std::ssize(points_) - 1, segmentsLeft_);
        if (segments > 0) {
            sink_.Stroke(std::span(points_).first(std::size_t(segments) + 1));
            segmentsLeft_ -= segments;
        }
        points_.clear();
    }

    void Lettering()
    {
        const int cell = Between(10, 18); // letters 1.5 to 2.7 mm high
        sink_.SelectPen(cell < 14 ? 2 : 3);
        SheetPoint at = Anywhere();
        for (int count = Between(4, 24); count > 0 && at.x + 4 * cell < right_;
             --count, at.x += 6 * cell) {
            const std::string_view letter = Letters[Between(0, int(std::size(Letters)) - 1)];
            for (std::size_t i = 0; i < letter.size(); i += 2) {
                if (letter[i] == ' ') {
                    Stroke();
                    ++i;
                }
                Add(at.x + (letter[i] - '0') * cell, at.y + (letter[i + 1] - '0') * cell);
            }
            Stroke();
        }
    }

    void Arc()
    {
        constexpr double chordAngle = std::numbers::pi / 18;
        sink_.SelectPen(Between(1, 5));
        const SheetPoint centre = Anywhere();
        const int radius = Between(Inch / 20, Inch / 2);
        const double start = AnyAngle();
        for (int chord = Between(6, 36); chord >= 0; --chord)
            AddPolar(centre, radius, start + chord * chordAngle);
        Stroke();
    }

    void LongLine()
    {
        const int first = Between(1, 8);
        sink_.SelectPen(std::min(first, Between(1, 8))); // thin pens are the commoner
        const SheetPoint from = Anywhere();
        const double angle = Between(0, 1) ? AnyAngle() : Between(0, 3) * std::numbers::pi / 2;
        points_.push_back(from);
        AddPolar(from, Between(Inch / 2, 6 * Inch), angle);
        Stroke();
    }

    void FilledArea()
    {
        const int corners = int(std::min<long long>(Between(3, 8), segmentsLeft_));
        if (corners < 3)
            return;
        const SheetPoint centre = Anywhere();
        const int radius = Between(Inch / 40, Inch / 8);
        const double start = AnyAngle();
        for (int corner = 0; corner < corners; ++corner)
            AddPolar(centre, Between(radius / 2, radius),
                     start + corner * 2 * std::numbers::pi / corners);
        sink_.Fill(points_);
        segmentsLeft_ -= corners;
        points_.clear();
    }

    SheetSink& sink_;
    int right_;
    int top_;
    long long segmentsLeft_;
    std::mt19937 random_;
    std::vector<SheetPoint> points_;
};

/// Passes on the first pen chosen as pen 1, and no other.
class OnePen final : public SheetSink {
public:
    explicit OnePen(SheetSink& sink) : sink_(sink) {}

    void SelectPen(int) override
    {
        if (!std::exchange(chosen_, true))
            sink_.SelectPen(1);
    }
    void Stroke(std::span<const SheetPoint> points) override { sink_.Stroke(points); }
    void Fill(std::span<const SheetPoint> points) override { sink_.Fill(points); }

private:
    SheetSink& sink_;
    bool chosen_ = false;
};

} // namespace

void DrawReferenceSheet(SheetSink& sink, const SheetKind& kind)
{
    OnePen onePen(sink);
    Draughtsman(kind.onePen ? onePen : sink, kind).Draw();
}

} // namespace bench
