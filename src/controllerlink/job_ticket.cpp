#include "controllerlink/job_ticket.h"

#include "controllerlink/fold_parameters.h"
#include "controllerlink/job_codes.h"
#include "controllerlink/settings.h"
#include "controllerlink/status_record.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "records/units.h"

#include <fmt/format.h>

#include <cmath>

namespace controllerlink {
namespace {

using records::FILE_ENTRY_STRUCT;

constexpr int NarrowestEdge = 600;
constexpr int WidestEdge = 1181;

/// The word for a code that counts from 1.
template <std::size_t Count>
std::string_view Word(int code, const std::string_view (&words)[Count], std::string_view otherwise)
{
    return code >= 1 && code <= static_cast<int>(Count) ? words[code - 1] : otherwise;
}

/// "roll 3" for the third of `count` codes from `first`; empty for a code outside them.
std::string Numbered(std::string_view word, int code, int first, int count)
{
    return code >= first && code < first + count ? fmt::format("{} {}", word, code - first + 1)
                                                 : "";
}

std::string_view MediaTypeWord(int type)
{
    return Word(type, {"paper", "transparent", "polyester", "vellum", "paper weight 110 gm2"},
                "paper");
}

std::string_view MediaSizeWord(int size)
{
    return Word(size, {"A0", "A1", "A2", "A3", "A4", "A",      "B",     "C",  "D",     "E",
                       "A+", "B+", "C+", "D+", "E+", "30inch", "500mm", "B2", "700mm", "707mm"},
                "auto");
}

std::string_view FeedRuleWord(int rule)
{
    return Word(rule, {"exact", "size larger", "size smaller", "size any"}, "exact");
}

std::string SourceWord(int source)
{
    const std::string feed = Numbered("roll", source, FirstRoll, FeedsOfAKind) +
                             Numbered("tray", source, FirstTray, FeedsOfAKind);
    return !feed.empty() ? feed : source == ManualFeed ? "manual" : "auto";
}

std::string DepositWord(int deposit)
{
    switch (deposit) {
    case CopyDeliveryTray: return "stacker 2";
    case FolderStacker: return "stacker 1";
    case AnyBelt: return "belt";
    }
    if (deposit < CopyDeliveryTray)
        return "auto";
    return Numbered("sorter", deposit, FirstSorterBin, BinsOfAKind) +
           Numbered("stacker", deposit, FirstStackerBin, BinsOfAKind) +
           Numbered("belt", deposit, FirstBelt, BinsOfAKind);
}

/// Empty for no shift.
std::string_view ShiftWord(int code, bool halfTurn)
{
    if (halfTurn) {
        return Word(code,
                    {"center", "", "left", "right", "bottom", "top", "lowerleft", "upperleft",
                     "lowerright", "upperright"},
                    "");
    }
    return Word(code,
                {"center", "", "right", "left", "top", "bottom", "upperright", "lowerright",
                 "upperleft", "lowerleft"},
                "");
}

/// So that a name can neither end its quotes nor add lines to the ticket.
std::string Quotable(std::string_view name)
{
    const std::string oneLine = platform::WithoutControlCharacters(name);
    return platform::ReplaceAll(platform::ReplaceAll(oneLine, "\\", "\\\\"), "\"", "'");
}

class TicketWriter {
public:
    TicketWriter(const records::ControllerPrintHeader& job, const TicketSettings& settings)
        : job_(job), settings_(settings), newer_(settings.dialect == TicketDialect::Version200)
    {}

    std::string Write(std::string_view jobName, std::span<const FILE_ENTRY_STRUCT> files)
    {
        Add("{}BeginTicket 2.0\n\n", JobBeginMarker);
        WriteWjtFragment("BeginTicket.WJT");
        Add("JobName \"{}\"\nJobCopies {}\nJobCollate  {}\n", Quotable(jobName), job_.JobCopies,
            job_.Collate ? "on" : "off");
        Add("AccountId {:.<200}{}\nUserId {}\n", job_.AccountId,
            platform::WithoutControlCharacters(job_.SetIdentifier), job_.UserId);
        WriteWjtFragment("BeforeFiles.WJT");
        Add("\n");
        for (std::size_t i = 0; i < files.size(); ++i)
            WriteBlock(i + 1);
        for (std::size_t i = 0; i < files.size(); ++i)
            WriteOutput(i + 1, files[i]);
        WriteWjtFragment("EndTicket.WJT");
        Add("\nEndTicket\n");
        return std::move(text_);
    }

private:
    template <class... Args>
    void Add(fmt::format_string<Args...> format, Args&&... args)
    {
        text_ += fmt::format(format, std::forward<Args>(args)...);
    }

    /// The lines of a fragment are joined into one.
    void WriteWjtFragment(std::string_view name)
    {
        const std::string path = platform::JoinPath(settings_.fragmentFolder, name);
        if (!settings_.fragmentFolder.empty() && platform::CanReadFile(path))
            Add("{}\n", platform::Join(platform::Lines(platform::ReadTextFile(path)), ""));
    }

    std::string_view UnitWord() const { return job_.MetricUnits ? "mm" : "inch"; }

    std::string Inches(double inches) const
    {
        return job_.MetricUnits
                   ? fmt::format("{}", std::lround(inches * records::MillimetresPerInch))
                   : fmt::format("{:.2f}", inches);
    }

    std::string Number(int thousandths) const { return Inches(thousandths * 0.001); }
    std::string Length(int thousandths) const
    {
        return fmt::format("{} {}", Number(thousandths), UnitWord());
    }

