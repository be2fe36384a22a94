// The "FileVersion" text in the version resource of a PE file. Both functions throw
// MissingResource, or platform::FormatError for a file that is damaged or of another kind.
#pragma once

#include "platform/bytes.h"
#include "platform/error.h"

#include <optional>
#include <string>

namespace basekit {

/// The code is the Win32 code that says which level of the resource tree lacks the entry.
class MissingResource : public platform::Error {
public:
    explicit MissingResource(int code) : Error("The file has no version resource.", code) {}
};

/// The text in the resource's first language.
std::optional<std::u16string> ReadFileVersion(platform::ByteView file);

/// Overwrites the text in the US English resource. False unless it finds one of the same length.
bool ReplaceFileVersion(platform::Bytes& file, std::u16string_view stamp);

} // namespace basekit
