// The batch publishing dialog without its widgets: the rows of the files to publish into one
// container, the discipline and document lists of that container, the rules for the cells, and
// the publishing at OK. The dialog shows the rows and forwards the list's events here; a test
// drives it the same way.
#pragma once

#include "netpublish/info_objects.h"
#include "netpublish/publish_interfaces.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace netpublish {

/// One row of the dialog, or one existing document of the target container (then only the
/// sheet name, description, discipline, identifier and print sequence are used).
struct BatchItem {
    std::string FilePath;
    /// The path without version tags; the row shows its file name.
    std::string DisplayPath;
    std::string SheetName;
    std::string Description;
    std::string Discipline;
    /// The republish column: the new-document entry, or a document's sheet and " - Republish".
    std::string Choice;
    /// The document's identifier: from the file, a republish choice, or what publishing returned.
    std::string RzmGuid;
    Ptr<IKzwRZMInfo> Info;
    std::int32_t PrintSequence = 0;
    /// The identifier that the file held when it was added.
    std::string FileGuid;
    /// Went through at an earlier OK, as a new document or a republish: never sent again.
    bool Sent = false;
};

/// The list's columns.
enum class BatchColumn : int { File = 0, Sheet = 1, Description = 2, Discipline = 3, Choice = 4 };
inline constexpr int BatchColumnCount = 5;

/// The dialog's results.
inline constexpr int BatchOk = 1;
inline constexpr int BatchCancel = 2;

/// The commands of the list's popup menu.
inline constexpr int CopyToAllCommand = 10000;
inline constexpr int CopyBelowCommand = 10001;
inline constexpr int FirstValueCommand = 11000;
inline constexpr int LastValueCommand = 11301;
/// The row of a click on the column header, and of no row.
inline constexpr int HeaderRow = -2;
inline constexpr int NoRow = -1;

/// An entry of the popup menu; command 0 is a separator.
struct BatchMenuEntry {
    int command = 0;
    std::string text;
    bool enabled = true;
};

/// The path with every version tag "(d.d.d.d.d.d.d)" removed (seven groups of digits, each may
/// be empty) and the blanks that then end the file name.
std::string StripVersionTag(std::string_view path);

/// The row icon of a path's extension: 1 vector code, 2 TIFF, 3 CALS, 4 label, 5 layered
/// document, 0 any other.
int BatchIconIndex(std::string_view path);

class BatchPublish {
public:
    /// The dialog's state only: no window and no target yet.
    explicit BatchPublish(std::intptr_t owner = 0);
    ~BatchPublish();
    BatchPublish(const BatchPublish&) = delete;
    BatchPublish& operator=(const BatchPublish&) = delete;

    /// Adds a caller's file: its index in the item list, or -1 when it is not an existing layered
    /// document.
    int BatchAddFile(const std::string& path);
    std::size_t ItemCount() const { return items_.size(); }
    /// The item, or NETPUB_E_BAD_PARAM for an index outside the list.
    HRESULT Item(std::int64_t index, BatchItem& item) const;
    /// The identifier of a discipline name in the lists; empty when it is not there.
    std::string DisciplineGuid(const std::string& name) const;
    const std::string& ContainerGuid() const { return containerGuid_; }

    /// Opening: chooses the target and shows the items' rows; false when the choice failed, and
    /// the dialog ends with BatchCancel.
    bool Open();
    /// Chooses the target again (the button beside the target texts); false when it failed.
    bool ChooseTarget();
    /// The Add button's file: a row that is not in the item list, or -1 after a refusal box.
    int AddBatchRow(const std::string& path);

    // The rows as the list shows them.
    std::size_t RowCount() const { return rows_.size(); }
    const BatchItem& Row(std::size_t row) const { return *rows_.at(row); }
    /// The cell's text: the record's field, so that what is shown is what is published.
    std::string CellText(std::size_t row, BatchColumn column) const;
    /// The cell shows the new-discipline entry, in red.
    bool DisciplineMissing(std::size_t row) const;
    const std::vector<std::string>& DisciplineNames() const { return disciplineNames_; }
    const std::vector<std::string>& Choices() const { return choices_; }
    bool OkEnabled() const { return okEnabled_; }
    /// Account, client, issue, project and vault of the target.
    struct TargetTexts {
        std::string account, client, issue, project, vault;
    };
    const TargetTexts& Target() const { return target_; }

    /// How an edit ended.
    enum class EditEnd { Stored, Refused };
    /// The end of an in-place edit; a cancelled edit (row -1) stores nothing. A refused sheet
    /// name or description has been shown in a warning box, and the cell is to be edited again.
    EditEnd EndLabelEdit(int row, int column, int choice, const std::string& text);

    /// The popup menu of a click (row HeaderRow for the column header).
    std::vector<BatchMenuEntry> ContextMenu(int row, int column);
    /// A command of the last popup menu; `selected` are the selected rows.
    void MenuCommand(int command, const std::vector<std::size_t>& selected);

    /// How OK ended.
    struct OkEnd {
        /// Close with BatchOk; otherwise the dialog stays open.
        bool close = false;
        /// The row to select and to edit in the republish column, after a refused duplicate.
        std::optional<std::size_t> editRow;
    };
    /// The first row that republishes a document that a row before it republishes already.
    std::optional<std::size_t> DuplicateRepublish() const;
    /// Checks the rows and publishes them; ends with close only when every row was sent.
    OkEnd Ok();

private:
    std::shared_ptr<BatchItem> MakeItem(const std::string& path, bool addButtonRow);
    void InsertBatchRow(const std::shared_ptr<BatchItem>& item);
    /// The document list's index of an identifier, compared without regard to case.
    std::optional<std::size_t> DocumentOf(const std::string& guid) const;
    /// Another row than `row` republishes the document.
    bool OtherRowRepublishes(std::size_t row, const std::string& guid) const;
    bool Republishes(const BatchItem& item) const;
    bool ApplyExistingDocument(std::size_t row, std::size_t document, bool check);
    std::string DefaultDisciplineCell(const BatchItem& item) const;
    std::string AddBatchDiscipline();
    void CheckBatchDisciplines();
    void StoreCell(BatchItem& item, int column, const std::string& text);
    void ResetTargetLists();
    bool Publish();

    std::intptr_t owner_;
    Ptr<IKzwNetPublish2> publish_;
    std::vector<std::shared_ptr<BatchItem>> items_;
    /// The rows in order: the items' records and those of the Add button.
    std::vector<std::shared_ptr<BatchItem>> rows_;
    std::vector<std::string> disciplineNames_;
    std::vector<std::string> disciplineGuids_;
    std::vector<std::string> choices_;
    std::vector<BatchItem> documents_;
    std::string defaultDiscipline_;
    std::string containerGuid_;
    /// The document after which the next new document goes: the target's place, then the last
    /// new document sent into the container.
    std::string insertAfter_;
    TargetTexts target_;
    bool targetChosen_ = false;
    bool disciplinesComplete_ = true;
    bool okEnabled_ = true;
    int menuRow_ = NoRow;
    int menuColumn_ = -1;
};

} // namespace netpublish
