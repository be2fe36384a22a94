#include "plotengine/device/scan_paper.h"

namespace plotengine {
namespace {

constexpr PaperSides InchSizes[] = {{400, 4000},   {3400, 4400},   {4400, 6800},   {6800, 8800},
                                    {8800, 13600}, {13600, 17600}, {3600, 4800},   {4800, 7200},
                                    {7200, 9600},  {9600, 14400},  {14400, 19200}, {12000, 16800}};
constexpr PaperSides MetricSizes[] = {
    {13244, 18724}, {9354, 13244}, {6614, 9354}, {4677, 6614}, {3307, 4677}};

struct WidthStep {
    int from;
    int width;
};

} // namespace

std::span<const PaperSides> StandardScanSizes(bool inches)
{
    return inches ? std::span<const PaperSides>(InchSizes) : MetricSizes;
}

int SnapScannedWidth(int width, bool inches, bool wideMetricRoll)
{
    constexpr WidthStep Inch[] = {{14396, 14400}, {13600, 13600}, {12000, 12000}, {9600, 9600},
                                  {8991, 9200},   {7200, 7000},   {4300, 4600},   {0, 3480}};
    const WidthStep metric[] = {{13200, 13244}, {11000, wideMetricRoll ? 11133 : 11023},
                                {9300, 9354},   {7800, 7874},
                                {6600, 6614},   {4600, 4677},
                                {3307, 3307}};
    for (const WidthStep step : inches ? std::span<const WidthStep>(Inch) : metric) {
        if (width >= step.from)
            return step.width;
    }
    return width;
}

} // namespace plotengine
