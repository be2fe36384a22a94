// The vocabulary in which a record lists its fields, once, for both decoding and encoding:
//
//     void Stamp::Describe(Layout& layout)
//     {
//         layout.I32(0, Number);
//         layout.Text(4, 32, Caption);
//     }
//
// Only the source file of a record needs this header; its users need codec.h.
#pragma once

#include "records/codec.h"

#include <algorithm>
#include <string>
#include <type_traits>

namespace records {

/// Width of every stored path, its terminating zero included.
inline constexpr std::size_t PathWidth = 260;

/// Reads fields from stored bytes, or writes them there. Writing leaves a field's bytes alone when
/// they already stand for its value, so a flag stored as 255 or a Windows-1252 text survives.
class Layout {
public:
    static Layout Reading(std::span<const std::uint8_t> stored) { return Layout(stored, {}); }
    static Layout Writing(std::span<std::uint8_t> stored) { return Layout(stored, stored); }

    // Little-endian numbers. The field is any integer, enumeration or bool; a value beyond the
    // stored range is stored as the nearest one within it.
    template <class T>
    void U8(std::size_t at, T& field)
    {
        Number(at, {1, false}, field);
    }
    template <class T>
    void I16(std::size_t at, T& field)
    {
        Number(at, {2, true}, field);
    }
    template <class T>
    void U16(std::size_t at, T& field)
    {
        Number(at, {2, false}, field);
    }
    template <class T>
    void I32(std::size_t at, T& field)
    {
        Number(at, {4, true}, field);
    }
    template <class T>
    void U32(std::size_t at, T& field)
    {
        Number(at, {4, false}, field);
    }
    template <class T>
    void U16HighFirst(std::size_t at, T& field)
    {
        Number(at, {2, false, true}, field);
    }
    void F64(std::size_t at, double& field);

    /// `count` bits of the little-endian number at `at`, from bit `first` up.
    template <class T>
    void Bits(std::size_t at, unsigned first, unsigned count, T& field)
    {
        if (!IsWriting())
            field = static_cast<T>(ReadBits(at, first, count));
        else if (static_cast<T>(ReadBits(at, first, count)) != field)
            WriteBits(at, first, count, static_cast<std::uint64_t>(field));
    }

    /// A zero-ended text in `width` bytes, cut to fit.
    void Text(std::size_t at, std::size_t width, std::string& field);
    /// A zero-ended path, refused when it does not fit.
    void Path(std::size_t at, std::string& field, std::size_t width = PathWidth);
    void Raw(std::size_t at, std::span<std::uint8_t> field);

    /// A group of fields, or a whole record with spare bytes of its own.
    template <class T>
    void Part(std::size_t at, T& part)
    {
        if constexpr (StoredRecord<T>) {
            if (IsWriting())
                std::ranges::copy(Encode(part), Target(at, T::StoredSize).begin());
            else
                part = Decode<T>(Source(at, T::StoredSize));
        } else {
            Layout inner = Slice(at, T::StoredSize);
            part.Describe(inner);
        }
    }

    /// Parts that follow one another without gaps.
    template <class Range>
    void Parts(std::size_t at, Range& parts)
    {
        for (auto& part : parts) {
            Part(at, part);
            at += part.StoredSize;
        }
    }

    [[nodiscard]] bool IsWriting() const { return !target_.empty(); }

private:
    struct NumberForm {
        std::size_t Width;
        bool Signed;
        bool HighFirst = false;
    };

    Layout(std::span<const std::uint8_t> source, std::span<std::uint8_t> target)
        : source_(source), target_(target)
    {}

    template <class T>
    void Number(std::size_t at, NumberForm form, T& field)
    {
        const auto stored = static_cast<T>(ReadNumber(at, form));
        if (!IsWriting())
            field = stored;
        else if (stored != field)
            WriteNumber(at, form, static_cast<std::int64_t>(field), sizeof(T) > form.Width);
    }

    [[nodiscard]] std::int64_t ReadNumber(std::size_t at, NumberForm form) const;
    void WriteNumber(std::size_t at, NumberForm form, std::int64_t value, bool clamp);
    [[nodiscard]] std::uint64_t ReadBits(std::size_t at, unsigned first, unsigned count) const;
    void WriteBits(std::size_t at, unsigned first, unsigned count, std::uint64_t value);
    [[nodiscard]] std::span<const std::uint8_t> Source(std::size_t at, std::size_t size) const;
    [[nodiscard]] std::span<std::uint8_t> Target(std::size_t at, std::size_t size) const;
    [[nodiscard]] Layout Slice(std::size_t at, std::size_t size) const;

    std::span<const std::uint8_t> source_;
    std::span<std::uint8_t> target_; ///< Empty when reading.
};

} // namespace records
