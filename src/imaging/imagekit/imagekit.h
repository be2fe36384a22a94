// The ImageKit library: property records through which a program and a converter exchange the
// settings of a drawing and what was found in its file. The regular getters and setters are listed
// in properties.def.
//
// Setters give 1 for success and 0 for failure, also for a null handle or a bad index. The A
// functions take and give UTF-8, the W functions UTF-16. A text that a getter gives is never null,
// and lasts until the property changes. Use a record, and the defaults, from one thread at a time.
#pragma once

#include "imaging/imagekit/bitmap_info.h"
#include "platform/export.h"
#include "platform/guid.h"
#include "records/file_format.h"

#include <cstdint>

namespace imagekit {

struct ImageNode;

/// What Image_DWG_GetLayoutNum gives for an unknown name.
inline constexpr std::uint32_t NoLayout = 0xFFFFFFFF;

} // namespace imagekit

using ImageHandle = imagekit::ImageNode*;

// clang-format off
#define IMAGEKIT_DEFAULT(Get, Set, ...) \
    SHOPFLOOR_EXPORT int Get(); \
    SHOPFLOOR_EXPORT int Set(int value);
#define IMAGEKIT_GETTER(Get, Type, ...) \
    SHOPFLOOR_EXPORT Type Get(ImageHandle image);
#define IMAGEKIT_VALUE(Get, Set, Type, ...) \
    IMAGEKIT_GETTER(Get, Type) \
    SHOPFLOOR_EXPORT int Set(ImageHandle image, Type value);
#define IMAGEKIT_TEXT_GETTER(Get, ...) \
    SHOPFLOOR_EXPORT const char* Get##A(ImageHandle image); \
    SHOPFLOOR_EXPORT const char16_t* Get##W(ImageHandle image);
#define IMAGEKIT_TEXT(Get, Set, ...) \
    IMAGEKIT_TEXT_GETTER(Get) \
    SHOPFLOOR_EXPORT int Set##A(ImageHandle image, const char* text); \
    SHOPFLOOR_EXPORT int Set##W(ImageHandle image, const char16_t* text);
#define IMAGEKIT_ENTRY_VALUE(Get, Set, Type, ...) \
    SHOPFLOOR_EXPORT Type Get(ImageHandle image, std::uint32_t index); \
    SHOPFLOOR_EXPORT int Set(ImageHandle image, std::uint32_t index, Type value);
#define IMAGEKIT_ENTRY_TEXT(Get, Set, ...) \
    SHOPFLOOR_EXPORT const char* Get##A(ImageHandle image, std::uint32_t index); \
    SHOPFLOOR_EXPORT const char16_t* Get##W(ImageHandle image, std::uint32_t index); \
    SHOPFLOOR_EXPORT int Set##A(ImageHandle image, std::uint32_t index, const char* text); \
    SHOPFLOOR_EXPORT int Set##W(ImageHandle image, std::uint32_t index, const char16_t* text);
#define IMAGEKIT_FILE(Get, Set, GetSize, ...) \
    IMAGEKIT_TEXT(Get, Set) \
    IMAGEKIT_GETTER(GetSize, std::uint32_t)
// clang-format on
#include "imaging/imagekit/properties.def"

SHOPFLOOR_EXPORT int Raster_GetVersionMajor();
SHOPFLOOR_EXPORT int Raster_GetVersionMinor();

SHOPFLOOR_EXPORT const char* Image_GetDefaultPenSetA();
SHOPFLOOR_EXPORT const char16_t* Image_GetDefaultPenSetW();
SHOPFLOOR_EXPORT int Image_SetDefaultPenSetA(const char* name);
SHOPFLOOR_EXPORT int Image_SetDefaultPenSetW(const char16_t* name);

// Records and their links. The caller owns each record, children too.

/// A record with the defaults, or an unprocessed copy of `original`. Null when memory runs out.
SHOPFLOOR_EXPORT ImageHandle Image_Create(ImageHandle original, int withChildren);
/// Neither unlinks the record nor destroys its children.
SHOPFLOOR_EXPORT void Image_Destroy(ImageHandle image);
SHOPFLOOR_EXPORT int Image_AddChild(ImageHandle parent, ImageHandle child);
/// A null `before` makes it the first child.
SHOPFLOOR_EXPORT int Image_InsertChildBefore(ImageHandle parent, ImageHandle child,
                                             ImageHandle before);
