// The plain functions of the BaseKit library: checksums, identifiers, dates, registry values, the
// corrected clock and ping. Those that return an int give 1 for success and 0 for failure.
// The library's error records are in error_exports.h.
#pragma once

#include "platform/clock.h"
#include "platform/export.h"
#include "platform/guid.h"
#include "platform/registry.h"

#include <cstdint>

// Checksums.

/// One piece of a CRC-32: start `*crc` at 0xFFFFFFFF and complement it after the last piece.
SHOPFLOOR_EXPORT void CRC32_Update(const void* data, std::int32_t length, std::uint32_t* crc);
/// The CRC-32 of zlib and PNG, also stored in `*crc` when that is given.
SHOPFLOOR_EXPORT std::uint32_t CRC32_Calculate(const void* data, std::int32_t length,
                                               std::uint32_t* crc);
/// The sum of the bytes.
SHOPFLOOR_EXPORT std::uint32_t CheckSum32(const void* data, std::uint32_t length);

// Identifiers and dates.

SHOPFLOOR_EXPORT int GenerateID(std::uint32_t* id);
SHOPFLOOR_EXPORT int GenerateGUID(platform::Guid* guid);
/// 36 lower-case characters, or as many as fit in front of the zero byte.
SHOPFLOOR_EXPORT int GenerateStringGUID(char* text, std::uint32_t size);
SHOPFLOOR_EXPORT int FileTimeToVariantTime(const platform::FileTime* time, double* date);
SHOPFLOOR_EXPORT int VariantTimeToFileTime(const double* date, platform::FileTime* time);

// Registry values. The last component of a `valuePath` names the value. `*size` is the size of the
// buffer in bytes, and becomes what the text needs with its terminator.

SHOPFLOOR_EXPORT int GetStringFromRegistry(const char* subKey, const char* name, char* text,
                                           std::uint32_t* size, platform::RegistryRoot root);
SHOPFLOOR_EXPORT int SetStringToRegistry(platform::RegistryRoot root, const char* valuePath,
                                         const char* text);
SHOPFLOOR_EXPORT int GetDWORDFromRegistry(const char* subKey, const char* name,
                                          std::uint32_t* value, platform::RegistryRoot root);
SHOPFLOOR_EXPORT int SetDWORDToRegistry(platform::RegistryRoot root, const char* valuePath,
                                        std::uint32_t value);
SHOPFLOOR_EXPORT int GetStringFromRegistryW(const char16_t* subKey, const char16_t* name,
                                            char16_t* text, std::uint32_t* size,
                                            platform::RegistryRoot root);
SHOPFLOOR_EXPORT int SetStringToRegistryW(platform::RegistryRoot root, const char16_t* valuePath,
                                          const char16_t* text);
SHOPFLOOR_EXPORT int GetDWORDFromRegistryW(const char16_t* subKey, const char16_t* name,
                                           std::uint32_t* value, platform::RegistryRoot root);
SHOPFLOOR_EXPORT int SetDWORDToRegistryW(platform::RegistryRoot root, const char16_t* valuePath,
                                         std::uint32_t value);

// The corrected clock (utc_clock.h). `force` measures against the time server first.

SHOPFLOOR_EXPORT int SetTimeServerAddress(const char* host);
SHOPFLOOR_EXPORT int SetTimeServerPort(std::uint16_t port);
/// Always gives 1.
SHOPFLOOR_EXPORT int GetUTCTime(platform::SystemTime* time, int force);
/// Always fills `*time`; 1 when it is corrected, 0 when it is this machine's own.
SHOPFLOOR_EXPORT int GetUTCTimeAsFileTime(platform::FileTime* time, int force);

/// Whether the host answers an echo request within five seconds. The out arguments may be null;
/// `addressText` holds 16 bytes, and `*address` is in network byte order.
SHOPFLOOR_EXPORT int Ping(const char* host, char* addressText, std::uint32_t* address,
                          std::uint32_t* roundTripMilliseconds);
