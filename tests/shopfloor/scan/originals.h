// Originals for the simulated scanner to feed.
#pragma once

#include "support/folders.h"
#include "support/shell.h"

#include <fmt/format.h>

#include <string>

namespace shopfloor::scan {

/// A Group 4 TIFF of 400 dpi with marks everywhere, so that a lost or shifted row shows.
inline std::string Original(const std::string& name, int width, int height)
{
    std::string bits = fmt::format("P4 {} {}\n", width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < (width + 7) / 8; ++x)
            bits += static_cast<char>((x * 7 + y * 3) % 29 == 0 ? 0xC3 : 0);
    }
    test::WriteScratch(name + ".pbm", bits);
    test::Shell(fmt::format("cd '{0}' && ppm2tiff -c g4 -R 400 -r {1} '{2}.pbm' '{2}'",
                            test::Scratch().string(), height, name));
    return test::Scratch(name);
}

} // namespace shopfloor::scan
