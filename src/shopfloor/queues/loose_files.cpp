#include "shopfloor/queues/loose_files.h"

#include "graphics/rolls/device_rolls.h"
#include "jobfolders/job_folder.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "plotengine/device/plotter_device.h"
#include "shopfloor/jobs/job.h"
#include "shopfloor/queues/queue.h"
#include "shopfloor/queues/ticket_rules.h"
#include "shopfloor/settings/contact_defaults.h"
#include "shopfloor/settings/drawing_defaults.h"
#include "shopfloor/shell/station.h"

#include <algorithm>

namespace shopfloor::queues {
namespace {

using platform::FileInfo;
using platform::IniFile;
using records::Image;

constexpr std::string_view RulesSection = "DOVERIZEZIV";
constexpr std::string_view PlotterSection = "PLOTTER";
/// A job file is another ticket's job, made on the same pass.
constexpr std::string_view OtherExtensions[] = {".INI", ".XML", ".PEN", ".LCK", ".JOB"};
constexpr int DefaultFoldHeight = 4800;
constexpr int DefaultFoldWidth = 3600;
constexpr int DefaultBannerPoints = 14;
constexpr int LargestBannerPoints = 1000;
constexpr std::size_t FaceNameLength = 31;

bool IsDrawing(const FileInfo& file)
{
    return !platform::EqualsNoCase(file.name, jobfolders::CounterFileName) &&
           std::ranges::none_of(OtherExtensions, [&](std::string_view extension) {
               return platform::HasExtension(file.name, extension);
           });
}

/// A ticket's values stand in for the station's while its job is built.
class TicketValues {
public:
    explicit TicketValues(WorkingValues& values)
        : values_(values),
          defaults_(values),
          printer_(values.Printer),
          job_(values.Job),
          general_(values.General)
    {}
    ~TicketValues()
    {
        values_.Printer = printer_;
        values_.Job = job_;
        values_.General = general_;
    }

private:
    WorkingValues& values_;
    DrawingDefaultsGuard defaults_;
    records::PrinterOptions printer_;
    JobValues job_;
    GeneralValues general_;
};

bool RegistryValueEquals(std::string_view key, std::string_view name, std::string_view text)
{
    const auto value =
        platform::RegistryKey(platform::RegistryRoot::LocalMachine, key).ReadString(name);
    return value && platform::EqualsNoCase(*value, text);
}

int MaxLoadedPaperWidth(records::Destination destination)
{
    const auto device = plotengine::PlotterDevice::Open();
    return graphics::DeviceRolls(device.get(), destination).MaxLoadedPaperWidth();
}

class JobBuilder {
public:
    JobBuilder(const Queue& queue, std::string ticketPath)
        : station_(queue.Context().GetStation()),
          values_(station_.Values()),
          restore_(values_),
          destination_(queue.Settings().DefaultPrinter),
          ticketPath_(std::move(ticketPath)),
          ticket_(IniFile::Load(ticketPath_)),
          job_(queue.Context().Jobs())
    {
        values_.Printer = queue.Settings().Printer;
        LoadJobContactDefaults(station_.Tree(), values_, ticket_, job_.Header);
        if (platform::FileExists(ticketPath_))
            LoadDrawingDefaults(station_.Tree(), values_, ticketPath_, true);
        job_.FileProcessingSettings = values_.Cad.Plot;
        TakePrinterOptions();

        const bool sameAsDrawing =
            platform::EqualsNoCase(ticket_.GetString("JOB", "SameAsDrawingSize"), "Yes");
        job_.TicketPaperMode =
            sameAsDrawing ? records::PaperRule::Automatic : records::PaperRule::Given;
    }

    /// Why a file cannot be printed; nothing when it can.
    std::optional<std::string> Add(const std::string& path)
    {
        Image* drawing = job_.AddFile(path);
        if (drawing && drawing->Visible) {
            if (!drawing->PlotControlFlag)
                drawing->PaperRule = job_.TicketPaperMode;
            if (CopyCount() == 0 || ApplyTicketRules(*drawing))
                return std::nullopt;
        }
        const std::string& refusal = job_.LastRefusal();
        return refusal.empty() ? path + " cannot be printed." : refusal;
    }

    void Save(const std::string& path)
    {
        ApplyOrientationRule();
        // By their bare names, so that a copy of the folder prints its own drawings.
        for (Image* drawing : job_.AllDrawings()) {
            if (drawing->FileFormat != records::FileFormat::VectorCode &&
                platform::FolderOf(drawing->FileName) == platform::FolderOf(path))
                drawing->FileName = platform::FileNameOf(drawing->FileName);
        }
        job_.Save(path, options_);
    }

private:
    int CopyCount() const { return ticket_.GetInt(RulesSection, "PrintCopyCount"); }

