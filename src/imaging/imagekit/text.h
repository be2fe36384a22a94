// The text of a property, which callers set and read in UTF-8 or in UTF-16.
#pragma once

#include <string>

namespace imagekit {

/// Holds both forms, so that the pointer to either lasts until the text changes.
class Text {
public:
    Text() = default;
    explicit Text(std::string narrow);

    const std::string& Narrow() const { return narrow_; }
    const std::u16string& Wide() const { return wide_; }
    /// Limits count UTF-16 units, whichever form was given.
    std::size_t Length() const { return wide_.size(); }

private:
    std::string narrow_;
    std::u16string wide_;
};

/// A text as a caller passed it. It is a copy, since it may point into the record that it changes.
struct TextArgument {
    TextArgument(const char* narrow);
    TextArgument(const char16_t* wide);

    bool Fits(std::size_t maxLength) const { return converts && text.Length() <= maxLength; }

    Text text;
    bool isNull = false;
    bool converts = true; ///< False for UTF-16 with half a surrogate pair.
};

} // namespace imagekit
