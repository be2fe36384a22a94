// The form in which GENERAL/SETTINGS/SYSTEMLOCKEDPW holds the lock password: a salted one-way
// digest. Only the first 32 characters of a password count, and not their case.
#pragma once

#include <string>
#include <string_view>

namespace prefhost {

/// Always 32 printable characters, and different at each call.
std::string ProtectLockPassword(std::string_view password);

/// False for a password that an earlier version stored in the clear.
bool IsProtectedLockPassword(std::string_view stored);

/// Takes the stored text in either form.
bool LockPasswordMatches(std::string_view stored, std::string_view typed);

} // namespace prefhost
