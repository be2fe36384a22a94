// The engine's sets, and the rules by which their sheets take turns. The caller does the locking.
#pragma once

#include "plotengine/spool/set_block.h"

namespace plotengine {

/// What remains to be done for a set that has left the list.
struct EndedSet {
    std::uint32_t id = 0;
    /// It was cut short, and the printer has not seen a sheet of it fail.
    bool interrupted = false;
    records::ODBC_STOP account;
};

class SetList {
public:
    [[nodiscard]] const MasterList& Sets() const { return sets_; }
    [[nodiscard]] SET_BLOCK* FindUniqueId(std::uint32_t id);

    // A command for a set that does not exist does nothing.
    void AddSet(std::uint32_t id, records::PRINTING_SET settings);
    void AddImagetoSet(std::uint32_t id, records::Image drawing);
    void EndSet(std::uint32_t id);
    void CancelSet(std::uint32_t id);
    /// The first set may be printing, so it goes only when the next sheet is chosen.
    void DestroySet(std::uint32_t id);
    void DestroyAll();
    /// A set that has lost one of its commands cannot come out whole.
    void Hold(std::uint32_t id);

    /// Removes the sets that are finished on the way. None also while the set whose turn it is
    /// waits for more drawings.
    [[nodiscard]] std::optional<SheetOrder> ChooseSheet();
    /// `account` is null for a drawing that gave no sheet.
    void SheetPrinted(const SheetOrder& order, const records::ODBC_COLLECT* account);

    [[nodiscard]] std::vector<EndedSet> TakeEnded() { return std::exchange(ended_, {}); }

private:
    void Remove(MasterList::iterator set, bool ranToItsEnd);

    MasterList sets_;
    JobNotices notices_;
    std::vector<EndedSet> ended_;
};

} // namespace plotengine
