// Two ways to turn rows of greys (0 is black, 255 white) into ink. Pure white never gets ink, and
// pure black is always solid.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace graphics {

inline constexpr std::uint8_t BlackGrey = 0;
inline constexpr std::uint8_t WhiteGrey = 255;

/// Whether the halftone screen inks a page pixel of this grey.
[[nodiscard]] bool ScreenHasInk(std::uint8_t grey, int x, int y);

/// Passes each pixel's error on to its neighbours, with a little noise against patterns.
class ErrorDiffuser {
public:
    explicit ErrorDiffuser(std::size_t width) : current_(width + 2), next_(width + 2) {}

    /// Makes each grey of the next row black or white.
    void Diffuse(std::span<std::uint8_t> row);

private:
    // The errors carried into this row and the next, with a spare entry at each end.
    std::vector<int> current_;
    std::vector<int> next_;
    std::size_t noisePosition_ = 0;
};

} // namespace graphics
