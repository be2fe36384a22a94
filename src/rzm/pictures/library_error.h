// The last error of the document functions, which callers read after a failure.
#pragma once

namespace rzm {

enum class LibraryError : int {
    None = 0,
    OutOfMemory = 3,
    /// The drawing could not be read, detected or prepared, or a picture could not be made.
    Drawing = 4,
    NotOpen = 13,
};

/// The last error of the document functions in this process, which every one of them sets.
[[nodiscard]] LibraryError& LastError();

/// Sets the last error and gives false, for `return Fail(...)`.
inline bool Fail(LibraryError error)
{
    LastError() = error;
    return false;
}

} // namespace rzm
