#include "platform/plot_header.h"

namespace platform {

std::size_t PlotControlHeaderEnd(ByteView file)
{
    constexpr std::string_view beginMark = "BEGMF";
    constexpr std::string_view endMark = "ENDMF";
    constexpr std::string_view separators = " ;\n\r\x05";
    constexpr std::size_t beginsBefore = 20;
    constexpr std::size_t endsBefore = 4000;
    constexpr std::size_t none = std::string_view::npos;

    const std::string_view text = AsText(file);
    const std::size_t begin = text.substr(0, beginsBefore - 1 + beginMark.size()).find(beginMark);
    if (begin == none)
        return 0;
    const std::size_t end = text.substr(0, endsBefore - 1 + endMark.size()).find(endMark, begin);
    if (end == none)
        return 0;
    return std::min(text.find_first_not_of(separators, end + endMark.size()), text.size());
}

std::size_t PlotControlHeaderLength(ByteView file)
{
    constexpr std::size_t longestUnsearchedFile = 30;
    constexpr std::size_t shortestDrawing = 10;

    const std::size_t drawing =
        file.size() > longestUnsearchedFile ? PlotControlHeaderEnd(file) : 0;
    return file.size() - drawing >= shortestDrawing ? drawing : 0;
}

} // namespace platform
