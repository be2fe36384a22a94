// The colour changes of one row: what both CCITT encoders work on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace graphics {

/// The ascending positions at which a row changes colour. Rows start white, so even entries begin
/// black runs. The list is closed by entries equal to the width, for coders that look ahead.
class RowChanges {
public:
    static constexpr std::size_t ClosingEntries = 3;

    /// An all-white row of `width` pixels.
    explicit RowChanges(int width);

    /// Reads the first `width` pixels of `row`; pixels that the row lacks are white.
    void Scan(std::span<const std::uint8_t> row);
    void SetWhite() { Close(0); }

    /// Number of changes, without the closing entries.
    [[nodiscard]] std::size_t Count() const { return count_; }
    [[nodiscard]] const std::int32_t* Positions() const { return positions_.data(); }

private:
    /// The changes within 64 pixels, the leftmost in the lowest bit.
    struct ChangeWord {
        std::uint64_t changes;
        std::int32_t x;
    };

    std::size_t FindChangeWords(std::span<const std::uint8_t> row);
    void Close(std::size_t count);

    int width_;
    std::size_t count_ = 0;
    std::vector<ChangeWord> words_;
    std::vector<std::int32_t> positions_;
};

} // namespace graphics
