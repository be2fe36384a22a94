#include "platform/plot_header.h"

namespace platform {

std::size_t PlotControlHeaderEnd(ByteView file, const PlotHeaderSearch& search)
{
    constexpr std::string_view beginMark = "BEGMF";
    constexpr std::string_view endMark = "ENDMF";
    constexpr std::string_view separators = " ;\n\r\x05";
    constexpr std::size_t beginsBefore = 20;
    constexpr std::size_t none = std::string_view::npos;

    const std::string_view whole = AsText(file);
    std::size_t drawing = 0;
    do {
        const std::string_view text = whole.substr(drawing);
        const std::size_t begin =
            text.substr(0, beginsBefore - 1 + beginMark.size()).find(beginMark);
        if (begin == none)
            break;
        const std::size_t end =
            text.substr(0, search.endsBefore - 1 + endMark.size()).find(endMark, begin);
        if (end == none)
            break;
        drawing += std::min(text.find_first_not_of(separators, end + endMark.size()), text.size());
    } while (search.following);
    return drawing;
}

std::size_t PlotControlHeaderLength(ByteView file, const PlotHeaderSearch& search)
{
    constexpr std::size_t longestUnsearchedFile = 30;
    constexpr std::size_t shortestDrawing = 10;

    const std::size_t drawing =
        file.size() > longestUnsearchedFile ? PlotControlHeaderEnd(file, search) : 0;
    return file.size() - drawing >= shortestDrawing ? drawing : 0;
}

} // namespace platform
