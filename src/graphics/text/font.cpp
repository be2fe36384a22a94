#include "graphics/text/font.h"

#include <cmath>
#include <numbers>
#include <string_view>

#include <fmt/core.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include "platform/error.h"
#include "platform/text.h"

namespace graphics {
namespace {

/// 9999 points, the most that the font dialogs offer, is 55,550 dots.
constexpr int LargestFontDots = 60'000;
/// Twelve points.
constexpr int DefaultEmDots = 66;
/// Symbol fonts keep their characters in this private-use page.
constexpr char32_t SymbolPage = 0xF000;
constexpr double FixedOne = 65536.0;

template <auto Release>
struct Releaser {
    void operator()(auto* object) const { Release(object); }
};
template <typename T, auto Release>
using Owned = std::unique_ptr<T, Releaser<Release>>;

/// The usual faces always get the same metric-compatible stand-in, so that a label comes out
/// alike on every station.
std::string InstalledFamily(const std::string& faceName)
{
    constexpr std::pair<std::string_view, std::string_view> StandIns[] = {
        {"", "Liberation Serif"},
        {"Times New Roman", "Liberation Serif"},
        {"Arial", "Liberation Sans"},
        {"Courier New", "Liberation Mono"},
    };
    for (const auto& [name, standIn] : StandIns) {
        if (platform::EqualsNoCase(faceName, name))
            return std::string(standIn);
    }
    return faceName;
}

platform::Error NoFont(const FontRequest& request)
{
    return platform::Error(fmt::format("No outline font is installed that can stand in for \"{}\".",
                                       request.faceName));
}

struct FontFile {
    std::string path;
    int faceIndex = 0;
};

/// Loading a configuration scans every installed font, which costs more than laying out a label,
/// so it is loaded once. Matching in it is safe from any thread.
FcConfig* FontConfiguration()
{
    static const Owned<FcConfig, FcConfigDestroy> config(FcInitLoadConfigAndFonts());
    return config.get();
}

FontFile FindFontFile(const FontRequest& request)
{
    FcConfig* const config = FontConfiguration();
    const Owned<FcPattern, FcPatternDestroy> wanted(FcPatternCreate());
    if (!config || !wanted)
        throw NoFont(request);

    const std::string family = InstalledFamily(request.faceName);
    FcPatternAddString(wanted.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(wanted.get(), FC_WEIGHT,
                        request.weight > 0 ? FcWeightFromOpenType(request.weight)
                                           : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(wanted.get(), FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(wanted.get(), FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, wanted.get(), FcMatchPattern);
    FcDefaultSubstitute(wanted.get());

    FcResult result = FcResultNoMatch;
    const Owned<FcPattern, FcPatternDestroy> match(FcFontMatch(config, wanted.get(), &result));
    FcChar8* path = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &path) != FcResultMatch)
        throw NoFont(request);

    FontFile file{reinterpret_cast<const char*>(path)};
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &file.faceIndex);
    return file;
}

/// From font units to dots: scaled, then turned by the escapement.
struct GlyphMatrix {
    double scaleX = 1;
    double scaleY = 1;
    double cosine = 1;
    double sine = 0;

    OutlineBuilder::Fixed operator()(const FT_Vector* point) const
    {
        const double x = static_cast<double>(point->x) * scaleX * FixedOne;
        const double y = static_cast<double>(point->y) * scaleY * FixedOne;
        return {std::llround(x * cosine - y * sine), std::llround(x * sine + y * cosine)};
    }
};

GlyphMatrix MatrixFor(FT_Face face, const FontRequest& request)
{
    GlyphMatrix matrix;
    const int cellHeight = face->ascender - face->descender;
    if (request.height > 0 && cellHeight > 0)
        matrix.scaleY = static_cast<double>(request.height) / cellHeight;
    else
        matrix.scaleY =
            static_cast<double>(request.height ? std::abs(request.height) : DefaultEmDots) /
            face->units_per_EM;

    matrix.scaleX = matrix.scaleY;
    const auto* metrics = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (request.width != 0 && metrics && metrics->xAvgCharWidth > 0)
        matrix.scaleX = static_cast<double>(std::abs(request.width)) / metrics->xAvgCharWidth;

    const double angle = request.escapement * std::numbers::pi / 1800;
    matrix.cosine = std::cos(angle);
    matrix.sine = std::sin(angle);
    return matrix;
}

Outline Flatten(FT_Outline& outline, const GlyphMatrix& matrix)
{
    struct Walk {
        const GlyphMatrix& toDots;
        OutlineBuilder builder;
    };
    FT_Outline_Funcs steps{};
    steps.move_to = [](const FT_Vector* to, void* user) {
        auto& [toDots, builder] = *static_cast<Walk*>(user);
        builder.MoveTo(toDots(to));
        return 0;
    };
    steps.line_to = [](const FT_Vector* to, void* user) {
        auto& [toDots, builder] = *static_cast<Walk*>(user);
        builder.LineTo(toDots(to));
        return 0;
    };
    steps.conic_to = [](const FT_Vector* control, const FT_Vector* to, void* user) {
        auto& [toDots, builder] = *static_cast<Walk*>(user);
        builder.QuadraticTo(toDots(control), toDots(to));
        return 0;
    };
    steps.cubic_to = [](const FT_Vector* first, const FT_Vector* second, const FT_Vector* to,
                        void* user) {
        auto& [toDots, builder] = *static_cast<Walk*>(user);
        builder.CubicTo(toDots(first), toDots(second), toDots(to));
        return 0;
    };

    Walk walk{matrix, {}};
    if (FT_Outline_Decompose(&outline, &steps, &walk) != 0)
        return {};
    return walk.builder.Finish();
}

} // namespace

class Font::Face {
public:
    explicit Face(const FontRequest& request)
    {
        for (const int size : {request.height, request.width}) {
            if (size < -LargestFontDots || size > LargestFontDots)
                throw platform::FormatError("The font size of the text is out of range.");
        }
        const FontFile file = FindFontFile(request);

        FT_Library library = nullptr;
        if (FT_Init_FreeType(&library) != 0)
            throw NoFont(request);
        library_.reset(library);

        FT_Face face = nullptr;
        if (FT_New_Face(library, file.path.c_str(), file.faceIndex, &face) != 0)
            throw NoFont(request);
        face_.reset(face);
        if (!FT_IS_SCALABLE(face))
            throw NoFont(request);

        symbolFont_ = !face->charmap && FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL) == 0;
        matrix_ = MatrixFor(face, request);
    }

    Glyph Load(char32_t character)
    {
        if (FT_Load_Char(face_.get(), symbolFont_ ? SymbolPage | character : character,
                         FT_LOAD_NO_SCALE) != 0)
            return {};
        FT_GlyphSlot slot = face_->glyph;
        const double advance = static_cast<double>(slot->metrics.horiAdvance) * matrix_.scaleX;
        return {Flatten(slot->outline, matrix_),
                static_cast<int>(std::lround(advance * matrix_.cosine)),
                static_cast<int>(std::lround(-advance * matrix_.sine))};
    }

private:
    Owned<FT_LibraryRec_, FT_Done_FreeType> library_;
    Owned<FT_FaceRec_, FT_Done_Face> face_;
    GlyphMatrix matrix_;
    bool symbolFont_ = false;
};

Font::Font(const FontRequest& request) : face_(std::make_unique<Face>(request)) {}

Font::~Font() = default;

const Glyph& Font::GlyphFor(char32_t character)
{
    auto found = glyphs_.find(character);
    if (found == glyphs_.end())
        found = glyphs_.emplace(character, face_->Load(character)).first;
    return found->second;
}

} // namespace graphics
