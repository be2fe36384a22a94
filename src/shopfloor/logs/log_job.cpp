#include "shopfloor/logs/log_job.h"

#include "platform/clock.h"
#include "records/printer_options.h"
#include "records/stored_image.h"

#include <algorithm>
#include <cmath>

namespace shopfloor::logs {
namespace {

constexpr int FirstYear = 1900;
constexpr double InchesPerFoot = 12;
constexpr double SquareMetresPerSquareFoot = 0.09290304;

// What is added to an area before its fraction is dropped. Billed figures rely on both.
constexpr double PageRounding = 0.9;
constexpr double SheetRounding = 0.99999;

std::int64_t SecondsOf(const records::SystemTime& time)
{
    if (time.Year < FirstYear)
        return 0;
    const auto word = [](int number) { return static_cast<std::uint16_t>(number); };
    const auto moment =
        platform::FromLocal({word(time.Year), word(time.Month), 0, word(time.Day), word(time.Hour),
                             word(time.Minute), word(time.Second)});
    return moment ? platform::ToUnixSeconds(*moment) : 0;
}

double Feet(int dots, int dpi)
{
    return dots / (InchesPerFoot * (dpi > 0 ? dpi : records::BaseDpi));
}

} // namespace

std::string BlankLineBreaks(std::string text)
{
    std::ranges::replace_if(
        text, [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return text;
}

LogImageItem::LogImageItem(const records::StoredImage& drawing)
    : FilePath(drawing.FileName),
      OutputName(drawing.PenSetFileName),
      Copies(drawing.Copies),
      Width(drawing.PaperWidth),
      Height(drawing.PaperHeight),
      OriginalWidth(drawing.Width),
      OriginalHeight(drawing.Height),
      MediaCode(drawing.Media),
      Scale(drawing.Scale),
      FormatCode(static_cast<std::uint32_t>(drawing.FileFormat)),
      SizeC{drawing.PrintSettingA, drawing.PrintSettingB},
      ValueD(drawing.RenderScale),
      Flags(drawing.Mirror),
      ByteE(static_cast<std::uint8_t>(drawing.AutoRotate)),
      Attributes{drawing.Rotate90,  drawing.Rotate180,
                 drawing.Negative,  records::Bits(drawing.Alignment),
                 drawing.Rasterise, drawing.ScreenedLines}
{}

LogJobHeader::LogJobHeader() : JobTime(platform::ToUnixSeconds(platform::Now())), Sheets(1), Sets(1)
{}

LogJobHeader::LogJobHeader(const records::JobHeader& job)
    : JobTime(SecondsOf(job.PrintTime)),
      MediaCode(job.FirstMedia),
      Contact(job.Contact),
      ContactCopy(job.Contact),
      Company(job.Company),
      Project(job.Project),
      PONumber(job.PONumber),
      BillingAddress(BlankLineBreaks(job.BillingAddressMerged)),
      DeliveryAddress(BlankLineBreaks(job.DeliveryAddressMerged)),
      SplitAddress(BlankLineBreaks(job.SplitAddressMerged)),
      Instructions(BlankLineBreaks(job.AdditionalInstructions)),
      AddlMediaCode(job.AddlMedia),
      AddlSetCount(job.AdditionalSetCount),
      JobValueA(job.JobValueA),
      DeliveryMethod(job.DeliveryMethod),
      AccountNumber(job.AccountNumber),
      DueDate(job.DateDue),
      DueTime(job.TimeDue),
      PhoneNumber1(job.PhoneNumber1),
      PhoneNumber2(job.PhoneNumber2),
      FaxNumber(job.FaxNumber),
      EmailAddress(job.EmailAddress),
      ContactInformation(job.ContactInformation),
      MediaFormatPC(job.MediaFormat),
      DryMountSpecs(job.DryMountSpecs),
      DryMountTrim(job.DryMountTrim),
      DryMountEdging(job.DryMountEdging),
      LaminateBothSides(job.LaminateBothSides),
      LaminateSpecs(job.LaminateSpecs),
      FinishingInstructions(job.FinishingInstructions),
      JobValueB(job.JobValueB),
      JobFlagC(job.PrintBothSides),
      JobValueC(static_cast<std::int32_t>(job.Grid)),
      AddlSetMedia(job.GridOrAdditionalMedia),
      FirstSetMedia(job.CoverOrFirstMedia)
{}

void LogJobHeader::Count(const JobOutput& output, const records::PrinterOptions& options,
                         records::Destination destination)
{
    const bool asFiles =
        output.kind == EntryKind::Delivered || options.CalsOutMode == records::OutputMode::File;
    const bool ownCopies = options.UseCopiesField && !asFiles;
    const int sets = asFiles ? 1 : output.sets;
    const auto addArea = [this](double squareFeet, double rounding) {
        SquareFeet += squareFeet;
        RoundedSquareFeet += std::floor(squareFeet + rounding);
        RoundedSquareMetres += std::floor(squareFeet * SquareMetresPerSquareFoot + rounding);
    };

    JobPath = output.jobPath;
    EntryKind = output.kind;
    TransferStarted = output.transferStarted;
    PackedForTransfer = output.packedForTransfer;
    Sheets = 0;
    for (const records::StoredImage* drawing : output.drawings) {
        MediaCode = drawing->Media;
        if (output.cameOut ? !output.cameOut->contains(drawing) : !drawing->Visible)
            continue;
        Drawings.emplace_back(*drawing);
        if (output.kind == EntryKind::SystemPrinter) {
            const double page =
                output.pageWidth / InchesPerFoot * output.pageHeight / InchesPerFoot;
            // Each page came out in the copies of the print, whatever the drawing asks of a
            // plotter.
            ++Sheets;
            addArea(page * output.sets, PageRounding);
        } else {
            const double sheet = Feet(drawing->PaperWidth, drawing->PaperHorzDPI) *
                                 Feet(drawing->PaperHeight, drawing->PaperVertDPI);
            Sheets += ownCopies ? drawing->Copies : 1;
            addArea(sheet * (ownCopies ? drawing->Copies : sets), SheetRounding);
        }
    }
    SquareMetres = SquareFeet * SquareMetresPerSquareFoot;

    const bool finishes =
        HasAny(destination, records::Destination::Qyv | records::Destination::Marjel);
    Sets = options.UseCopiesField && finishes ? 1 : sets;
}

} // namespace shopfloor::logs
