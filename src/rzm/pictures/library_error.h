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

} // namespace rzm