SHOPFLOOR_EXPORT int Image_RemoveChild(ImageHandle child);
/// These three leave the other record's links alone.
SHOPFLOOR_EXPORT int Image_SetParent(ImageHandle image, ImageHandle parent);
SHOPFLOOR_EXPORT int Image_SetPreviousChild(ImageHandle image, ImageHandle previous);
SHOPFLOOR_EXPORT int Image_SetNextChild(ImageHandle image, ImageHandle next);

// The source file, its pages and its placement.

/// Resets the whole record, so call it first. 0 also when the file cannot be read; its name is
/// kept then.
SHOPFLOOR_EXPORT int Image_SetFileNameA(ImageHandle image, const char* path);
SHOPFLOOR_EXPORT int Image_SetFileNameW(ImageHandle image, const char16_t* path);
SHOPFLOOR_EXPORT int Image_SetFileFormat(ImageHandle image, records::FileFormat format);
SHOPFLOOR_EXPORT int Image_SetNumPages(ImageHandle image, std::uint32_t count);
/// Takes over that page's drawing size and units.
SHOPFLOOR_EXPORT int Image_SetPageNumber(ImageHandle image, std::uint32_t page);
/// Multiples of 90 only.
SHOPFLOOR_EXPORT int Image_SetPaperRotation(ImageHandle image, std::uint32_t degrees);
SHOPFLOOR_EXPORT int Image_SetDrawingRotation(ImageHandle image, std::uint32_t degrees);
SHOPFLOOR_EXPORT int Image_SetDrawingUnits(ImageHandle image, int units);

// Particular formats.

SHOPFLOOR_EXPORT int Image_DWG_SetNumLayouts(ImageHandle image, std::uint32_t count);
SHOPFLOOR_EXPORT int Image_DWG_SetNumViews(ImageHandle image, std::uint32_t count);
SHOPFLOOR_EXPORT std::uint32_t Image_DWG_GetLayoutNumA(ImageHandle image, const char* name);
SHOPFLOOR_EXPORT std::uint32_t Image_DWG_GetLayoutNumW(ImageHandle image, const char16_t* name);
/// Copies a layout's settings into the record's own.
SHOPFLOOR_EXPORT int Image_DWG_ReadFromLayoutList(ImageHandle image, std::uint32_t index);
SHOPFLOOR_EXPORT int Image_DWG_ReadFromLayoutListByNameA(ImageHandle image, const char* name);
SHOPFLOOR_EXPORT int Image_DWG_ReadFromLayoutListByNameW(ImageHandle image, const char16_t* name);
/// Puts the entry and a CR LF in front of the list.
SHOPFLOOR_EXPORT int Image_DWG_AddToXRefListA(ImageHandle image, const char* entry);
SHOPFLOOR_EXPORT int Image_DWG_AddToXRefListW(ImageHandle image, const char16_t* entry);
/// Both keep the low byte.
SHOPFLOOR_EXPORT int Image_Calcomp_SetEOMByte(ImageHandle image, int value);
SHOPFLOOR_EXPORT int Image_Calcomp_SetSyncByte(ImageHandle image, int value);
SHOPFLOOR_EXPORT int Image_RZM_SetRZMGUID(ImageHandle image, const platform::Guid* id);
SHOPFLOOR_EXPORT int Image_RZM_SetContainerGUID(ImageHandle image, const platform::Guid* id);

// The raster rendering.

SHOPFLOOR_EXPORT int Image_SetRasterViewCenter(ImageHandle image, int x, int y);
SHOPFLOOR_EXPORT imagekit::BitmapInfo* Image_GetRasterBitmapInfo(ImageHandle image);
/// Lends a buffer, which the caller keeps alive.
SHOPFLOOR_EXPORT int Image_SetRasterPixelBuffer(ImageHandle image, void* buffer,
                                                std::uint32_t size);
/// Gives a code of rasterise.h. The library comes without a rasteriser, so it draws nothing.
SHOPFLOOR_EXPORT int Image_Rasterize(ImageHandle image, void* buffer, std::uint32_t size,
                                     std::uint32_t type);
