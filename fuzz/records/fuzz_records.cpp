// The records that arrive in job, label and pen-set files must encode to the bytes they came from.
#include "records/label_info.h"
#include "records/pen_set.h"
#include "records/printing_set.h"
#include "records/stored_image.h"
#include "records/tarnix_plot_settings.h"

#include <algorithm>
#include <cstdlib>

namespace {

template <class Record>
void RoundTrip(std::span<const std::uint8_t> input)
{
    const auto stored = input.first(std::min(input.size(), Record::StoredSize));
    const auto encoded = records::Encode(records::DecodePadded<Record>(stored));
    if (!std::equal(stored.begin(), stored.end(), encoded.begin()))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    RoundTrip<records::StoredImage>({data, size});
    RoundTrip<records::PRINTING_SET>({data, size});
    RoundTrip<records::TarnixPlotSettings>({data, size});
    RoundTrip<records::LABEL_INFO>({data, size});
    RoundTrip<records::PenSetRecord>({data, size});
    return 0;
}
