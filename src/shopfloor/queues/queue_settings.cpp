#include "shopfloor/queues/queue_settings.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/secrets.h"
#include "platform/text.h"
#include "shopfloor/output/print_request.h"
#include "shopfloor/queues/queue_folders.h"
#include "shopfloor/settings/exchange.h"
#include "shopfloor/settings/printer_options.h"
#include "shopfloor/shell/station.h"

#include <algorithm>

namespace shopfloor::queues {
namespace {

using platform::IniFile;
using records::Destination;

constexpr int DefaultPollSeconds = 30;
constexpr std::size_t AddressSize = 260;
constexpr int HalfWordBits = 16;
constexpr std::uint32_t LowHalf = 0xFFFF;
constexpr std::string_view AdminSection = "QADMIN";

constexpr std::pair<std::string_view, std::string QueueSettings::*> Passwords[] = {
    {"CONFIGPASSWORD", &QueueSettings::ConfigPassword},
    {"VIEWPASSWORD", &QueueSettings::ViewPassword},
    {"SENDPASSWORD", &QueueSettings::SendPassword},
};

Key Entry(const char* name)
{
    return {"", name};
}

template <class Section, class Ini>
void ListSettings(Ini& ini, QueueSettings& settings)
{
    Section plotter(ini, "PLOTTER");
    plotter.Number(Entry("DefaultPrinter"), settings.DefaultPrinter);
    plotter.Flag(Entry("UseOldPatterns"), settings.UseOldPatterns);

    Section admin(ini, AdminSection);
    admin.Number(Entry("ENABLEBROADCAST"), settings.EnableBroadcast, 1);
    admin.Number(Entry("QFREQUENCY"), settings.PollSeconds, DefaultPollSeconds);
    admin.Number(Entry("QPRIORITY"), settings.Priority);

    Section banner(ini, "BANNER");
    banner.Path(Entry("BANNER_FILE_NAME"), settings.Banner.BannerFile);
    banner.Number(Entry("BANNER_SIZE_MODE"), settings.Banner.SizeMode);
    banner.Number(Entry("BANNER_PAPER_SIZE_WIDTH"), settings.Banner.Width);
    banner.Number(Entry("BANNER_PAPER_SIZE_HEIGHT"), settings.Banner.Height);
    banner.Number(Entry("BANNER_PAPER_TRAILING_EDGE"), settings.Banner.TrailingEdge);
    banner.Number(Entry("BANNER_PRINT_MODE"), settings.Banner.PrintMode);
    banner.Number(Entry("BANNER_ENABLED"), settings.Banner.Enabled);
    banner.Number(Entry("ISO9000Enabled"), settings.Banner.AttachEnabled);
    banner.Path(Entry("ISO9000FileName"), settings.Banner.AttachFile);

    Section mail(ini, "EMAIL_NOTIFICATION");
    mail.Number(Entry("ENABLE_NOTIFICATION"), settings.NotifyEnabled);
    mail.Text(Entry("EMAIL_ADDRESS"), settings.NotifyAddress, AddressSize);
    mail.Number(Entry("NOTIFY_ON_NEW_JOBS"), settings.NotifyOnNewJobs);
    mail.Number(Entry("NOTIFY_ON_QUEUE_ERROR"), settings.NotifyOnQueueError);

    if (settings.DefaultPrinter == Destination::Controller) {
        Section controller(ini, "KLV_DEFAULT_PARAMETERS");
        controller.Number(Entry("ZKP_FOLD_DEFAULT"), settings.ZkpFoldDefault);
        controller.Number(Entry("ZKP_NON_FOLD_DEFAULT"), settings.ZkpNonFoldDefault);
    }
}

void Clamp(QueueSettings& settings)
{
    settings.PollSeconds =
        std::clamp(settings.PollSeconds, QueueSettings::ShortestPoll, QueueSettings::LongestPoll);
    // The title, the sheet and the order of the turns all take this one value: a queue without a
    // priority of its own neither runs before every other nor says it would.
    settings.Priority = settings.Priority < QueueSettings::FirstPriority
                            ? QueueSettings::UsualPriority
                            : std::min(settings.Priority, QueueSettings::LastPriority);
}

std::string ReadPassword(const std::string& stored)
{
    if (platform::IsProtectedText(stored))
        return platform::UnprotectText(stored).value_or(stored);
    return std::string(platform::CutUtf8(stored, QueueSettings::PasswordLength));
}

std::string StoredPassword(const std::string& password)
{
    return password.empty() || platform::IsProtectedText(password)
               ? password
               : platform::ProtectText(password);
}

} // namespace

std::uint32_t QueueSettings::FoldDefaults() const
{
    return static_cast<std::uint32_t>(ZkpNonFoldDefault) << HalfWordBits |
           (static_cast<std::uint32_t>(ZkpFoldDefault) & LowHalf);
}

void QueueSettings::SetFoldDefaults(std::uint32_t word)
{
    if (word == output::PrintRequest::NoFoldDefaults)
        word = 0;
    ZkpFoldDefault = static_cast<int>(word & LowHalf);
    ZkpNonFoldDefault = static_cast<int>(word >> HalfWordBits);
}

int LoadPlotterSection(shell::Station& station, const IniFile& file,
                       records::PrinterOptions& options)
{
    return LoadPrinterOptions(station.Tree(), file,
                              station.GetOutputs().IsInstalled(Destination::AnyRasterFile),
                              options);
}

QueueSettings LoadQueueSettings(shell::Station& station, const std::string& queueFolder)
{
    const std::string path = platform::JoinPath(queueFolder, QueueSettingsName);
    const bool hasFile = platform::FileExists(path);
    const IniFile ini = IniFile::Load(hasFile ? path : ProgramProfile);

    QueueSettings settings;
    settings.Printer.MetricUnits = station.Values().IsMetric();
    if (!hasFile)
        LoadPrinterOptions(station.Tree(), station.Values().Drawing.Units, settings.Printer);
    else if (const int width = LoadPlotterSection(station, ini, settings.Printer);
             width != NoMinPenWidth)
        settings.MinPenWidth = width;

    ListSettings<IniLoader>(ini, settings);
    for (const auto& [entry, password] : Passwords)
        settings.*password = ReadPassword(ini.GetString(AdminSection, entry));
    Clamp(settings);
    return settings;
}

void SaveQueueSettings(const QueueSettings& settings, const std::string& queueFolder)
{
    QueueSettings stored = settings;
    Clamp(stored);
    for (const auto& [entry, password] : Passwords)
        stored.*password = StoredPassword(settings.*password);

    IniFile::Update(platform::JoinPath(queueFolder, QueueSettingsName), [&](IniFile& ini) {
        SavePrinterOptions(ini, stored.Printer);
        ListSettings<IniSaver>(ini, stored);
        for (const auto& [entry, password] : Passwords)
            ini.SetString(AdminSection, entry, stored.*password);
    });
}

} // namespace shopfloor::queues
