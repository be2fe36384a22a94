#include "records/codec.h"

#include "platform/error.h"
#include "records/layout.h"

#include <algorithm>
#include <fmt/format.h>

namespace records {

SpareBytes::SpareBytes(std::span<const std::uint8_t> stored)
    : bytes_(std::make_shared<const std::vector<std::uint8_t>>(stored.begin(), stored.end()))
{}

void SpareBytes::CopyTo(std::span<std::uint8_t> target) const
{
    std::ranges::fill(target, 0);
    if (bytes_)
        std::copy_n(bytes_->begin(), std::min(bytes_->size(), target.size()), target.begin());
}

void detail::ReadFields(const FieldList& fields, std::span<const std::uint8_t> stored)
{
    Layout layout = Layout::Reading(stored);
    fields.Describe(layout);
}

void detail::WriteFields(const FieldList& fields, std::span<std::uint8_t> stored)
{
    Layout layout = Layout::Writing(stored);
    fields.Describe(layout);
}

void detail::RequireSize(std::size_t present, std::size_t needed)
{
    if (present < needed)
        throw platform::FormatError(
            fmt::format("A record is cut short: {} of its {} bytes are there.", present, needed));
}

} // namespace records
