// The directory texts of the layered document that a drawing is published into.
#pragma once

#include "records/codec.h"

#include <string>

namespace records {

struct ContainerDrawingInfo {
    static constexpr std::size_t StoredSize = 2328;

    std::string Sheet;
    std::string Description;
    std::string DisciplineGuid;
    std::string Discipline;
    std::string DatabaseGuid;

    SpareBytes Spare;
    void Describe(Layout& layout);
    bool operator==(const ContainerDrawingInfo&) const = default;
};

} // namespace records