    void TakePrinterOptions()
    {
        if (CopyCount() != 0)
            values_.Printer.Sets = CopyCount();
        else if (ticket_.GetInt(PlotterSection, "Sets") != 0)
            LoadPlotterSection(station_, ticket_, values_.Printer);
        else
            return;
        options_.PrinterOptions = values_.Printer;
    }

    bool ApplyTicketRules(Image& drawing)
    {
        if (const int method = ticket_.GetInt(PlotterSection, "FoldMethod"); method != 0) {
            drawing.Fold.FolderOptions = 1;
            drawing.Fold.FoldMethod = method;
            drawing.Fold.FoldHeight =
                ticket_.GetInt(PlotterSection, "FoldHeight", DefaultFoldHeight);
            drawing.Fold.FoldWidth = ticket_.GetInt(PlotterSection, "FoldWidth", DefaultFoldWidth);
            drawing.Fold.FoldBinding = ticket_.GetInt(PlotterSection, "FoldBinding");
        }
        const TicketPaper usual;
        ChooseTicketPaper(drawing, {ticket_.GetInt(RulesSection, "InchWidth", usual.width),
                                    ticket_.GetInt(RulesSection, "InchHeight", usual.height)});
        if (ticket_.GetInt(RulesSection, "PrintEnableBanner") == 0)
            return true;

        Image* banner = job_.AddFile(BannerFile(), jobs::Place::MemberOf(drawing));
        if (!banner)
            return false;
        banner->Scale = 1;
        MakeRoomForBanner(drawing, *banner);
        return true;
    }

    const std::string& BannerFile()
    {
        if (!bannerFile_.empty())
            return bannerFile_;
        const auto line = [&](const char* key) { return ticket_.GetString(RulesSection, key); };
        bannerFile_ = FreePath(platform::WithExtension(ticketPath_, ".ASC"));
        platform::ReplaceFile(bannerFile_, fmt::format(".   {}\r\n.   {}\r\n.   {}\r\n.   ",
                                                       line("PrintBanner1"), line("PrintBanner2"),
                                                       line("PrintBanner3")));

        records::TextSheet& sheet = values_.Input.AsciiConversionParameters;
        sheet.Font.FaceName = platform::CutUtf8(
            ticket_.GetString(RulesSection, "PrintBannerFontName", "Arial"), FaceNameLength);
        sheet.Size = 10 * std::clamp(ticket_.GetInt(RulesSection, "PrintBannerFontSize",
                                                    DefaultBannerPoints),
                                     1, LargestBannerPoints);
        return bannerFile_;
    }

    /// Where the shop asks for it, a job with a drawing higher than the widest roll is turned.
    void ApplyOrientationRule()
    {
        if (!RegistryValueEquals(R"(SOFTWARE\Wuq\WZX\PLOVIDESK)", "PollOrient", "1") ||
            ticket_.GetString(PlotterSection, "FoldOrientation", "0") < "0")
            return;
        const int widest = MaxLoadedPaperWidth(destination_);
        const auto isTooHigh = [&](const auto& drawing) { return drawing->Height > widest; };
        if (std::ranges::none_of(job_.Drawings(), isTooHigh))
            return;
        for (Image* drawing : job_.AllDrawings()) {
            drawing->Rotate90 = true;
            drawing->Rotate180 |= drawing->AutoRotate == records::Orientation::Landscape;
        }
    }

    shell::Station& station_;
    WorkingValues& values_;
    TicketValues restore_;
    records::Destination destination_;
    std::string ticketPath_;
    IniFile ticket_;
    jobs::Job job_;
    jobs::SaveOptions options_;
    std::string bannerFile_;
};

} // namespace

std::optional<BuiltJob> BuildJobFromLooseFiles(const Queue& queue, const std::string& ticketPath)
{
    Files drawings = ListFiles(platform::FolderOf(ticketPath));
    std::erase_if(drawings, std::not_fn(IsDrawing));
    if (drawings.empty())
        return std::nullopt;

    JobBuilder builder(queue, ticketPath);
    std::vector<std::string> unusable;
    for (const FileInfo& file : drawings) {
        // By the file's bare name, as the job folder may go anywhere.
        if (const auto refusal = builder.Add(file.path))
            unusable.push_back(platform::ReplaceAll(*refusal, file.path, file.name));
    }
    BuiltJob built{platform::WithExtension(ticketPath, ".JOB"), std::move(unusable)};
    builder.Save(built.path);
    return built;
}

} // namespace shopfloor::queues
