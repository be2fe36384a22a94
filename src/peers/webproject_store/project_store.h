// A web project kept in a folder of this machine, which serves both of its servers' classes, so
// that the station's transfers can be tried without the partner service.
//
// The store is $SHOPFLOOR_WEBPROJECT_STORE, else "webproject" in the station folder. Each folder
// in it is a project. A fetch hands out the file or folder that the store's "fetch.txt" names,
// relative to the store; a store copies the file into the project and gives "\project\name".
#pragma once

#include <string>
#include <vector>

namespace peers::webproject {

/// The folder of the store.
[[nodiscard]] std::string StoreFolder();

/// The projects, sorted by name.
[[nodiscard]] std::vector<std::string> Projects();

/// What the next fetch hands out; empty when "fetch.txt" names nothing inside the store.
[[nodiscard]] std::string NextFetch();

/// Copies `source` into `project` (the name of one of the store's folders), and gives its path in
/// the web project's notation. Empty when the project is not there or the file cannot be copied.
[[nodiscard]] std::string StoreFile(const std::string& source, const std::string& project);

} // namespace peers::webproject
