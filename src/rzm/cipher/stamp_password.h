// The form in which a stamp's password is stored in its placement's header text.
#pragma once

#include <string>

namespace rzm {

/// A one-way digest of a non-empty password ("sha256:" and 64 hexadecimal digits), so that a
/// document's password never stands readable in a stamp header; an empty password stays empty.
[[nodiscard]] std::string StampPasswordDigest(const std::string& password);

/// What a stamp keeps of a password that it is given: its digest, or the text as given when it
/// is empty or a digest already (as when a placement is copied).
[[nodiscard]] std::string StoredStampPassword(const std::string& given);

/// Whether `given` opens a stamp whose stored password is `stored`: equal to it, or its digest.
[[nodiscard]] bool StampPasswordMatches(const std::string& stored, const std::string& given);

/// A stamp without a stored password admits any; one with a password only a match.
[[nodiscard]] bool StampPasswordAdmits(const std::string& stored, const std::string& given);

} // namespace rzm
