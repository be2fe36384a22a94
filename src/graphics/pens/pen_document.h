// A pen set that is being edited, and its file.
#pragma once

#include "records/pen_set.h"

#include <functional>

namespace graphics {

/// A new pen set: every pen solid, round and four dots wide, in the colours of the palette. The two
/// arguments are the station's pen defaults.
[[nodiscard]] records::PenSetRecord NewPenSet(bool scalePens, records::PenMapping mapping);

/// Tells the operator of what goes wrong, and answers only whether it went well.
class CPenDoc {
public:
    explicit CPenDoc(records::PenSetRecord initial) : set_(std::move(initial)) {}

    /// False, without a word, for a file of another kind. A damaged set opens with no pens in use.
    [[nodiscard]] bool OnOpenDocument(const std::string& path);
    /// A failure leaves the old file as it was.
    [[nodiscard]] bool OnSaveDocument(const std::string& path);

    const records::PenSetRecord& Set() const { return set_; }
    /// The set, for changing it.
    records::PenSetRecord& Edit()
    {
        modified_ = true;
        return set_;
    }

    bool IsModified() const { return modified_; }
    /// Empty until the set has been opened or saved.
    const std::string& Path() const { return path_; }

    /// Hears of each file that is read or written, for the list of recent pen sets.
    std::function<void(const std::string& path)> onFileUsed;

private:
    void Load(std::span<const std::uint8_t> file);
    void BecomeFile(const std::string& path);

    records::PenSetRecord set_;
    std::string path_;
    bool modified_ = false;
};

} // namespace graphics
