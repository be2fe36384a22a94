#include "shopfloor/sending/ui/station_printing.h"

#include "platform/error.h"
#include "platform/log.h"
#include "platform/messenger.h"
#include "platform/station.h"
#include "platform/text.h"
#include "platform/ui/form_dialog.h"
#include "shopfloor/delivery/delivery.h"
#include "shopfloor/delivery/ui/deliver_command.h"
#include "shopfloor/jobs/ui/job_window.h"
#include "shopfloor/output/print_request.h"
#include "shopfloor/output/ui/print_feature.h"
#include "shopfloor/sending/send_record.h"
#include "shopfloor/sending/ui/send_ids.h"
#include "shopfloor/settings/printer_options.h"
#include "shopfloor/shell/lan_link.h"
#include "shopfloor/shell/station.h"
#include "shopfloor/shell/ui/workspace.h"
#include "uistrings/delivery.h"
#include "uistrings/sending.h"
#include "uistrings/shell.h"

#include <fmt/format.h>

#include <bit>
#include <utility>

namespace shopfloor::sending {
namespace {

namespace ui = platform::ui;
using records::Destination;
using records::StationRecord;

constexpr int TableSize = 100;
constexpr std::size_t LongestAccessText = 9;

std::optional<std::string> AskAccessText(QWidget* owner, const StationRecord& station)
{
    std::string text;
    ui::FormDialog dialog(ui::ToQt(station.StationName + "/" + station.QueueName), owner);
    dialog.Fields().AddNote("note", "This queue is protected. Type its password to print there.");
    dialog.Fields().AddPassword("password", "&Password:", text,
                                static_cast<int>(LongestAccessText));
    return dialog.Run() ? std::optional(text) : std::nullopt;
}

/// The first of the station printer's outputs, whose settings dialog collects the options.
Destination PrinterKindOf(const StationRecord& station)
{
    const std::uint32_t word = station.Flags & ~static_cast<std::uint32_t>(Destination::LanStation);
    return word == 0 ? Destination::None : static_cast<Destination>(std::bit_floor(word & -word));
}

/// The station's queue keeps its own printer, port or folder, and its own job files and numbered
/// folders: the sheet's settings of them do nothing there.
std::string OtherStationsOutputNote(const StationRecord& station)
{
    return fmt::format("These settings go with the job to {0} and say how it prints there. Where "
                       "it comes out, on a printer, a port or as files in a folder, the queue {1} "
                       "of {2} decides: this sheet's printer, port and folder, \"Write a job "
                       "file\" and \"The folder is a queue\" are not used there, and are shown "
                       "greyed.",
                       StationLine(station), station.QueueName, station.StationName);
}

/// The output page's controls of what the station's queue decides.
const QStringList OtherStationsUnusedControls = {"mode",   "printer",  "port",
                                                 "folder", "writeJob", "writeToQueue"};

/// A station print that sends nothing is logged as well as told: the operator may be away.
void LogAndTell(const platform::Message& failure, const std::string& logged)
{
    platform::LogError(logged);
    platform::Tell(failure);
}

void LogAndTell(const platform::Message& failure)
{
    LogAndTell(failure, failure.text);
}

} // namespace

std::string StationLine(const StationRecord& station)
{
    return station.StationName + "-" + station.QueueName;
}

StationPrinting::StationPrinting(shell::Workspace& workspace) : workspace_(workspace) {}

std::optional<StationRecord> StationPrinting::Remembered() const
{
    return shell::RememberedStation(workspace_.GetStation().Values().Print.DefaultNetworkPrinter);
}

bool StationPrinting::Admit(jobs::JobWindow& window, const StationRecord& station)
{
    const shell::LanLink& lan = *workspace_.GetStation().Lan();
    std::string& kept = accessTexts_[shell::QueueKeyOf(station)];
    if (lan.CheckAccess(station, kept) > 0)
        return true;
    // A mistyped password asks again; only Cancel gives up the print.
    std::optional<std::string> typed;
    while ((typed = AskAccessText(&window, station)) && lan.CheckAccess(station, *typed) <= 0)
        platform::Tell(msg::WrongPassword, platform::Icon::Warning);
    if (!typed)
        return false;
    kept = typed->substr(0, LongestAccessText);
    return true;
}

void StationPrinting::PrintToStation(jobs::JobWindow& window, int command)
{
    const shell::LanLink* lan = workspace_.GetStation().Lan();
    const int offset = command - cmd::FirstStationCommand;
    const int index = offset <= TableSize ? offset : offset - TableSize;
    if (!lan || index < 1 || index >= TableSize)
        return;
    const std::vector<StationRecord> stations = lan->Stations();
    if (index > static_cast<int>(stations.size()))
        return;
    const StationRecord& station = stations[index - 1];
    if (!StationRecord::IsAddress(station.Address)) {
        // It fell silent while the operator filled in the order form.
        LogAndTell(msg::NoStationOfThatName(StationLine(station)));
        return;
    }
    if (Admit(window, station))
        Deliver(window, station, command > cmd::FirstStationSendCommand);
}

void StationPrinting::PrintToRememberedStation(jobs::JobWindow& window)
{
    const shell::LanLink* lan = workspace_.GetStation().Lan();
    const auto remembered = Remembered();
    if (!remembered) {
        platform::Tell(msg::NoStationChosen);
        return;
    }
    // The table changes as stations come and go: only the name tells which one it was.
    for (const StationRecord& station : lan ? lan->Stations() : std::vector<StationRecord>()) {
        if (StationRecord::IsAddress(station.Address) &&
            shell::QueueKeyOf(station) == shell::QueueKeyOf(*remembered)) {
            if (Admit(window, station))
                Deliver(window, station, false);
            return;
        }
    }
    LogAndTell(msg::NoStationOfThatName(StationLine(*remembered)));
}

void StationPrinting::Deliver(jobs::JobWindow& window, const StationRecord& station,
                              bool jobOptions)
{
    shell::Station& host = workspace_.GetStation();
    output::PrintFeature& printing = output::PrintFeature::Of(workspace_);
    jobs::Job& job = window.GetJob();
    records::PrinterOptions options = job.PrinterOptions.value_or(host.Values().Printer);
    if (jobOptions || platform::IsUnattended()) {
        // Nobody can answer the settings dialog: the options stand, as for an output of our own.
        options.Accepted = true;
    } else {
        std::uint32_t foldDefaults = output::PrintRequest::NoFoldDefaults;
        const ui::ScopedDialogNote note(window, ui::ToQt(OtherStationsOutputNote(station)),
                                        OtherStationsUnusedControls);
        // The sheet greys what this station's output mode rules out, such as the copies of files
        // in a folder. At the other station its queue's mode rules, so the sheet opens on a
        // printer, greyed, and the settings that travel with the job stay live.
        constexpr records::OutputMode shownMode = records::OutputMode::Printer;
        const records::OutputMode ownMode = std::exchange(options.CalsOutMode, shownMode);
        const bool accepted =
            printing.ShowOutputProperties(&window, PrinterKindOf(station), options, foldDefaults);
        if (options.CalsOutMode == shownMode) // else the sheet's kind sets a mode of its own
            options.CalsOutMode = ownMode;
        if (!accepted)
            return;
    }
    if (job.IsEmpty())
        return;

    // As into a queue of this station: with the work order's defaults.
    delivery::LanSendResult sent;
    if (delivery::TakeOrderDefaults(window)) {
        try {
            window.WhileBusy([&] {
                auto package = std::make_unique<delivery::JobPackage>(
                    job, delivery::TravellingName(job, platform::UserName()), options);
                // A job never saved is shown by its window's title, which the log always uses.
                const std::string title = ui::FromQt(window.Title());
                sent = sender_.Send(&window, std::move(package), host.Lan()->SenderTo(station),
                                    StationLine(station), station.Folder,
                                    job.Path().empty() ? title : job.Path(), title);
            });
        } catch (const platform::Error& failure) {
            // The job, not the station, failed, as a file of it went missing.
            LogAndTell(failure.GetMessage());
            return;
        }
    }
    if (sent.failure) {
        LogAndTell(*sent.failure, sent.linkResult == 0
                                      ? sent.failure->text
                                      : fmt::format("{} (LAN link result {})", sent.failure->text,
                                                    sent.linkResult));
    } else if (sent.cancelled) {
        platform::Tell(msg::StationSendStopped(StationLine(station)), platform::Icon::Information);
    }
    // A send that came to nothing leaves the output that the operator chose as it stood.
    if (!sent.delivered)
        return;
    // The books first, at the time the station had the job: the box may stand until the operator
    // comes back, or until the program ends. The job prints there, in the sets of its sheet, on
    // the output of that station.
    RecordSend(host, job,
               {.kind = ledgerdb::JobKind::MultiMachine,
                .entry = logs::EntryKind::Printed,
                .destination = static_cast<Destination>(station.Flags),
                .options = options});
    Remember(station);
    printing.Select(Destination::LanStation);
    platform::Tell(msg::JobDelivered(StationLine(station)), platform::Icon::Information);
}

void StationPrinting::Remember(const StationRecord& station)
{
    WorkingValues& values = workspace_.GetStation().Values();
    const std::vector<std::uint8_t> stored = records::Encode(station);
    std::ranges::copy_n(stored.begin(),
                        std::min(stored.size(), values.Print.DefaultNetworkPrinter.size()),
                        values.Print.DefaultNetworkPrinter.begin());
    SavePrinterOptions(workspace_.GetStation().Tree(), values);
}

} // namespace shopfloor::sending
