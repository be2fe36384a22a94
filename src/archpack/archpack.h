// The ArchPack library: packs files into a ".yza" archive and unpacks it. Every archive path gets
// that extension unless it has it. The callbacks and the list of decompressInfo belong to the
// calling thread.
#pragma once

#include "archpack/archive_format.h"
#include "platform/export.h"

#include <cstdint>

namespace platform {
class File;
}

namespace archpack {

/// The types of setDisplayFunction. The coder raises no errors, so types 1 and 2 are never called.
inline constexpr int TextCallbackType = 0;
inline constexpr int ProgressCallbackType = 3;

using TextCallback = void (*)(const char* line);
/// The counts are those of Progress (observer.h). 0 stops packing; unpacking goes on.
using ProgressCallback = int (*)(const ArchiveEntry* entry, std::uint32_t fileDone,
                                 std::uint32_t fileSize, std::uint32_t allDone,
                                 std::uint32_t allSize, std::uint32_t filePacked,
                                 std::uint32_t earlierPacked);
/// 0 stops the decoding.
using WriteCallback = int (*)(const std::uint8_t* bytes, std::uint32_t count, int last);

/// The results of decompressFiles.
inline constexpr int Unpacked = 0;
inline constexpr int UnpackingFailed = 1;
inline constexpr int ArchiveNotOpened = 2;

/// A result of compressDir.
inline constexpr int ArchiveNotCreated = 99;

} // namespace archpack

/// Both give the number of failures: files that were not packed whole, a stop, and an archive that
/// could not be written, which leaves any old one. `paths` ends with a null.
SHOPFLOOR_EXPORT int compressFiles(const char* const* paths, const char* archive,
                                   std::uint32_t level, const char* text1, const char* text2);
SHOPFLOOR_EXPORT int compressDir(const char* folder, const char* archive, std::uint32_t level,
                                 const char* text1, const char* text2);

/// Here and below, the texts are null or buffers of archpack::TextFieldSize bytes.
SHOPFLOOR_EXPORT int decompressFiles(const char* archive, const char* folder, char* text1,
                                     char* text2);

/// The first entry, or null. The list lasts until decompressInfoEnd or the next decompressInfo.
SHOPFLOOR_EXPORT const archpack::ArchiveEntry* decompressInfo(const char* archive, char* text1,
                                                              char* text2);
SHOPFLOOR_EXPORT const archpack::ArchiveEntry* decompressInfoEnd();

/// `callback` is a TextCallback or ProgressCallback, as `type` says, or null for none.
SHOPFLOOR_EXPORT void setDisplayFunction(void* callback, int type);

/// Writes a bare stream at the file's position. Gives its length, or 0 after any failure.
SHOPFLOOR_EXPORT std::uint32_t compressOneToHandle(const char* path, platform::File* output,
                                                   std::uint32_t level);
/// Gives the bytes consumed, or -1 for a stream that is damaged or does not end within `length`.
SHOPFLOOR_EXPORT std::int64_t decompressBuffer(const void* stream, std::size_t length,
                                               archpack::WriteCallback write);
