#include "records/document_pages.h"

#include "platform/paths.h"
#include "platform/text.h"
#include "records/image.h"

#include <charconv>
#include <fmt/format.h>
#include <optional>

namespace records {
namespace {

constexpr std::string_view PageMark = "_P";
constexpr std::string_view PageExtension = ".TIF";

/// The page that a file of a series holds; nothing for any other name.
std::optional<int> PageOfFile(std::string_view path)
{
    if (platform::CompareNoCase(platform::ExtensionOf(path), PageExtension) != 0)
        return std::nullopt;
    const std::string stem = platform::StemOf(path);
    const std::size_t mark = stem.rfind(PageMark);
    if (mark == std::string::npos)
        return std::nullopt;
    const std::string_view digits = std::string_view(stem).substr(mark + PageMark.size());
    int page = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), page);
    if (error != std::errc() || end != digits.data() + digits.size() || page < 1)
        return std::nullopt;
    return page;
}

} // namespace

std::string PageFileName(std::string_view series, std::size_t page)
{
    return fmt::format("{}{}{}{}", series, PageMark, page, PageExtension);
}

std::string CustomerTitleOf(const Image& drawing)
{
    if (drawing.SourceDocument.empty())
        return drawing.FileName;
    if (const auto page = PageOfFile(drawing.FileName))
        return fmt::format("{}, page {}", drawing.SourceDocument, *page);
    return drawing.SourceDocument;
}

} // namespace records
