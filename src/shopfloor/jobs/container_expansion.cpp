#include "shopfloor/jobs/container_expansion.h"

#include "platform/error.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "rzm/container/rzm_document.h"
#include "rzm/library/page_image.h"
#include "shopfloor/jobs/drawing_source.h"
#include "shopfloor/jobs/edits.h"
#include "shopfloor/jobs/job.h"
#include "uistrings/jobs.h"

namespace shopfloor::jobs {
namespace {

using records::FileFormat;
using records::Image;

std::string_view ExtensionFor(FileFormat format)
{
    using enum FileFormat;
    switch (format) {
    case PostScript: return ".ps";
    case CalComp: return ".cmp";
    case Hpgl:
    case Hpgl2: return ".plt";
    case Cals: return ".cal";
    case Dxf:
    case DwgR14:
    case Dwg2000:
    case Dwg2004: return ".dwg";
    case TiffIntel:
    case TiffMotorola:
    case CalsTiff: return ".tif";
    case WordPerfectGraphic:
    case OleDocument: return ".doc";
    case Label: return ".lbl";
    case VectorCode: return ".juv";
    case Cgm: return ".cgm";
    case Dgn: return ".dgn";
    case Zip: return ".zip";
    case Archive: return ".yza";
    case Text: return ".asc";
    case Zmf: return ".zmf";
    case KeywordTicket: return ".jt";
    case PlotControl: return ".jdx";
    case PlotParameters: return ".par";
    case Pdf: return ".pdf";
    case Rzm: return ".rzm";
    default: return ".tmp";
    }
}

/// The stored names come from whoever made the container: only their last part is ever used, so
/// that no file is written outside the target folder.
std::string BaseNameOf(const Image& page, CRZM& document, const Image& container)
{
    if (page.FileFormat == FileFormat::VectorCode) {
        if (const auto source = ConversionSourceOf(page))
            return platform::StemOf(platform::FileNameOf(source->path));
    }
    if (const auto* record = document.DrawingData(0)) {
        std::string stored = platform::StemOf(platform::FileNameOf(record->Name));
        if (!stored.empty() && stored != "." && stored != "..")
            return stored;
    }
    return platform::StemOf(container.FileName);
}

/// Removes the files that the container's page was saved into, whatever happens.
class PageFiles {
public:
    explicit PageFiles(std::unique_ptr<Image> page) : page_(std::move(page)) {}
    PageFiles(const PageFiles&) = delete;
    PageFiles& operator=(const PageFiles&) = delete;
    ~PageFiles() { rzm::DeleteRZMTempFiles(*page_); }

    Image& Page() const { return *page_; }

private:
    std::unique_ptr<Image> page_;
};

class Writer {
public:
    explicit Writer(std::string folder) : folder_(std::move(folder)) {}

    /// Copies a file that the page was saved into under the first free name of the base name.
    std::string Copy(const std::string& from, const std::string& name)
    {
        const auto target = platform::SafeJoin(folder_, name);
        if (!target)
            throw platform::Error(msg::CannotWriteMember(name, folder_));
        const std::string path = platform::FirstFreeName(
            *target, [](const std::string& taken) { return platform::FileExists(taken); });
        try {
            platform::CopyFile(from, path, platform::IfExists::Fail);
        } catch (const platform::Error& error) {
            throw platform::Error(std::string(error.what()) + " --> " + path);
        }
        written_.push_back(path);
        return path;
    }

    std::vector<std::string>& Written() { return written_; }

private:
    std::string folder_;
    std::vector<std::string> written_;
};

/// The container's alignment when it places a drawing at all; a member is placed by its offsets
/// otherwise.
records::Alignment PlacingAlignment(records::Alignment alignment)
{
    constexpr int Positions = 9;
    for (int position = 0; position < Positions; ++position)
        if (records::AlignmentOfPosition(position) == alignment)
            return alignment;
    return alignment == records::Alignment::RightCentre ? alignment : records::Alignment::None;
}

/// A member lies over the container's page exactly as the page does.
void LayOutLike(Job& job, Image& member, const Image& container, const std::string& penSet)
{
    records::StoredImage settings = member;
    // A container whose page was never opened knows no paper yet; the member keeps its own.
    if (container.PaperWidth > 0 && container.PaperHeight > 0) {
        settings.PaperWidth = container.PaperWidth;
        settings.PaperHeight = container.PaperHeight;
    }
    settings.XOffset = container.XOffset;
    settings.YOffset = container.YOffset;
    settings.Scale = container.Scale;
    settings.Mirror = container.Mirror;
    settings.Rotate90 = container.Rotate90;
    settings.Rotate180 = container.Rotate180;
    settings.Alignment = PlacingAlignment(container.Alignment);
    settings.Media = container.Media;
    if (!penSet.empty())
        settings.PenSetFileName = penSet;
    else if (!container.PenSetFileName.empty())
        settings.PenSetFileName = container.PenSetFileName;
    job.Apply(member, SetProperties(settings));
}

} // namespace

std::vector<std::string> ExpandContainer(Job& job, Image& container, const std::string& folder)
{
    CRZM document(container.FileName.c_str(), "", 0);
    if (!document.m_bOpen || document.GetDirMiniRZM() != 0)
        return {};
    auto saved = rzm::RZMToPImage(document, 0, {.inMemory = false});
    if (!saved)
        return {};
    const PageFiles files(std::move(saved));
    const Image& page = files.Page();

    const std::string base = BaseNameOf(page, document, container);
    Writer writer(folder.empty() ? platform::FolderOf(container.FileName) : folder);
    const auto writePenSet = [&](const Image& drawing, const std::string& name) {
        return drawing.PenSetFileName.empty() || !platform::FileExists(drawing.PenSetFileName)
                   ? std::string()
                   : writer.Copy(drawing.PenSetFileName, name + ".PEN");
    };

    struct Piece {
        std::string file;
        std::string penSet;
    };
    std::vector<Piece> pieces;
    pieces.push_back({writer.Copy(page.FileName, base + std::string(ExtensionFor(page.FileFormat))),
                      writePenSet(page, base)});
    for (const auto& stamp : page.Members()) {
        const std::string name = base + "_OVL";
        pieces.push_back(
            {writer.Copy(stamp->FileName, name + std::string(ExtensionFor(stamp->FileFormat))),
             writePenSet(*stamp, name)});
    }

    for (const Piece& piece : pieces) {
        if (Image* member = job.AddFile(piece.file, Place::MemberOf(container))) {
            LayOutLike(job, *member, container, piece.penSet);
            member->ContainerInfo = container.ContainerInfo;
        }
    }
    job.ExpandedFiles().insert(writer.Written().begin(), writer.Written().end());
    return std::move(writer.Written());
}

std::string NameAfterExpansion(const std::string& jobPath)
{
    return platform::FirstFreeName(jobPath, [&](const std::string& path) {
        return path == jobPath || platform::FileExists(path);
    });
}

} // namespace shopfloor::jobs
