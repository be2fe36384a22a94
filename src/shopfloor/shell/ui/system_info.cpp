#include "shopfloor/shell/ui/system_info.h"

#include "ledgerdb/reports/value_text.h"
#include "platform/device.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "plotengine/device/plotter_device.h"
#include "uistrings/shell.h"

#include <fmt/format.h>
#include <sys/statvfs.h>
#include <sys/utsname.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace shopfloor::shell {
namespace {

namespace fs = std::filesystem;
using ledgerdb::reports::EscapeMarkup;

constexpr double Kilobyte = 1024;
constexpr std::uint64_t Megabyte = 1024 * 1024;
constexpr std::string_view PartnerKey = "Software\\Quorrel";

std::int64_t SecondsOf(fs::file_time_type time)
{
    const auto system = std::chrono::file_clock::to_sys(time);
    return std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch()).count();
}

std::tm LocalTime(std::int64_t seconds)
{
    const std::time_t time = seconds;
    std::tm local{};
    localtime_r(&time, &local);
    return local;
}

std::optional<std::string> CommonFolder()
{
    const auto folder = platform::RegistryKey(platform::RegistryRoot::LocalMachine, PartnerKey)
                            .ReadString("Common");
    return folder && !folder->empty() ? folder : std::nullopt;
}

std::optional<FileFact> PlotterProgram()
{
    const auto device = platform::Device::Open(plotengine::PlotterDeviceName);
    const auto program = device ? device->ServerProgram() : std::nullopt;
    if (!program)
        return std::nullopt;
    std::error_code failure;
    const auto size = fs::file_size(*program, failure);
    const auto modified = fs::last_write_time(*program, failure);
    if (failure)
        return std::nullopt;
    return FileFact{fs::path(*program).filename().string(), size, SecondsOf(modified)};
}

std::string FileRows(const std::vector<FileFact>& files)
{
    std::string rows;
    for (const FileFact& file : files) {
        rows +=
            fmt::format("<TR><TD>{}</TD><TD><DIV align=\"right\">{}</DIV></TD><TD>{}</TD></TR>\n",
                        EscapeMarkup(file.name), file.size, FileDateText(file.modified));
    }
    return rows;
}

std::string FolderSection(const SystemFacts& facts)
{
    std::string section = fmt::format(
        "<BR><BR><H2>{}</H2><P>\n<TABLE border width=\"100%\"><TR><TD><B>{}</B></TD><TD><B>{}</B>"
        "</TD><TD><B>{}</B></TD></TR>",
        msg::JobFolderHeading().text, msg::NameHeading().text, msg::SizeHeading().text,
        msg::DateHeading().text);
    section += FileRows(facts.jobFolder);
    if (facts.commonFolder) {
        section += "<TR><TD><B>Common Dir</B></TD></TR>\n";
        section += FileRows(*facts.commonFolder);
    }
    return section + "</TABLE>\n";
}

std::string DriveSection(const SystemFacts& facts)
{
    std::string section = fmt::format(
        "<BR><BR><H1>{}</H1><P>\n<TABLE border width=\"100%\"><TR><TD><B>Drive </B></TD><TD><B>"
        "Drive Type</B></TD><TD><B>Drive Info</B></TD></TR>\n",
        msg::DrivesHeading().text);
    for (const DriveFact& fact : facts.drives) {
        const bool fixed = fact.drive.kind == DriveKind::Fixed;
        section += fmt::format("<TR>\n<TD>{}</TD><TD>{}</TD><TD>{}</TD></TR>\n",
                               EscapeMarkup(fact.drive.root), DriveKindText(fact.drive.kind),
                               fixed ? EscapeMarkup(DriveFiguresText(fact)) : std::string());
    }
    return section + "</table >\n";
}

std::string DriverSection(const SystemFacts& facts)
{
    if (!facts.driver) {
        return fmt::format("<BR><BR><H2>{}</H2><P>\n\n<BR><BR><H2>{}</H2><P>\n",
                           msg::PlotterDeviceHeading().text, msg::NoPlotterDevice().text);
    }
    const FileFact& file = *facts.driver;
    return fmt::format(
        "<BR><BR><H2>{}</H2><P>\n\n<TABLE border width=\"100%\"><TR><TD><B>{}</B></TD><TD><B>{}"
        "</B></TD><TD><B>{}</B></TD><TR><TD>{}</TD><TD>{}</TD><TD>{}</TD></TR>\n</TABLE>\n",
        msg::PlotterDeviceHeading().text, msg::NameHeading().text, msg::SizeHeading().text,
        msg::DateHeading().text, EscapeMarkup(file.name), file.size, FileDateText(file.modified));
}

std::string SystemSection(const SystemFacts& facts)
{
    std::string text = EscapeMarkup(SystemText(facts));
    std::string lines;
    for (const char c : text) {
        if (c == '\n')
            lines += "<BR>\n";
        else if (c != '\r')
            lines += c;
    }
    return fmt::format("<BR><BR><H2>{}</H2><P>\n{}\n", msg::SystemHeading().text, lines);
}

} // namespace

