// The material that a sheet is printed on.
#pragma once

#include <cstdint>
#include <string>

namespace records {

enum class Media : std::int32_t {
    ByName = -1, ///< In a job header: the medium is given as a text.
    None = 0,    ///< No roll loaded, or any medium.
    Bond = 1,
    Vellum = 2,
    Film = 3,
    Translucent = 4,
    BondHeavy = 5,
    TransparentHeavy = 6,
    FilmHeavy = 7,
    BondSpecial = 8,
    BondHeavySpecial = 9,
};

/// How many media are accounted apart: `Bond` to `BondHeavySpecial`.
inline constexpr int MediaCount = 9;

/// The medium under which a sheet is accounted: bond for every code that has no column.
constexpr Media AccountedMedia(Media media)
{
    return media >= Media::Bond && media <= Media::BondHeavySpecial ? media : Media::Bond;
}

/// What the operator calls a medium; a stock text for a code that is none.
[[nodiscard]] std::string LoadMediaTypeName(Media media);

} // namespace records
