// The report control of the accounting pages: a page sets a query (an accounting database, a
// table, its fields and one condition) and then asks for an export, a query file, the recent-file
// lists, a date list or one of the summaries. Every file goes into the report folder.
#pragma once

#include "controls/reportwriter/export_files.h"
#include "ledgerdb/reports/report_writer.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace controls::reportwriter {

/// The file dialogs of the page's window. Filters are "Text|*.x|All|*.*||".
class FilePrompts {
public:
    virtual ~FilePrompts() = default;
    virtual std::optional<std::string> SaveFile(std::string_view filter,
                                                std::string_view initialPath) = 0;
    virtual std::optional<std::string> OpenFile(std::string_view filter) = 0;
};

/// Five paths, the most recent first.
using RecentFiles = std::array<std::string, 5>;

class ReportControl {
public:
    /// Takes the report folder from the installation's "DefaultDir", else the station's program
    /// folder. Without prompts every dialog counts as cancelled.
    explicit ReportControl(FilePrompts* prompts = nullptr);

    /// Never empty.
    [[nodiscard]] const std::string& ReportFolder() const { return folder_; }

    void SetData(std::string text) { dataText_ = std::move(text); }
    void SetDB(std::string path) { databasePath_ = std::move(path); }
    void SetTable(std::string table) { query_.table = std::move(table); }
    void SetSelectLength() { query_.fields.clear(); }
    void SetSelect(std::string field) { query_.fields.push_back(std::move(field)); }
    /// `field` "none" sets no condition; `op` "IS" means equal, anything else not equal.
    void SetWhere(std::string field, std::string op, std::string value);

    /// Writes "accttemp.html", "admin.xml" and "detail.xml" together, or none of them and tells
    /// why. Always 0: whether it wrote them is ExportFailure().
    long SaveData();
    /// Why the last SaveData wrote nothing, as it told the operator; empty when it wrote its files.
    [[nodiscard]] const std::string& ExportFailure() const { return exportFailure_; }
    /// Asks for a result name and moves the last export there. Tells the operator, and asks
    /// nothing, when there is no export to keep.
    void SaveAsData();
    /// Whether the report folder holds the three files of the last export, and that export
    /// wrote them.
    [[nodiscard]] bool HasExport() const;
    /// The result "B.act" beside the folder "B" of the three files, B being `path` without the
    /// extension of its file name; gives "B.act". Throws, with everything as it was, when there
    /// is no export or a file cannot move.
    std::string SaveAsDataTo(const std::string& path);

    /// Writes the query file; throws when it cannot.
    void SaveQuery(const std::string& path) const;
    /// Asks for a name and writes the query file there.
    void SaveAsQuery();
    /// The file that the last SaveAsQuery or SaveAsData wrote (the query file; the result's
    /// marker); empty when the operator cancelled, was told why not, or it failed.
    [[nodiscard]] const std::string& LastSaved() const { return lastSaved_; }
    /// Index 0 makes `name` the most recent and writes the list; 1 to 5 only fill that slot.
    void MRUQuery(const std::string& name, int index);
    void MRUDB(const std::string& name, int index);
    [[nodiscard]] bool TouchFile(const std::string& path) const;
    bool SelectQuery();
    bool SelectDB();
    /// The database's dates, one element each, into "YzoDateTime.xml".
    bool DateCondition();

    /// Each asks for a database and writes its summary.
    bool SelectCompanyDB();
    bool SelectProjectDB();
    bool OnWeekly();
    /// The summary of that database; false, and told, when it fails.
    bool WriteSummary(ledgerdb::reports::ReportKind kind, const std::string& databasePath);

    /// A click on the control: runs SaveData when data was set.
    void Click();

    [[nodiscard]] const RecentFiles& QueryMru() const { return queryMru_.paths; }
    [[nodiscard]] const RecentFiles& DatabaseMru() const { return databaseMru_.paths; }

private:
    /// A recent-file list with the file of the report folder that keeps it.
    struct RecentList {
        RecentFiles paths{};
        std::string_view file;
        std::string_view root;   ///< the element around the file's paths
        std::string_view filter; ///< of the dialog that chooses a file for the list
    };

    [[nodiscard]] std::string FolderFile(std::string_view name) const;
    void WriteExport();
    void WriteRecent(const RecentList& list) const;
    void Remember(RecentList& list, const std::string& name, int index) const;
    bool Choose(RecentList& list) const;
    /// Asks for a database and writes its summary of `kind`.
    bool PickAndSummarise(ledgerdb::reports::ReportKind kind);

    FilePrompts* prompts_;
    std::string folder_;
    std::string dataText_;
    std::string databasePath_;
    std::string exportFailure_;
    std::string lastSaved_;
    ExportQuery query_;
    RecentList queryMru_;
    RecentList databaseMru_;
};

/// Makes `path` the first of the list, as a recent-file list does.
void MoveToFront(RecentFiles& list, const std::string& path);

/// The result's base: the path without the extension of its file name.
[[nodiscard]] std::string ResultBase(std::string_view path);

} // namespace controls::reportwriter
