// Which drawings are sent to the printer as they are, and what can then not be set for them.
#pragma once

#include "records/image.h"

namespace shopfloor {

class Settings;

/// Kinds of the job grid's columns and of a drawing's pages. Those between FirstLayout and
/// LastLayout are alike.
namespace PageKind {
inline constexpr int NeverApplicable = 1;
inline constexpr int Always = 2;
inline constexpr int Clip = 3;
inline constexpr int FirstLayout = 4;
inline constexpr int LastLayout = 10;
inline constexpr int BeforeFold = 11;
inline constexpr int Fold = 12;
inline constexpr int Finishing = 1000;
} // namespace PageKind

/// A light view of the settings: `PassThroughRules(settings).IsImagePassThrough(drawing)`.
class PassThroughRules {
public:
    explicit PassThroughRules(const Settings& settings) : settings_(settings) {}

    /// Its type is set to pass through, and it is no member of another drawing.
    [[nodiscard]] bool IsPassThroughType(const records::Image& drawing) const;
    /// That, and its job has marked it.
    [[nodiscard]] bool IsImagePassThrough(const records::Image& drawing) const;
    [[nodiscard]] bool IsImageProcessed(const records::Image& drawing) const;
    /// Neither it nor its parent passes through.
    [[nodiscard]] bool NeedsProcessing(const records::Image& drawing) const;
    /// For a page or dialog, which may hold no drawing.
    [[nodiscard]] bool OwnerImageNeedsProcessing(const records::Image* drawing) const;
    [[nodiscard]] bool CanChangeImageLayout(const records::Image& drawing,
                                            const records::Image* other = nullptr) const;
    [[nodiscard]] bool CanConvertImage(const records::Image& drawing) const;
    [[nodiscard]] bool IsPageApplicable(const records::Image& drawing, int kind) const;

private:
    [[nodiscard]] bool TypePassesThrough(records::FileFormat format) const;

    const Settings& settings_;
};

} // namespace shopfloor
