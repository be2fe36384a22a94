// Storing a property, and lowering the process state by as much as the change spoils.
#pragma once

#include "imaging/imagekit/image_node.h"

#include <limits>

namespace imagekit {

/// What a change spoils. A change of a child always spoils the conversion of its parent.
enum class Change {
    None,
    Placement,    ///< A converted drawing stays converted.
    Content,      ///< The drawing must be converted again.
    Paper,        ///< Placement, unless a CAD drawing is scaled to fit the paper.
    DocumentText, ///< Placement, unless a label among the children may show the text.
};

void Invalidate(ImageNode& image, Change change);

template <class T>
bool Store(ImageNode& image, T& field, T value, Change change)
{
    if (std::exchange(field, value) != value)
        Invalidate(image, change);
    return true;
}

struct TextRule {
    enum class Null { IsRefused, Empties };
    /// What becomes of a text that differs from the stored one only in letter case.
    enum class OtherCase { IsAChange, IsStored, IsDropped };

    std::size_t maxLength;
    Null null;
    OtherCase otherCase;
    Change change;
};

inline constexpr std::size_t MaxPathLength = 259;

namespace rules {

using enum TextRule::Null;
using enum TextRule::OtherCase;

inline constexpr std::size_t MaxNameLength = 256;
inline constexpr std::size_t Unlimited = std::numeric_limits<std::size_t>::max();

inline constexpr TextRule PenSetName{MaxPathLength, Empties, IsStored, Change::Placement};
inline constexpr TextRule CadName{MaxNameLength, IsRefused, IsStored, Change::Content};
inline constexpr TextRule CadSetting{MaxPathLength, IsRefused, IsStored, Change::Content};
inline constexpr TextRule EntryName{MaxNameLength, IsRefused, IsStored, Change::None};
inline constexpr TextRule EntrySetting{MaxPathLength, IsRefused, IsStored, Change::None};
inline constexpr TextRule Summary{Unlimited, Empties, IsDropped, Change::None};
inline constexpr TextRule ReferenceList{Unlimited, IsRefused, IsDropped, Change::Content};
inline constexpr TextRule SheetName{25, Empties, IsAChange, Change::DocumentText};
inline constexpr TextRule SheetDescription{45, Empties, IsAChange, Change::DocumentText};
inline constexpr TextRule SheetAuthor{32, Empties, IsAChange, Change::DocumentText};
inline constexpr TextRule SheetRevision{16, Empties, IsAChange, Change::DocumentText};

} // namespace rules

/// False, with nothing changed, when the rule refuses the text.
bool Store(ImageNode& image, Text& field, const TextArgument& argument, const TextRule& rule);

bool SetRotation(ImageNode& image, std::uint32_t& field, std::uint32_t degrees);
void SetDrawingUnits(ImageNode& image, int units);

} // namespace imagekit
