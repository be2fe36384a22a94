#include "graphics/rolls/finishing.h"

#include "platform/clock.h"
#include "records/device_job.h"
#include "records/device_status_block.h"
#include "records/image.h"
#include "records/printer_options.h"

#include <algorithm>

namespace graphics {
namespace {

using records::DeviceFinishing;
using records::FoldSettings;
using records::PrinterOptions;

// `FolderOptions`.
constexpr int SecondDelivery = 2;
constexpr int ThirdDelivery = 3;
constexpr int FirstFoldOnly = 4;

// The device's codes.
constexpr int WholeFold = 1;
constexpr int FirstFold = 2;
constexpr int PortraitFold = 1;
constexpr int AutomaticFold = 3;
constexpr int LastFoldMethod = 3;
constexpr int FirstFoldDeposit = 1;
constexpr int StandardDeposit = 2;
constexpr int FirstBelt = 3;
constexpr int SecondBelt = 4;
constexpr int LastDeposit = 5;
constexpr int AlternativeDeposit = 6;
constexpr int NumberedBin = 4;
constexpr int NoCopyFinishing = 7;

constexpr int OwnFolding = 2;
constexpr int AutomaticDrawer = 5;

struct Range {
    int least;
    int most;
    int standard = 0; ///< Above 0: takes the place of a value outside, which is otherwise limited.

    int Fit(int value) const
    {
        return standard > 0 && (value < least || value > most) ? standard
                                                               : std::clamp(value, least, most);
    }
};

/// A unit in which a folder takes its sizes, and its limits in that unit.
struct FolderMeasure {
    int perTenInches;
    Range width;
    Range length;
    Range binding;
    int unusedBinding;

