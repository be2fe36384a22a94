#include "shopfloor/jobs/drawing_source.h"

#include "imaging/vectorcode/juv_header.h"
#include "platform/error.h"
#include "platform/files.h"

namespace shopfloor::jobs {

using records::FileFormat;

std::optional<std::string> WhyUnusable(const std::string& path)
{
    constexpr std::size_t PathFieldSize = 260;
    if (path.size() >= PathFieldSize)
        return "Its path is too long for a job. Move the file, or give it a shorter name.";
    if (platform::CanReadFile(path) || platform::FolderExists(path))
        return std::nullopt;
    return platform::FileExists(path) ? "It cannot be read." : "It does not exist.";
}

std::optional<ConversionSource> ConvertedFrom(const records::Image& drawing)
{
    if (drawing.FileFormat != FileFormat::VectorCode)
        return std::nullopt;

    std::optional<imaging::JuvHeader> header;
    try {
        header = imaging::ReadJuvHeader(
            platform::ReadFileHead(drawing.FileName, imaging::JuvHeader::StoredSize));
    } catch (const platform::SystemError&) {
        return std::nullopt;
    }
    if (!header || header->sourceName.empty())
        return std::nullopt;
    return ConversionSource{header->sourceName, static_cast<FileFormat>(header->sourceFormat)};
}

std::optional<ConversionSource> ConversionSourceOf(const records::Image& drawing)
{
    auto source = ConvertedFrom(drawing);
    if (!source || !platform::FileExists(source->path))
        return std::nullopt;
    return source;
}

std::string CustomerFileOf(const records::Image& drawing)
{
    if (const auto source = ConvertedFrom(drawing))
        return source->path;
    return drawing.SourceDocument.empty() ? drawing.FileName : drawing.SourceDocument;
}

bool RevertToSource(records::Image& drawing)
{
    const auto source = ConversionSourceOf(drawing);
    if (!source)
        return false;
    drawing.Close();
    drawing.FileName = source->path;
    drawing.FileFormat = source->format;
    if (drawing.Owner)
        drawing.Owner->DrawingChanged(drawing);
    return true;
}

} // namespace shopfloor::jobs