std::vector<FileFact> ListFolderFiles(const std::string& folder)
{
    std::vector<FileFact> files;
    std::error_code failure;
    for (const auto& entry : fs::directory_iterator(folder, failure)) {
        std::error_code each;
        const std::uint64_t size = entry.is_regular_file(each) ? entry.file_size(each) : 0;
        const auto modified = entry.last_write_time(each);
        files.push_back(
            {entry.path().filename().string(), each ? 0 : size, each ? 0 : SecondsOf(modified)});
    }
    return files;
}

std::vector<DriveFact> CollectDriveFacts()
{
    std::vector<DriveFact> facts;
    for (const Drive& drive : ListMountedDrives()) {
        DriveFact fact{drive};
        struct statvfs figures {};
        if (drive.kind == DriveKind::Fixed && statvfs(drive.root.c_str(), &figures) == 0) {
            fact.totalKb = static_cast<double>(figures.f_blocks) * figures.f_frsize / Kilobyte;
            fact.freeKb = static_cast<double>(figures.f_bavail) * figures.f_frsize / Kilobyte;
            fact.usedKb = fact.totalKb - fact.freeKb;
            fact.freePercent =
                fact.totalKb > 0 ? static_cast<int>(fact.freeKb * 100 / fact.totalKb) : 0;
        }
        facts.push_back(fact);
    }
    return facts;
}

MemoryFacts ReadMemoryFacts()
{
    MemoryFacts memory;
    std::ifstream table("/proc/meminfo");
    std::string name;
    std::uint64_t kilobytes = 0;
    std::string unit;
    while (table >> name >> kilobytes) {
        std::getline(table, unit);
        const std::uint64_t bytes = kilobytes * 1024;
        if (name == "MemTotal:")
            memory.total = bytes;
        else if (name == "MemAvailable:")
            memory.available = bytes;
        else if (name == "SwapTotal:")
            memory.swapTotal = bytes;
        else if (name == "SwapFree:")
            memory.swapFree = bytes;
    }
    return memory;
}

SystemFacts CollectSystemFacts(const std::string& jobFolder)
{
    SystemFacts facts;
    facts.jobFolder = ListFolderFiles(jobFolder);
    if (const auto common = CommonFolder())
        facts.commonFolder = ListFolderFiles(*common);
    facts.drives = CollectDriveFacts();
    facts.driver = PlotterProgram();
    utsname system{};
    if (uname(&system) == 0) {
        facts.systemName = fmt::format("{} {}", system.sysname, system.release);
        std::istringstream release(system.release);
        char dot = 0;
        release >> facts.majorVersion >> dot >> facts.minorVersion;
        facts.build = system.version;
    }
    facts.memory = ReadMemoryFacts();
    return facts;
}

std::uint64_t Megabytes(std::uint64_t bytes)
{
    return bytes / Megabyte;
}

int PercentInUse(std::uint64_t available, std::uint64_t total)
{
    if (total == 0)
        return 0;
    return 100 - static_cast<int>(static_cast<double>(available) / total * 100);
}

std::string DriveKindText(DriveKind kind)
{
    switch (kind) {
    case DriveKind::Removable: return msg::RemovableDrive().text;
    case DriveKind::Fixed: return msg::FixedDrive().text;
    case DriveKind::Remote: return msg::RemoteDrive().text;
    case DriveKind::CdRom: return msg::CdRomDrive().text;
    }
    return {};
}

std::string DriveFiguresText(const DriveFact& fact)
{
    if (fact.totalKb <= 0)
        return msg::DriveSizeUnknown().text;
    return msg::DriveFigures(fmt::format("{:.0f}", fact.freeKb),
                             fmt::format("{:.0f}", fact.totalKb), fact.freePercent)
        .text;
}

std::string FileDateText(std::int64_t seconds)
{
    const std::tm local = LocalTime(seconds);
    return fmt::format("{:02}-{:02}-{}", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
}

std::string SystemText(const SystemFacts& facts)
{
    const MemoryFacts& memory = facts.memory;
    return msg::SystemFactsText(
               facts.systemName, facts.majorVersion, facts.minorVersion, facts.build,
               Megabytes(memory.total - memory.available), Megabytes(memory.total),
               PercentInUse(memory.available, memory.total),
               Megabytes(memory.swapTotal - memory.swapFree), Megabytes(memory.swapTotal),
               PercentInUse(memory.swapFree, memory.swapTotal))
        .text;
}

std::string BuildDiagnosticsPage(const SystemFacts& facts)
{
    return fmt::format(
        "<HTML>\n<TITLE>\n{}\n</TITLE>\n\n\n\n\n<BODY>\n<H1>\n{}\n</H1>\n<P>\n<H2>\n"
        "{}\n</H2>\n<P>\n<HR width=\"100%\">\n{}<P>\n<HR width=\"100%\">\n{}<P>\n<HR "
        "width=\"100%\">\n{}<P>\n<HR width=\"100%\">\n{}<P>\n<HR width=\"100%\">\n"
        "</BODY>\n</HTML>",
        msg::ReportTitle().text, msg::ReportHeading().text, msg::ReportSubheading().text,
        FolderSection(facts), DriveSection(facts), DriverSection(facts), SystemSection(facts));
}

bool WriteDiagnosticsReport(const std::string& path, const std::string& page)
{
    try {
        platform::ReplaceFile(path, std::string_view(page));
        return true;
    } catch (const platform::Error&) {
        return false;
    }
}

} // namespace shopfloor::shell
