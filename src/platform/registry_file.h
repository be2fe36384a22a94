// The text form of the registry. Not for use outside the platform layer.
//
//     [HKEY_LOCAL_MACHINE\Software\Example]
//     Folder=text:C:\JOBS
//     Delay=dword:500
//     Key=bytes:00ff
//     Names=list:one|two|
//
// "%" and two hexadecimal digits stand for a byte that would be misread. Empty lines and lines
// that start with ";" are skipped.
#pragma once

#include "platform/registry.h"
#include "platform/text.h"

#include <map>

namespace platform {

using RegistryValues = std::map<std::string, RegistryValue, LessNoCase>;

/// By full key path. The parents of a key exist without being listed.
using RegistryContent = std::map<std::string, RegistryValues, LessNoCase>;

/// Throws FormatError, so that a file which was edited wrongly is never written back without the
/// lines that could not be read.
RegistryContent ParseRegistry(std::string_view text);

std::string FormatRegistry(const RegistryContent& content);

} // namespace platform
