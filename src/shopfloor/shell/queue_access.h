// Who may look into a queue, or send to it, from another station.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace shopfloor::shell {

/// True for a path on a network file system, or on a share of another computer.
bool IsOnNetworkDrive(const std::string& path);

/// Gives the password that the operator typed, or nothing for a cancel.
using PasswordPrompt = std::function<std::optional<std::string>()>;

/// Asks up to three times, and tells the operator of each wrong entry. An empty password admits
/// everybody. Only a queue that IsOnNetworkDrive needs this.
bool CheckQueuePassword(const std::string& password, const PasswordPrompt& ask);

} // namespace shopfloor::shell
