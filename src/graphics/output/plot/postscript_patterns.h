// The tiling patterns of one PostScript document.
#pragma once

#include "graphics/output/plot/plot_writer.h"

#include <array>
#include <map>

namespace graphics {

class PostScriptPatterns {
public:
    /// Writes the commands that make the tiling pattern "Patt<number>". Its pixels go out only
    /// once, as long as there is room to remember them.
    void Make(const SelectedPattern& pattern, CommandBuffer& out);

private:
    /// The pixels that each number stands for, in the sizes 16, 32 and 64.
    std::array<std::map<int, Mask>, 3> defined_;
};

} // namespace graphics
