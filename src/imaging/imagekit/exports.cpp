#include "imaging/imagekit/changes.h"
#include "imaging/imagekit/drawing_files.h"
#include "imaging/imagekit/imagekit.h"
#include "imaging/imagekit/lists.h"
#include "imaging/imagekit/rasterise.h"
#include "imaging/imagekit/tree.h"
#include "platform/error.h"

using namespace imagekit;
using platform::Guarded;

namespace {

constexpr int VersionMajor = 1;
constexpr int VersionMinor = 1;

Defaults defaults;

/// Runs the body of a setter: 0 for a null handle, a refusal or a lack of memory.
template <class Body>
int Edit(ImageHandle image, Body body)
{
    if constexpr (std::is_void_v<decltype(body())>)
        return Edit(image, [&] { return body(), true; });
    else
        return image && Guarded(false, body);
}

template <class Char>
int SetDefaultPenSet(const Char* name)
{
    return Guarded(0, [&] {
        const TextArgument argument(name);
        if (!argument.Fits(MaxPathLength))
            return false;
        defaults.penSet = argument.text;
        return true;
    });
}

template <class Char>
std::uint32_t LayoutNumber(ImageHandle image, const Char* name)
{
    return image ? Guarded(NoLayout, [&] { return FindLayout(*image, name); }) : NoLayout;
}

int SetLink(ImageHandle image, ImageHandle ImageNode::*link, ImageHandle target)
{
    return Edit(image, [&] {
        image->*link = target;
        Invalidate(*image, Change::Content);
    });
}

} // namespace

// clang-format off
#define HAS_ENTRY(list) (image && index < image->list.size())
#define DEFINE_TEXT_GETTERS(Get, exists, field, ...) \
    const char* Get##A(__VA_ARGS__) { return exists ? image->field.Narrow().c_str() : ""; } \
    const char16_t* Get##W(__VA_ARGS__) { return exists ? image->field.Wide().c_str() : u""; }
#define DEFINE_TEXT_SETTERS(Set, action, ...) \
    int Set##A(__VA_ARGS__, const char* text) { return Edit(image, [&] { return action; }); } \
    int Set##W(__VA_ARGS__, const char16_t* text) { return Edit(image, [&] { return action; }); }

#define IMAGEKIT_DEFAULT(Get, Set, field) \
    int Get() { return defaults.field; } \
    int Set(int value) { return defaults.field = value; }
#define IMAGEKIT_GETTER(Get, Type, field, none) \
    Type Get(ImageHandle image) { return image ? static_cast<Type>(image->field) : none; }
#define IMAGEKIT_VALUE(Get, Set, Type, field, none, change) \
    IMAGEKIT_GETTER(Get, Type, field, none) \
    int Set(ImageHandle image, Type value) \
    { return image && Store(*image, image->field, value, Change::change); }
#define IMAGEKIT_TEXT_GETTER(Get, field) \
    DEFINE_TEXT_GETTERS(Get, image, field, ImageHandle image)
#define IMAGEKIT_TEXT(Get, Set, field, rule) \
    IMAGEKIT_TEXT_GETTER(Get, field) \
    DEFINE_TEXT_SETTERS(Set, Store(*image, image->field, text, rules::rule), ImageHandle image)
#define IMAGEKIT_ENTRY_VALUE(Get, Set, Type, list, field, none, change) \
    Type Get(ImageHandle image, std::uint32_t index) \
    { return HAS_ENTRY(list) ? image->list[index].field : none; } \
    int Set(ImageHandle image, std::uint32_t index, Type value) \
    { return HAS_ENTRY(list) && Store(*image, image->list[index].field, value, Change::change); }
#define IMAGEKIT_ENTRY_TEXT(Get, Set, list, field, rule) \
    DEFINE_TEXT_GETTERS(Get, HAS_ENTRY(list), list[index].field, \
                        ImageHandle image, std::uint32_t index) \
    DEFINE_TEXT_SETTERS(Set, \
        HAS_ENTRY(list) && Store(*image, image->list[index].field, text, rules::rule), \
        ImageHandle image, std::uint32_t index)
#define IMAGEKIT_FILE(Get, Set, GetSize, file) \
    IMAGEKIT_TEXT_GETTER(Get, file.name) \
    DEFINE_TEXT_SETTERS(Set, SetResultFile(image->file, text), ImageHandle image) \
    std::uint32_t GetSize(ImageHandle image) \
    { return image ? Guarded(0u, [&] { return SizeOf(image->file); }) : 0; }
#include "imaging/imagekit/properties.def"

DEFINE_TEXT_SETTERS(Image_SetFileName, SetSourceFile(*image, text, defaults), ImageHandle image)
DEFINE_TEXT_SETTERS(Image_DWG_AddToXRefList, AddReference(*image, text), ImageHandle image)
DEFINE_TEXT_SETTERS(Image_DWG_ReadFromLayoutListByName,
                    SelectLayout(*image, FindLayout(*image, text)), ImageHandle image)

int Raster_GetVersionMajor() { return VersionMajor; }
int Raster_GetVersionMinor() { return VersionMinor; }

