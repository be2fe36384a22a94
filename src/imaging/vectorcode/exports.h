// The entry points of the VectorCode library, also loadable as juv. They share one encoder and one
// memory file, so one thread uses them at a time. Our own code uses Encoder and Decoder instead.
#pragma once

#include "platform/export.h"

#include <cstdint>

/// An open stream. The reader fills in the routines that it wants called.
struct JuvStream {
    const std::uint8_t* data = nullptr;
    void (*MoveToRoutine)(std::int32_t dx, std::int32_t dy) = nullptr;
    /// A result other than 0 stops the decoding.
    std::int32_t (*LineToRoutine)(std::int32_t dx, std::int32_t dy) = nullptr;
    void (*ChangePenRoutine)(std::uint16_t pen) = nullptr;
    void (*PolygonRoutine)(std::int32_t count) = nullptr;
    void (*PatternRoutine)(std::uint16_t pattern, const std::uint32_t* words128) = nullptr;
    void (*PenColorRoutine)(std::uint16_t pen, std::uint32_t color) = nullptr;
    void (*PenWidthRoutine)(std::uint16_t pen, std::uint16_t width) = nullptr;
    void (*PenEffectRoutine)(std::uint16_t pen, std::uint32_t effect) = nullptr;
    void (*RasterInfoRoutine)(std::uint32_t length, const std::uint8_t* bytes) = nullptr;
    void (*RtlDataRoutine)(std::uint32_t length, const std::uint8_t* bytes) = nullptr;
    bool memory = false;
};

// Encoding. Calls outside a begin and its end are ignored.

/// Begins a stream in a new memory file called `name`: 0, or -1.
SHOPFLOOR_EXPORT int qq107(int resolution, const char* name, const char* sourceName,
                           int sourceFormat);
/// Ends the stream and gives its 336-byte header block; null when the stream could not be written.
SHOPFLOOR_EXPORT const std::uint8_t* qq108();
/// Moves, and returns x.
SHOPFLOOR_EXPORT int qq100(int x, int y);
/// Draws.
SHOPFLOOR_EXPORT void qq101(int x, int y);
/// A polygon of (x, y) pairs. An x with bit 30 flipped marks a pen-up vertex, and is restored.
SHOPFLOOR_EXPORT void qq102(int count, std::int32_t* points);
SHOPFLOOR_EXPORT void qq109(int pen);
SHOPFLOOR_EXPORT void qq114(int scaleFactor);
/// 1 when a move is pending.
SHOPFLOOR_EXPORT int qq115();
/// The current position.
SHOPFLOOR_EXPORT void qq116(int* x, int* y);
SHOPFLOOR_EXPORT void qq117(int pen, int color);
SHOPFLOOR_EXPORT void qq118(int effectMode);
SHOPFLOOR_EXPORT void qq119(int widthOfAllPens);
SHOPFLOOR_EXPORT void qq130(int pen, int width);
SHOPFLOOR_EXPORT void qq120(int pattern, const std::uint32_t* words128);
SHOPFLOOR_EXPORT void qq121(int linePattern, int pen);
SHOPFLOOR_EXPORT void qq122(int fillPattern, int pen);
SHOPFLOOR_EXPORT void qq123(int linePercent);
SHOPFLOOR_EXPORT void qq124(int fillPercent);
/// These two have no effect.
SHOPFLOOR_EXPORT void qq110(int);
SHOPFLOOR_EXPORT void qq125(int);

// Decoding. Each returns 0, or 1 for a null stream.

/// Opens a file, or the memory file as "MEMORY". 1: no memory; 2: the file cannot be opened; 3: it
/// cannot be mapped or is shorter than a header.
SHOPFLOOR_EXPORT int qq103(const char* fileName, JuvStream** stream);
/// Gives the address of the stored header block.
SHOPFLOOR_EXPORT int qq106(const JuvStream* stream, const std::uint8_t** header);
/// Plays the stream. Running out of data is no failure here.
SHOPFLOOR_EXPORT int qq104(const JuvStream* stream);
/// Closes it.
SHOPFLOOR_EXPORT int qq105(JuvStream* stream);

// The memory file.

/// The data stays the caller's.
SHOPFLOOR_EXPORT int JUVAttachBuffer(const char* name, const void* data, std::uint32_t size);
/// Stays valid when the memory file is discarded.
SHOPFLOOR_EXPORT const std::uint8_t* JUVGetBuffer();
SHOPFLOOR_EXPORT std::uint32_t JUVGetFileSize();
/// Copies as strncpy does, and returns the whole name's length.
SHOPFLOOR_EXPORT std::uint32_t JUVGetFileName(char* name, std::uint32_t size);
SHOPFLOOR_EXPORT void JUVResetMemoryFile();
