// The last five changes to the settings of a job's drawings.
#pragma once

#include "records/image.h"

#include <deque>

namespace shopfloor::jobs {

class UndoHistory {
public:
    static constexpr std::size_t Depth = 5;

    /// Call before the drawing changes. What was undone can no longer be redone.
    void Record(records::Image& drawing);
    /// Its steps stay, and change nothing.
    void Forget(const records::Image& drawing);
    /// Keeps an undo from bringing back a name that the drawing's file no longer has.
    void FileRenamed(const std::string& from, const std::string& to);

    [[nodiscard]] bool CanUndo() const { return position_ > 0; }
    [[nodiscard]] bool CanRedo() const { return position_ < steps_.size(); }
    /// These give the drawing that has changed, or null.
    records::Image* Undo();
    records::Image* Redo();

private:
    struct Step {
        records::Image* drawing;
        records::StoredImage other; ///< The state that the drawing is not in.

        records::Image* Swap();
    };

    std::deque<Step> steps_;
    std::size_t position_ = 0;
};

} // namespace shopfloor::jobs
