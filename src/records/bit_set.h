// Bit operators for enumerations whose values combine.
#pragma once

#include <type_traits>

namespace records {

/// Specialise as true to give an enumeration the operators below.
template <class Enum>
inline constexpr bool IsBitSet = false;

template <class Enum>
concept BitSet = IsBitSet<Enum>;

template <BitSet Enum>
constexpr std::underlying_type_t<Enum> Bits(Enum set)
{
    return static_cast<std::underlying_type_t<Enum>>(set);
}

template <BitSet Enum>
constexpr Enum operator|(Enum left, Enum right)
{
    return static_cast<Enum>(Bits(left) | Bits(right));
}

template <BitSet Enum>
constexpr Enum operator&(Enum left, Enum right)
{
    return static_cast<Enum>(Bits(left) & Bits(right));
}

template <BitSet Enum>
constexpr Enum operator~(Enum set)
{
    return static_cast<Enum>(~Bits(set));
}

template <BitSet Enum>
constexpr Enum& operator|=(Enum& left, Enum right)
{
    return left = left | right;
}

template <BitSet Enum>
constexpr Enum& operator&=(Enum& left, Enum right)
{
    return left = left & right;
}

/// True when `set` has at least one of the bits in `wanted`.
template <BitSet Enum>
constexpr bool HasAny(Enum set, Enum wanted)
{
    return Bits(set & wanted) != 0;
}

template <BitSet Enum>
constexpr void SetBits(Enum& set, Enum bits, bool on)
{
    set = on ? set | bits : set & ~bits;
}

} // namespace records
