#include "shopfloor/import/token_import.h"

#include "platform/error.h"
#include "platform/files.h"
#include "platform/messenger.h"
#include "platform/paths.h"
#include "platform/station.h"
#include "platform/text.h"
#include "prefhost/key_icons.h"
#include "shopfloor/import/block_files.h"
#include "shopfloor/import/problems.h"
#include "shopfloor/import/token_ticket.h"
#include "shopfloor/jobs/dots.h"
#include "shopfloor/jobs/job.h"
#include "shopfloor/labels/label_file.h"
#include "uistrings/import.h"

#include <fmt/format.h>

namespace shopfloor::importing {
namespace {

using records::FileFormat;
using records::Image;

constexpr std::string_view TemplateName = "TEMPLATE.LBL";
constexpr int LabelNumbers = 1000;

// The sender's sheets are folded into 7 by 11 inches, with a margin to bind. All in 1/400 inch.
constexpr int PacketWidth = 2800;
constexpr int SheetWidth = 4400;
constexpr int BindingEdge = 480;
constexpr int ExtraLength = 800;

void Fold(Image& drawing)
{
    drawing.Fold = {.FolderOptions = 1,
                    .FoldMethod = 0,
                    .FoldOrientation = 1,
                    .FoldBinding = BindingEdge,
                    .FoldWidth = PacketWidth,
                    .FoldHeight = SheetWidth,
                    .FoldUnits = drawing.Fold.FoldUnits};
}

int SheetLength(const Image& drawing)
{
    return jobs::WholeDots(
        drawing.Height * (records::BaseDpi / jobs::DotsPerInch(drawing.VertDPI)) + ExtraLength);
}

void Lay(Image& drawing, int width, int length, int x, int y)
{
    drawing.PaperWidth = width;
    drawing.PaperHeight = length;
    drawing.XOffset = x;
    drawing.YOffset = y;
}

void LayLabel(Image& label)
{
    constexpr int Width = 4800, Length = 6800, X = 3600, Y = 4400;
    Lay(label, Width, Length, X, Y);
    label.AutoRotate = records::Orientation::Fixed;
    label.RollFit = records::RollFit::Exact;
}

/// Its pages become raster drawings, which lie across the sheet; so then do all others.
void LayPages(jobs::Job& job, Image& document)
{
    Lay(document, SheetWidth, SheetLength(document), 0, BindingEdge);
    const std::string file = document.FileName;
    Image* converted = &document;
    const bool ready = job.ConvertImage(converted).ready;
    document.Close();
    if (!ready) {
        document.Visible = false;
        throw platform::Error(fmt::format("{} could not be converted.", file));
    }
    for (const auto& drawing : job.Drawings()) {
        if (drawing->FileFormat == FileFormat::TiffIntel || drawing->FileFormat == FileFormat::Cals)
            Lay(*drawing, SheetLength(*drawing), SheetWidth, 0, BindingEdge);
    }
}

void AddDrawing(jobs::Job& job, const std::string& file)
{
    Image& drawing = AddPrintableFile(job, file);
    Fold(drawing);
    if (drawing.FileFormat == FileFormat::Label)
        LayLabel(drawing);
    else if (drawing.FileFormat == FileFormat::PostScript || drawing.FileFormat == FileFormat::Pdf)
        LayPages(job, drawing);
    else
        Lay(drawing, SheetWidth, SheetLength(drawing), BindingEdge, 0);
}

/// The shop's own template, else the one that comes with the program.
records::LABEL_INFO LabelTemplate(const std::string& folder)
{
    const std::string own = platform::JoinPath(folder, TemplateName);
    return labels::ReadLabelFile(platform::FileExists(own)
                                     ? own
                                     : platform::JoinPath(platform::ProgramFolder(), TemplateName));
}

std::string MakeLabel(const std::string& textFile, const std::string& folder, int number)
{
    if (!platform::CanReadFile(textFile))
        throw platform::Error("Can't Find ASCII File! " + textFile);
    const platform::Bytes text = platform::ReadFileHead(textFile, records::LABEL_INFO::StoredSize);
    records::LABEL_INFO label = LabelTemplate(folder);
    label.Text = labels::WithLabelLineEnds(platform::DecodeStoredText(
        platform::CutUtf8(platform::AsText(text), records::LABEL_INFO::MaxTextLength)));

    const std::string file =
        platform::JoinPath(folder, fmt::format("TEMP{}.LBL", number % LabelNumbers));
    platform::CreateFolders(folder);
    labels::WriteLabelFile(file, label);
    return file;
}

/// "NAME.PT" gives "NAME.STA".
std::string StatusFileName(const std::string& ticketPath)
{
    const std::string name = platform::FileNameOf(ticketPath);
    return name.substr(0, name.size() - 2) + "STA";
}

} // namespace

void RegisterTokenTicketKeys(Settings& settings)
{
    settings.GetValues(TokenStatusFolderKey,
                       {R"(STRING | <EMPTY> | VIEW_ALWAYS | S:\)", prefhost::IconConvert,
                        msg::SettingTokenStatusFolder, msg::SettingTokenStatusFolderHelp});
    settings.GetValues(TokenLabelFolderKey,
                       {R"(STRING | <EMPTY> | VIEW_ALWAYS | C:\YZO\)", prefhost::IconConvert,
                        msg::SettingTokenLabelFolder, msg::SettingTokenLabelFolderHelp});
}

TokenImport ImportTokenTicket(jobs::JobContext& context, const std::string& ticketPath,
                              const PrintJob& print, int& tempCounter)
{
    const platform::ScopedUnattended unattended;
    const Settings& settings = context.Config().Tree;
    const std::string path = platform::AbsolutePath(ticketPath);
    Problems problems(path);
    TokenTicket ticket;
    if (!problems.Attempt([&] { ticket = ParseTokenTicket(platform::ReadTextFile(path)); }))
        return {false, problems.First()};
    if (!ticket.complete || ticket.files.empty())
        problems.Add("The ticket lacks its copies, its blocks or the name of a block.");

    // The other drawings print without one that is missing, but not without their text.
    jobs::Job job(context);
    job.SetTitle(platform::DecodeStoredText(ticket.jobName));
    bool textsRead = true;
    std::vector<std::string> files;
    for (const std::string& name : ticket.files) {
        const std::string& file =
            files.emplace_back(platform::JoinPath(FolderNamedBy(path, ticket.directory), name));
        if (!file.ends_with("ASC")) {
            problems.Attempt([&] { AddDrawing(job, file); });
            continue;
        }
        const std::string folder = settings.GetSettingString(TokenLabelFolderKey);
        textsRead &=
            problems.Attempt([&] { AddDrawing(job, MakeLabel(file, folder, tempCounter++)); });
    }
    if (textsRead && !job.IsEmpty() && !print(job, ticket.copies))
        problems.Add("The job did not print.");

    const bool printed = !problems.Any();
    problems.Attempt([&] {
        const std::string folder = settings.GetSettingString(TokenStatusFolderKey);
        platform::ReplaceFile(platform::JoinPath(folder, StatusFileName(path)),
                              StatusLine(ticket, printed));
    });
    return {printed, problems.First(), std::move(files)};
}

} // namespace shopfloor::importing