const char* Image_GetDefaultPenSetA() { return defaults.penSet.Narrow().c_str(); }
const char16_t* Image_GetDefaultPenSetW() { return defaults.penSet.Wide().c_str(); }
int Image_SetDefaultPenSetA(const char* name) { return SetDefaultPenSet(name); }
int Image_SetDefaultPenSetW(const char16_t* name) { return SetDefaultPenSet(name); }
// clang-format on

// Records and their links.

ImageHandle Image_Create(ImageHandle original, int withChildren)
{
    return Guarded(ImageHandle{}, [&] {
        return original ? Copy(*original, withChildren != 0) : new ImageNode(Properties(defaults));
    });
}

void Image_Destroy(ImageHandle image)
{
    delete image;
}

int Image_AddChild(ImageHandle parent, ImageHandle child)
{
    return child && Edit(parent, [&] { AddChild(*parent, *child); });
}

int Image_InsertChildBefore(ImageHandle parent, ImageHandle child, ImageHandle before)
{
    return child && Edit(parent, [&] { InsertChildBefore(*parent, *child, before); });
}

int Image_RemoveChild(ImageHandle child)
{
    return child && RemoveChild(*child);
}

int Image_SetParent(ImageHandle image, ImageHandle parent)
{
    return SetLink(image, &ImageNode::parent, parent);
}

int Image_SetPreviousChild(ImageHandle image, ImageHandle previous)
{
    return SetLink(image, &ImageNode::previous, previous);
}

int Image_SetNextChild(ImageHandle image, ImageHandle next)
{
    return SetLink(image, &ImageNode::next, next);
}

// The source file, its pages and its placement.

int Image_SetFileFormat(ImageHandle image, records::FileFormat format)
{
    return Edit(image, [&] {
        image->source.format = format;
        image->processState = Unprocessed;
    });
}

int Image_SetNumPages(ImageHandle image, std::uint32_t count)
{
    return Edit(image, [&] { return SetPageCount(*image, count); });
}

int Image_SetPageNumber(ImageHandle image, std::uint32_t page)
{
    return image && SelectPage(*image, page);
}

int Image_SetPaperRotation(ImageHandle image, std::uint32_t degrees)
{
    return image && SetRotation(*image, image->paperRotation, degrees);
}

int Image_SetDrawingRotation(ImageHandle image, std::uint32_t degrees)
{
    return image && SetRotation(*image, image->drawingRotation, degrees);
}

int Image_SetDrawingUnits(ImageHandle image, int units)
{
    return Edit(image, [&] { SetDrawingUnits(*image, units); });
}

// Particular formats.

int Image_DWG_SetNumLayouts(ImageHandle image, std::uint32_t count)
{
    return Edit(image, [&] { return SetLayoutCount(*image, count, defaults); });
}

int Image_DWG_SetNumViews(ImageHandle image, std::uint32_t count)
{
    return Edit(image, [&] { return SetViewCount(*image, count); });
}

std::uint32_t Image_DWG_GetLayoutNumA(ImageHandle image, const char* name)
{
    return LayoutNumber(image, name);
}

std::uint32_t Image_DWG_GetLayoutNumW(ImageHandle image, const char16_t* name)
{
    return LayoutNumber(image, name);
}

int Image_DWG_ReadFromLayoutList(ImageHandle image, std::uint32_t index)
{
    return Edit(image, [&] { return SelectLayout(*image, index); });
}

int Image_Calcomp_SetEOMByte(ImageHandle image, int value)
{
    return image && Store(*image, image->calcomp.endOfMessage, static_cast<std::int8_t>(value),
                          Change::Content);
}

int Image_Calcomp_SetSyncByte(ImageHandle image, int value)
{
    return image &&
           Store(*image, image->calcomp.sync, static_cast<std::int8_t>(value), Change::Content);
}

int Image_RZM_SetRZMGUID(ImageHandle image, const platform::Guid* id)
{
    return image && id && Store(*image, image->document.id, *id, Change::None);
}

int Image_RZM_SetContainerGUID(ImageHandle image, const platform::Guid* id)
{
    return image && id && Store(*image, image->document.containerId, *id, Change::None);
}

// The raster rendering.

int Image_SetRasterViewCenter(ImageHandle image, int x, int y)
{
    return Edit(image, [&] {
        image->raster.viewCenterX = x;
        image->raster.viewCenterY = y;
    });
}

BitmapInfo* Image_GetRasterBitmapInfo(ImageHandle image)
{
    return image ? &image->raster.bitmap : nullptr;
}

int Image_SetRasterPixelBuffer(ImageHandle image, void* buffer, std::uint32_t size)
{
    if (!image || !buffer || size == 0)
        return 0;
    image->pixels = platform::ByteSpan(static_cast<std::uint8_t*>(buffer), size);
    return 1;
}

int Image_Rasterize(ImageHandle image, void* buffer, std::uint32_t size, std::uint32_t type)
{
    if (!image)
        return rasterise_result::NullHandle;
    const platform::ByteSpan pixels(static_cast<std::uint8_t*>(buffer), buffer ? size : 0);
    return Guarded(rasterise_result::BufferTooSmall, [&] {
        return Rasterise(*image, /*rasteriser=*/nullptr, pixels, PixelType{type});
    });
}
