#include "graphics/raster/mask.h"

namespace graphics {

bool Mask::IsSolid() const
{
    return *this == Mask{};
}

Mask Mask::FirstQuarter() const
{
    Mask result;
    for (int y = 0; y < Size; ++y)
        result.words[Index(0, y)] = result.words[Index(1, y)] = Word(0, y % (Size / 2));
    return result;
}

Mask Mask::Intersected(const Mask& other) const
{
    Mask result = *this;
    for (std::size_t i = 0; i < words.size(); ++i)
        result.words[i] |= other.words[i];
    return result;
}

Mask Mask::Inverted() const
{
    Mask result = *this;
    for (std::uint32_t& word : result.words)
        word = ~word;
    return result;
}

} // namespace graphics
