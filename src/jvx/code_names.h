// The symbolic names of codes, for logs.
#pragma once

namespace jvx {

/// Null for a code that has none.
const char* NameOfControllerCode(int code);
const char* NameOfSystemCode(int code);

} // namespace jvx
