// The form in which a stamp's password is stored in its placement's header text.
#pragma once

#include <string>

namespace rzm {

/// A one-way digest of a non-empty password ("sha256:" and 64 hexadecimal digits), so that a
/// document's password never stands readable in a stamp header; an empty password stays empty.
[[nodiscard]] std::string StampPasswordDigest(const std::string& password);

/// Whether `given` opens a stamp whose stored password is `stored`: equal to it, or its digest.
[[nodiscard]] bool StampPasswordMatches(const std::string& stored, const std::string& given);

} // namespace rzm
