#include "plugins/converter/stroke_font.h"

#include "platform/text.h"

#include <string_view>
#include <unordered_map>

namespace plugins {
namespace {

/// One line for each character from the blank on: eight columns of numbers, the left and right
/// bounds, then points. A coordinate is a letter counted from 'R', y downwards; " R" lifts the pen.
constexpr std::string_view HersheySimplex =
#include "hershey_simplex.inc"
    ;

StrokeGlyph ParseHershey(std::string_view line)
{
    constexpr std::size_t BoundsColumn = 8;
    constexpr int Baseline = 9;
    const auto value = [&](std::size_t column) { return double(line[column] - 'R'); };
    const double left = value(BoundsColumn);
    const double right = value(BoundsColumn + 1);

    StrokeGlyph glyph{.advance = right - left};
    bool lifted = true;
    for (std::size_t column = BoundsColumn + 2; column + 1 < line.size(); column += 2) {
        if (line[column] == ' ') {
            lifted = true;
            continue;
        }
        if (std::exchange(lifted, false))
            glyph.strokes.emplace_back();
        glyph.strokes.back().push_back(
            {value(column) - (left + right) / 2, Baseline - value(column + 1)});
    }
    return glyph;
}

Contour Ring(Point centre, double radius)
{
    Contour ring;
    for (int degrees = 0; degrees <= 360; degrees += 45)
        ring.push_back(centre + Turned({radius, 0}, degrees));
    return ring;
}

class StrokeFont {
public:
    StrokeFont()
    {
        char32_t character = U' ';
        for (const auto& line : platform::Lines(HersheySimplex))
            glyphs_[character++] = ParseHershey(line);
        AddAccentedLetters();
        AddSigns();
        for (auto& [code, glyph] : glyphs_) {
            for (const Contour& stroke : glyph.strokes) {
                for (const Point point : stroke)
                    glyph.width = std::max(glyph.width, 2 * std::abs(point.x));
            }
        }
    }

    const StrokeGlyph& Find(char32_t character) const
    {
        const auto found = glyphs_.find(character);
        return found != glyphs_.end() ? found->second : glyphs_.at(U'?');
    }

private:
    using Strokes = std::vector<Contour>;

    Strokes Placed(const Strokes& strokes, Point offset, double scale = 1) const
    {
        auto placed = strokes;
        for (Contour& stroke : placed) {
            for (Point& point : stroke)
                point = offset + point * scale;
        }
        return placed;
    }

    Strokes Of(char32_t character, Point offset = {}, double scale = 1) const
    {
        return Placed(Find(character).strokes, offset, scale);
    }

    /// Defines `character` with the advance of `model`.
    void Add(char32_t character, char32_t model, std::initializer_list<Strokes> parts)
    {
        StrokeGlyph glyph{.advance = Find(model).advance};
        for (const Strokes& part : parts)
            glyph.strokes.insert(glyph.strokes.end(), part.begin(), part.end());
        glyphs_[character] = std::move(glyph);
    }

    void AddAccentedLetters()
    {
        const struct {
            std::u32string_view letters;
            std::u32string_view bases;
            Strokes mark;
        } accents[] = {
            {U"ÀÈÌÒÙàèìòù", U"AEIOUaeıou", {{{-2, 4}, {2, 0}}}},
            {U"ÁÉÍÓÚÝáéíóúý", U"AEIOUYaeıouy", {{{-2, 0}, {2, 4}}}},
            {U"ÂÊÎÔÛâêîôû", U"AEIOUaeıou", {{{-4, 0}, {0, 4}, {4, 0}}}},
            {U"ÄËÏÖÜŸäëïöüÿ", U"AEIOUYaeıouy", {{{-3, 0}, {-3, 2}}, {{3, 0}, {3, 2}}}},
            {U"ÃÑÕãñõ", U"ANOano", {{{-5, 1}, {-2, 3}, {2, 1}, {5, 3}}}},
            {U"ŠŽšž", U"SZsz", {{{-4, 4}, {0, 0}, {4, 4}}}},
            {U"Åå", U"Aa", {Ring({0, 1}, 2)}},
        };
        Add(U'ı', U'i', {{{{0, 14}, {0, 0}}}});
        for (const auto& [letters, bases, mark] : accents) {
            for (std::size_t i = 0; i < letters.size(); ++i) {
                const double top = bases[i] <= U'Z' ? 24 : 17;
                Add(letters[i], bases[i], {Of(bases[i]), Placed(mark, {0, top})});
            }
        }
    }

