#include "shopfloor/output/tally.h"

#include "platform/clock.h"
#include "platform/text.h"
#include "shopfloor/shell/station_services.h"
#include "uistrings/print_run.h"

#include <utility>

namespace shopfloor::output {
namespace {

using records::Destination;
using records::Media;

std::string PrintLogLine(const OutputSheet& sheet)
{
    constexpr double SquareInchesPerFoot = 144;
    const Media media = sheet.drawing->Media;
    const char* const word = media == Media::Bond     ? "Bond   "
                             : media == Media::Vellum ? "Vellum "
                             : media == Media::Film   ? "Film   "
                                                      : "";
    const double width = static_cast<double>(sheet.width) / sheet.resolution;
    const double length = static_cast<double>(sheet.length) / sheet.resolution;
    return platform::FormatTime(platform::LocalNow(), "Printed at -->%x  %I:%M:%S %p") +
           "\r\n   Media: " + word +
           msg::PrintLogSheet(sheet.order.copies, width, length,
                              width * length / SquareInchesPerFoot)
               .text;
}

} // namespace

Tally::Tally(shell::Station& station, const records::JobHeader& job, const std::string& jobName,
             const records::PrinterOptions& options, Destination destination)
    : runOptions_(options),
      destination_(destination),
      options_(options),
      accounting_(station, job, jobName, options_, destination)
{}

void Tally::Add(OutputSheet sheet)
{
    Hold(std::move(sheet));
    Commit();
}

void Tally::Hold(OutputSheet sheet)
{
    held_.push_back(std::move(sheet));
}

void Tally::Commit()
{
    for (OutputSheet& sheet : std::exchange(held_, {})) {
        if (!printLogHead_.empty()) {
            shell::AppendToWindowsLog(std::exchange(printLogHead_, {}));
            printLogHeaded_ = true;
        }
        if (sheet.width > 0)
            Account(sheet);
        delivered_.push_back(std::move(sheet));
    }
}

void Tally::FailPrintLog(std::string_view reason)
{
    if (!printLogHeaded_)
        return;
    shell::AppendToWindowsLog("***Failed: " + platform::WithoutControlCharacters(reason) + "\r\n");
}

std::vector<const records::Image*> Tally::Lost() const
{
    std::vector<const records::Image*> lost;
    for (const OutputSheet& sheet : held_) {
        if (!sheet.order.banner && !sheet.order.repeat)
            lost.push_back(sheet.drawing);
    }
    return lost;
}

logs::AccountingCollection& Tally::Accounting()
{
    options_ = runOptions_;
    return accounting_;
}

void Tally::Account(const OutputSheet& sheet)
{
    shell::AppendToWindowsLog(PrintLogLine(sheet));
    logs::AccountingCollection& accounting = Accounting();
    if (options_.UseJobFoldSettings)
        options_.SetFold(sheet.drawing->Fold);
    for (int left = EntriesFor(sheet); left > 0; --left)
        accounting.AcctAddImage(*sheet.drawing, logs::JobKind::Print, sheet.width, sheet.length);
}

/// The accounts multiply an entry by its copies only for the Q250 and for PostScript. What the
/// other printers repeat by themselves is entered once for each print.
int Tally::EntriesFor(const OutputSheet& sheet) const
{
    const SheetOrder& order = sheet.order;
    const bool inKeptSet = order.position != SetPosition::Ordinary && options_.DigitalCollation;
    const bool behindSet =
        order.banner && order.position == SetPosition::Ordinary && !delivered_.empty();
    switch (destination_) {
    case Destination::Qyv: return order.repeat ? 0 : 1;
    case Destination::Xerox: return order.copies;
    case Destination::Marjel: return inKeptSet ? options_.Sets : order.copies;
    case Destination::Wuq: return options_.UseCopiesField || behindSet ? 1 : options_.Sets;
    default: return 1;
    }
}

} // namespace shopfloor::output
