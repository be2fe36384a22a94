#include "graphics/output/plot/postscript_patterns.h"

namespace graphics {
namespace {

constexpr std::size_t RememberedPerSize = 32;

struct SizeClass {
    int side;
    int imageHeight; ///< The smallest is sent in whole words, so it reads as each row twice.
    int cellPoints;
    int wordsPerRow;
    int wordsPerLine;
};

constexpr std::array<SizeClass, 3> SizeClasses{
    {{16, 32, 4, 1, 2}, {32, 32, 8, 1, 4}, {64, 64, 16, 2, 8}}};

void WritePixels(const Mask& mask, const SizeClass& size, CommandBuffer& out)
{
    for (int word = 0; word < size.side * size.wordsPerRow; ++word) {
        out.Print("{:08X}",
                  platform::SwapBytes(mask.Word(word % size.wordsPerRow, word / size.wordsPerRow)));
        if ((word + 1) % size.wordsPerLine == 0)
            out.WriteText("\n");
    }
}

} // namespace

void PostScriptPatterns::Make(const SelectedPattern& pattern, CommandBuffer& out)
{
    const auto size =
        std::ranges::find(SizeClasses, PatternRepeatSize(pattern.mask), &SizeClass::side);
    const auto index = static_cast<std::size_t>(size - SizeClasses.begin());
    const std::string pixels = fmt::format("Patt{}Str{}", pattern.number, index);

    std::map<int, Mask>& defined = defined_[index];
    const auto known = defined.find(pattern.number);
    if (known == defined.end() || known->second != pattern.mask) {
        if (known != defined.end() || defined.size() < RememberedPerSize)
            defined[pattern.number] = pattern.mask;
        out.Print("/{} <\n", pixels);
        WritePixels(pattern.mask, *size, out);
        out.WriteText("> def \n");
    }

    out.Print("gs\n90 rotate\n<<\n /PaintType 2\n /PatternType 1\n /TilingType 1\n"
              " /BBox [ 0 0 {0} {0} ]\n /XStep {0}\n /YStep {0}\n"
              " /PaintProc {{\n  pop\n  <<\n   /ImageType 1\n   /Width {1}\n   /Height {2}\n"
              "   /BitsPerComponent 1\n   /ImageMatrix [ {1} 0 0 {2} 0 0 ]\n"
              "   /DataSource {{ {3}  }}\n   /Decode [ 0 1 ]\n  >>\n"
              "  {0} {0} scale\n  imagemask\n }}\n>>\nmatrix\nmakepattern\n/Patt{4} exch def\n\n",
              size->cellPoints, size->side, size->imageHeight, pixels, pattern.number);
}

} // namespace graphics