    void AddSigns()
    {
        const Strokes cedilla = {{{0, 0}, {0, -2}, {3, -4}, {-1, -6}}};
        const Strokes slash = {{{-8, -1}, {8, 22}}};
        const auto fraction = [&](char32_t character, char32_t over, char32_t under) {
            Add(character, U'M', {Of(over, {-5, 12}, 0.45), slash, Of(under, {5, 0}, 0.45)});
        };
        Add(U'Ç', U'C', {Of(U'C'), cedilla});
        Add(U'ç', U'c', {Of(U'c'), cedilla});
        Add(U'Ø', U'O', {Of(U'O'), slash});
        Add(U'ø', U'o', {Of(U'o'), Placed(slash, {}, 0.7)});
        Add(U'Æ', U'M',
            {{{{-10, 0}, {0, 21}, {9, 21}}, {{0, 21}, {0, 0}, {9, 0}}, {{-5, 10}, {6, 10}}}});
        Add(U'æ', U'm', {Of(U'a', {-5, 0}, 0.85), Of(U'e', {5, 0}, 0.85)});
        Add(U'ß', U'B',
            {{{{-6, -3},
               {-6, 17},
               {-3, 21},
               {2, 21},
               {5, 18},
               {4, 14},
               {0, 12},
               {5, 10},
               {7, 6},
               {5, 1},
               {0, 0}}}});
        Add(U'µ', U'u', {Of(U'u'), {{{-5.5, 14}, {-5.5, -7}}}});
        Add(U'°', U'r', {{Ring({0, 17}, 4)}});
        Add(U'º', U'r', {Of(U'o', {0, 12}, 0.6)});
        Add(U'ª', U'r', {Of(U'a', {0, 12}, 0.6)});
        Add(U'¹', U'r', {Of(U'1', {0, 11}, 0.55)});
        Add(U'²', U'r', {Of(U'2', {0, 11}, 0.55)});
        Add(U'³', U'r', {Of(U'3', {0, 11}, 0.55)});
        fraction(U'¼', U'1', U'4');
        fraction(U'½', U'1', U'2');
        fraction(U'¾', U'3', U'4');
        Add(U'±', U'0', {{{{0, 18}, {0, 4}}, {{-7, 11}, {7, 11}}, {{-7, 0}, {7, 0}}}});
        Add(U'×', U'0', {{{{-6, 3}, {6, 15}}, {{-6, 15}, {6, 3}}}});
        Add(U'÷', U'0', {{{{-7, 9}, {7, 9}}, Ring({0, 15}, 1), Ring({0, 3}, 1)}});
        Add(U'·', U'.', {Of(U'.', {0, 8})});
        Add(U'©', U'M', {{Ring({0, 10}, 10)}, Of(U'C', {0, 5}, 0.5)});
        Add(U'®', U'M', {{Ring({0, 10}, 10)}, Of(U'R', {0, 5}, 0.5)});
        Add(U'€', U'C', {Of(U'C'), {{{-10, 13}, {2, 13}}, {{-10, 8}, {2, 8}}}});
        Add(U'£', U'0',
            {{{{6, 18}, {3, 21}, {-1, 20}, {-3, 16}, {-3, 4}, {-7, 0}, {7, 0}},
              {{-7, 10}, {2, 10}}}});
        Add(U'¥', U'Y', {Of(U'Y'), {{{-5, 9}, {5, 9}}, {{-5, 5}, {5, 5}}}});
        Add(U'¢', U'c', {Of(U'c'), {{{0, 18}, {0, -4}}}});
        Add(U'§', U's', {Of(U's', {0, 7}), Of(U's')});
        Add(U'¡', U'!', {Of(U'!', {0, 14}, -1)});
        Add(U'¿', U'?', {Of(U'?', {0, 14}, -1)});
        for (const auto& [character, twin] : {std::pair{U'\u00A0', U' '},
                                              {U'–', U'-'},
                                              {U'—', U'-'},
                                              {U'‘', U'`'},
                                              {U'’', U'\''},
                                              {U'´', U'\''},
                                              {U'“', U'"'},
                                              {U'”', U'"'}})
            Add(character, twin, {Of(twin)});
    }

    std::unordered_map<char32_t, StrokeGlyph> glyphs_;
};

} // namespace

const StrokeGlyph& StrokeGlyphOf(char32_t character)
{
    static const StrokeFont font;
    return font.Find(character);
}

} // namespace plugins
