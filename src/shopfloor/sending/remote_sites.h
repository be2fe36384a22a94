// The remote sites that the LAN job server's information service lists in "ploviweb.ini": a
// section for each site, with its place, telephone, network address and a free description.
#pragma once

#include <string>
#include <vector>

namespace shopfloor::sending {

inline constexpr const char* RemoteSitesFileName = "ploviweb.ini";

struct RemoteSite {
    std::string name;
    std::string location = "?";
    std::string phone = "?";
    std::string address; ///< Host name or address of its LAN job server; may be empty.
    /// The lines after the first that begins with "info=", joined by CR LF.
    std::string description;
};

/// The list in the program folder, where the LAN link writes it.
[[nodiscard]] std::string RemoteSitesFile();

/// Nothing for a file that is missing or cannot be read.
[[nodiscard]] std::vector<RemoteSite> ReadRemoteSites(const std::string& path = RemoteSitesFile());

} // namespace shopfloor::sending
