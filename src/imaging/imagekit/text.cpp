#include "imaging/imagekit/text.h"

#include "platform/text.h"

namespace imagekit {

Text::Text(std::string narrow) : narrow_(std::move(narrow)), wide_(platform::ToUtf16(narrow_)) {}

TextArgument::TextArgument(const char* narrow) : text(narrow ? narrow : ""), isNull(!narrow) {}

TextArgument::TextArgument(const char16_t* wide)
    : text(platform::FromUtf16(wide ? wide : u"")),
      isNull(!wide),
      converts(!wide || text.Wide() == wide)
{}

} // namespace imagekit