    void WriteBlock(std::size_t number)
    {
        Add("  BeginBlock {0}\n    InputSegment {0}\n", number);
        WriteWjtFragment("BeginBlock.WJT");
        Add("    InputEmulation auto\n");
        WriteWjtFragment("EndBlock.WJT");
        Add("    EndBlock\n\n");
    }

    void WriteOutput(std::size_t number, const FILE_ENTRY_STRUCT& file)
    {
        Add("  BeginOutput\n    IncludeBlock {}\n", number);
        WriteWjtFragment("BeginIncludeBlock.WJT");
        if (file.Copies > 1)
            Add("    Copies {}\n", file.Copies);
        WriteMedia(file);
        const bool halfTurn = newer_ && file.FoldOn != 0 && file.FoldMethod == CustomerFold;
        if (const auto shift = ShiftWord(file.ShiftCode, halfTurn); !shift.empty())
            Add("    AdjustShift {}{}\n", shift, newer_ ? " " : "");
        Add("    MediaDeposit {}\n", DepositWord(file.Deposit));
        WriteCut();
        WriteRotation(file);
        WriteFold(file);
        WriteWjtFragment("EndIncludeBlock.WJT");
        Add("  EndOutput\n\n");
    }

    void WriteMedia(const FILE_ENTRY_STRUCT& file)
    {
        const bool anyMedia = file.Copies == FILE_ENTRY_STRUCT::AutomaticMedia;
        Add("    MediaType {}\n", MediaTypeWord(file.MediaType));
        Add("    MediaSource {}\n", anyMedia ? "auto" : SourceWord(job_.MediaSource));
        if (file.MediaSize != 0)
            Add("    MediaSize {}\n", MediaSizeWord(file.MediaSize));
        Add("    AddStrip leading {} trailing {}\n",
            job_.LeadingStripOn ? Length(job_.LeadingStripLength) : "0 ",
            file.TrailingStripGiven ? Length(file.TrailingStripLength)
            : job_.TrailingStripOn  ? Length(job_.TrailingStripLength)
                                    : "0");
        if (anyMedia || job_.MediaSource == FeedByRule)
            Add("    MediaFeed {}\n", anyMedia ? "size any" : FeedRuleWord(job_.FeedRule));
    }

    void WriteCut()
    {
        if (job_.CutMethod == FixedLengthCut)
            Add("    CutMethod  {} {}\n", Inches(job_.CutLength), UnitWord());
        else if (job_.CutMethod != NoCutGiven)
            Add("    CutMethod {}\n", job_.CutMethod == StandardCut ? "standard" : "synchro");
    }

    void WriteRotation(const FILE_ENTRY_STRUCT& file)
    {
        const bool folded = file.FoldOn != 0;
        if ((settings_.autoRotate && folded) || job_.AllowAutoRotate)
            Add("    AdjustRotate auto{}\n", newer_ ? " " : "");
        else
            Add("{}    AdjustRotate off\n", folded || !newer_ ? "    Rotate 0\n" : "");
    }

    void WriteFold(const FILE_ENTRY_STRUCT& file)
    {
        if (file.FoldOn == 0)
            return Add("    Fold off\n");

        const char* orientation =
            file.PacketSizeGiven && file.FoldOrientation != 0 ? "portrait" : "auto";
        if (newer_) {
            const FoldParameters fold = Determine_WJT_Folding_Parameters(
                file, settings_.status ? &*settings_.status : nullptr);
            Add("    Rotate {}\n", fold.rotation);
            orientation = fold.portrait ? "portrait" : "landscape";
        }
        Add("    Fold method {} size {} orientation {} edge {} {}",
            Word(file.FoldMethod, {"kjelmar", "afnor"}, "standard"),
            file.PacketSizeGiven ? Number(file.FoldWidth) + " " + Length(file.FoldLength)
                                 : "210 297 mm",
            orientation,
            file.FoldEdgeGiven ? Number(std::clamp(file.FoldEdge, NarrowestEdge, WidestEdge)) : "0",
            UnitWord());
        if (file.Deposit == FirstFoldExit)
            Add(" type first\n");
        else
            Add("\n{}\n", file.Punch ? "    Punch on" : file.Reinforce ? "    Reinforce on" : "");
    }

    const records::ControllerPrintHeader& job_;
    const TicketSettings& settings_;
    bool newer_;
    std::string text_;
};

} // namespace

TicketSettings TicketSettings::OfStation()
{
    constexpr std::uint32_t OlderVersion = 0x00010033;
    constexpr auto Machine = platform::RegistryRoot::LocalMachine;
    const platform::RegistryKey tickets(Machine, R"(SOFTWARE\Wuq\WZX\PLOVIDESK)");
    const platform::RegistryKey install(Machine, platform::InstallerKey);

    TicketSettings settings;
    settings.autoRotate = ControllerKey().ReadDword("AutoRotateEnable") != 0u;
    settings.fragmentFolder = install.ReadString("DefaultDir").value_or("");
    if (tickets.ReadDword("WJTHeaderVersion") == OlderVersion) {
        settings.dialect = TicketDialect::Version133;
    } else {
        settings.copyPatterns = tickets.ReadDword("PenPatternCopy") == 1u;
        settings.status = ReadStatusRecord();
    }
    return settings;
}

std::string ComposeTicket(const records::ControllerHandoffBlock& job, std::string_view jobName,
                          const TicketSettings& settings)
{
    return TicketWriter(job.Header, settings).Write(jobName, job.Files);
}

} // namespace controllerlink
