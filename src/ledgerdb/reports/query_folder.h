// The folder of custom queries, as the query report dialog keeps it: each query with the file
// that it was read from, so that a name inside a file never decides which file is touched.
#pragma once

#include "ledgerdb/reports/custom_query.h"

#include <string>
#include <vector>

namespace ledgerdb::reports {

class QueryFolder {
public:
    struct Entry {
        std::string path;
        CustomQuery query;
    };

    /// Reads every "*.pqr" of the folder, in any letter case, and makes the folder when it is
    /// missing. A file that cannot be read is left out and logged.
    explicit QueryFolder(std::string folder);

    [[nodiscard]] const std::string& Folder() const { return folder_; }
    [[nodiscard]] const std::vector<Entry>& Entries() const { return entries_; }

    /// Writes a new file under a free name made from the query's name, which it takes, and adds
    /// the entry. Throws and changes nothing when the file cannot be written.
    std::size_t Add(CustomQuery query);
    /// Stores an edited query: replaces its file whole, or under a new name writes the new file
    /// before it deletes the old one. Throws and keeps the old file and entry on failure.
    void Update(std::size_t index, CustomQuery query);
    /// Deletes the file, then the entry; throws and keeps both when the file stays.
    void Remove(std::size_t index);
    /// Reads a query file from anywhere into a new file of the folder.
    std::size_t Import(const std::string& path);
    /// Writes a copy of a query; throws when it cannot.
    void Export(std::size_t index, const std::string& path) const;

    /// A path in the folder for that query name that no file has yet, and the name for it:
    /// "X (1)" when "X" is taken. Characters that file names may not hold become "_".
    [[nodiscard]] std::pair<std::string, std::string> FreeName(std::string_view name) const;

private:
    std::string folder_;
    std::vector<Entry> entries_;
};

} // namespace ledgerdb::reports