    int FromDots(int dots) const
    {
        return static_cast<int>(std::int64_t{dots} * perTenInches / 4000);
    }
};

constexpr FolderMeasure TenthsOfMillimetre{2540, {1860, 2300}, {2760, 3100}, {150, 300}, 200};
constexpr FolderMeasure Millimetres{254, {186, 230}, {276, 310}, {15, 30}, 20};
constexpr FolderMeasure TenthsOfInch{100, {73, 90, 85}, {109, 122, 110}, {6, 12}, 8};

/// Leaves the binding edge alone when the settings have none.
void FillPacket(DeviceFinishing& orders, const FoldSettings& fold, const FolderMeasure& measure)
{
    orders.FoldWidth = measure.width.Fit(measure.FromDots(fold.FoldWidth));
    orders.FoldLength = measure.length.Fit(measure.FromDots(fold.FoldHeight));
    if (const int binding = measure.FromDots(fold.FoldBinding); binding > 1) {
        orders.BindingEdge = measure.binding.Fit(binding);
        orders.BindingEdgeOn = true;
    }
}

int ValidFoldMethod(int method)
{
    return method >= 1 && method <= LastFoldMethod ? method : 1;
}

int DepositCode(int code, const Finisher& finisher, const PrinterOptions& options)
{
    if (options.FolderOptions == FirstFoldOnly)
        return FirstFoldDeposit;
    if (code < 1 || code > LastDeposit)
        return StandardDeposit;
    return code == SecondBelt && finisher.deposit == 1 ? FirstBelt : code;
}

/// What both kinds of device are told alike.
DeviceFinishing CommonOrders(const Finisher& finisher, const records::Image& drawing,
                             const PrinterOptions& options)
{
    const int folding = options.FolderOptions;
    DeviceFinishing orders;
    const bool otherDelivery = (folding == SecondDelivery && finisher.secondDelivery != 0) ||
                               (folding == ThirdDelivery && finisher.thirdDelivery != 0);
    orders.Delivery = otherDelivery ? folding : 1;
    if (folding != 0 && finisher.folder != 0)
        orders.Fold = folding == FirstFoldOnly && finisher.folder == 1 ? FirstFold : WholeFold;
    orders.FoldOrientation =
        folding != 0 && options.FoldOrientation == 1 ? PortraitFold : AutomaticFold;
    const bool cannotBale = finisher.copies == 0 && options.BaleDrawings == 1;
    orders.CopiesMode = finisher.folder != 0 || cannotBale ? 1 : options.BaleDrawings + 1;
    orders.SheetOrientation = drawing.PaperHeight < drawing.PaperWidth ? 2 : 1;
    return orders;
}

/// A copy job from the scanner brings the orders that were chosen on the scanner's panel.
void ApplyOwnFinishing(records::JOB2& job, const records::Image& drawing)
{
    DeviceFinishing& orders = job.Finishing;
    orders.Deposit = drawing.OwnFinishing;
    orders.CopyFinishing = drawing.CopyFinishing;
    job.CopyOptions = (job.CopyOptions & ~0xFFu) | (drawing.AvoidSpecialRolls ? 1 : 0);
    if (drawing.OwnFinishing != OwnFolding)
        return;
    orders.DeliveryChoice = drawing.CopyDelivery;
    orders.Fold = drawing.CopyDeposit == FirstFoldDeposit ? FirstFold : WholeFold;
    orders.FoldMethod = drawing.Fold.FoldMethod + 1;
    orders.Deposit = drawing.CopyDeposit;
    FillPacket(orders, drawing.Fold, TenthsOfMillimetre);
}

} // namespace

void FinishingOrders::FillOutputFinishing(records::JOB2& job, const records::Image& drawing,
                                          PrinterOptions& options,
                                          const records::DeviceStatusBlock* status)
{
    Finisher finisher = rolls_.GetFinisher();
    if (rolls_.Rules() == RollRules::Station && rolls_.Is(records::Destination::Marjel))
        finisher = {
            .folder = 1, .secondDelivery = 1, .deposit = 1, .bins = 1, .statesRollCount = true};

    DeviceFinishing& orders = job.Finishing = CommonOrders(finisher, drawing, options);
    orders.FoldMethod = ValidFoldMethod(options.FoldMethod + 1);
    const FolderMeasure& measure = finisher.inches ? TenthsOfInch : Millimetres;
    orders.BindingEdge = measure.unusedBinding;
    FillPacket(orders, options.Fold(), measure);

    const int firstDeposit = finisher.statesRollCount ? StandardDeposit : 1;
    orders.Deposit = finisher.deposit != 0
                         ? DepositCode(firstDeposit + options.DepositDrawing, finisher, options)
                         : firstDeposit;

    if (finisher.stamp != 0) {
        orders.Stamp = options.EnableStamping;
        orders.StampNumber = std::max(options.StampNumber - 1, 0);
        orders.StampPosition = options.StampPosition;
        orders.StampFontSize = options.FontSize;
        orders.StampGreyScale = options.StampGreyScale;
    }
    FillBin(orders, finisher, options, status);
    if (options.DrawerMode >= finisher.rollCount && options.DrawerMode < Finisher().rollCount)
        options.DrawerMode = AutomaticDrawer;
}

void FinishingOrders::FillFoldParameters(records::JOB2& job, records::Image& drawing,
                                         const PrinterOptions& options, int delivery,
                                         const records::DeviceStatusBlock* status)
{
    const Finisher& finisher = rolls_.GetFinisher();
    DeviceFinishing& orders = job.Finishing = CommonOrders(finisher, drawing, options);
    orders.FoldMethod = 1;
    if (options.FolderOptions != 0) {
        orders.FoldMethod = ValidFoldMethod(options.FoldMethod);
        orders.BindingEdge = TenthsOfMillimetre.unusedBinding;
        FillPacket(orders, options.Fold(), TenthsOfMillimetre);
    }
    if (finisher.deposit != 0)
        orders.Deposit = DepositCode(StandardDeposit + options.DepositDrawing, finisher, options);
    else
        orders.Deposit = options.DeliveryOption ? AlternativeDeposit : StandardDeposit;
    FillBin(orders, finisher, options, status);

    if (rolls_.Rules() == RollRules::Engine) {
        orders.CopyFinishing = NoCopyFinishing;
        orders.DeliveryChoice = delivery == 1 ? 1 : 2;
        if (drawing.OwnFinishing != 0)
            ApplyOwnFinishing(job, drawing);
    }

    // Starting from the clock keeps clear of the numbers that the device holds from an earlier run.
    jobNumber_ =
        static_cast<std::uint16_t>(jobNumber_ ? *jobNumber_ + 1 : platform::TickCount() & 0x7FFF);
    orders.JobNumber = drawing.DeviceJobNumber = *jobNumber_;
}

void FinishingOrders::FillBin(DeviceFinishing& orders, const Finisher& finisher,
                              const PrinterOptions& options,
                              const records::DeviceStatusBlock* status)
{
    constexpr int BinPerSet = 1;
    constexpr int BinPerJob = 2;
    constexpr int Bins = 6;
    constexpr int SheetsPerBin = 200;
    if (finisher.bins == 0) {
        orders.BinMethod = orders.BinNumber = orders.BinShift = 1;
        return;
    }
    orders.BinMethod = options.BinMethod + 1;
    orders.BinNumber = options.BinNumber + 1;
    orders.BinShift = options.BinShift;
    if (options.BinShift || status == nullptr ||
        (options.BinMethod != BinPerSet && options.BinMethod != BinPerJob))
        return;
    if (status->SheetsPerSet % SheetsPerBin == 0 &&
        (options.BinMethod == BinPerSet || status->SetsDone == 0))
        binCycle_ = (binCycle_ + 1) % Bins;
    orders.BinMethod = NumberedBin;
    orders.BinNumber = binCycle_ + 1;
}

} // namespace graphics
