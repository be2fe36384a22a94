// The "$" keywords of labels and text drawings, and what they are replaced by.
#pragma once

#include "platform/clock.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace records {
struct JobHeader;
}

namespace graphics {

enum class KeywordRules {
    /// A job's fields show as they are. Without a job the defaults show, and "?" for empty ones.
    Station,
    /// The document library knows no job. It ends the last keyword after "$DUETIME", and leaves
    /// out some fields altogether.
    DocumentLibrary,
};

/// What the program that renders a label knows of the job around it.
struct LabelContext {
    KeywordRules rules = KeywordRules::Station;
    /// Null when the drawing belongs to no job.
    std::shared_ptr<const records::JobHeader> job;
    std::string jobName;
    std::shared_ptr<const records::JobHeader> defaults;
    /// Replace the drawing's own values.
    std::optional<std::string> fileName;
    std::optional<int> setNumber;
    /// False for stored previews: date, time and page show as "<Date Short>" and the like.
    bool liveValues = true;
    /// The clock is read when this is empty.
    std::optional<platform::SystemTime> now;
};

/// What keywords take from the drawing that a label is stamped on.
struct LabelSubject {
    std::string fileName;
    int pageNumber = 0;
    int setNumber = 0;
};

/// The most characters that a label has once it is expanded; the rest is cut.
inline constexpr std::size_t MaxExpandedLabel = 2000;

/// Keywords are prefixes and their case matters. `subject` is null without a drawing.
[[nodiscard]] std::u32string ExpandKeywords(std::string_view text, const LabelContext& context,
                                            const LabelSubject* subject);

} // namespace graphics
