#include "records/file_size_text.h"

#include "platform/text.h"
#include "uistrings/jobs.h"
#include "uistrings/shell.h"

namespace records {
namespace {

std::string Text(std::uint64_t bytes)
{
    const double thousands = static_cast<double>(bytes) / 1000;
    if (bytes < 1000)
        return msg::ByteCount(bytes).text;
    if (bytes < 10'000)
        return msg::FewKilobytes(thousands).text;
    if (bytes < 100'000)
        return msg::TensOfKilobytes(thousands).text;
    if (bytes < 1'000'000)
        return msg::ManyKilobytes(thousands).text;
    if (bytes < 10'000'000)
        return msg::FewMegabytes(thousands / 1000).text;
    return msg::ManyMegabytes(thousands / 1000).text;
}

} // namespace

std::string FileSizeText(std::uint64_t bytes)
{
    return platform::LocalizeDecimalPoint(Text(bytes));
}

} // namespace records
