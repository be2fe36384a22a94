// The exports of the MapKit library: mapped views of drawings, and named shared memory. They are
// the C face of MappedFile, PlotControlHeaderLength and SharedMemory.
#pragma once

#include "platform/export.h"

#include <cstddef>
#include <cstdint>

namespace platform {

struct MappedViewRecord {
    const std::uint8_t* data; ///< Behind a plot-control header, if the file has one.
    std::size_t length;       ///< From `data` to the end of the file.
    const std::uint8_t* base;
    std::size_t fileSize;
};

struct SharedMemoryRecord {
    std::uint8_t* address;
    std::size_t size;
};

extern "C" {

/// 0 and a view, or a Win32 code and null.
SHOPFLOOR_API int UtilMappedViewReadBegin(const char* path, MappedViewRecord** view);
SHOPFLOOR_API int UtilMappedViewReadEnd(MappedViewRecord* view);

/// Makes the block and gives its address. When it exists already, both the result and `*handle`
/// are null: that is how a caller knows that it is the creator.
SHOPFLOOR_API void* UtilSharedMemoryBegin(const char* name, std::uint32_t size,
                                          SharedMemoryRecord** handle);
/// Joins an existing block; null when there is none.
SHOPFLOOR_API void* UtilSharedMemoryCopy(const char* name, SharedMemoryRecord** handle);
SHOPFLOOR_API void UtilSharedMemoryEnd(SharedMemoryRecord* handle);
}

} // namespace platform
