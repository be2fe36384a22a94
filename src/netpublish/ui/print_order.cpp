#include "netpublish/ui/print_order.h"

namespace netpublish::ui {

namespace {

/// The gap that a document at the end of the order leaves after the highest sequence.
constexpr std::uint32_t SequenceStep = 100000;

} // namespace

std::optional<NewDocumentPlace> FindNewPrintSequence(const NavNode* chosen, bool before,
                                                     std::uint32_t base, const NavNode* last)
{
    NewDocumentPlace place{.sequenceBase = base};
    if (!chosen) {
        place.predecessorGuid = last ? last->id : Variant();
        place.sequenceBefore = 0;
        place.sequenceAfter = base + SequenceStep;
        place.printSequence = base + SequenceStep;
        return place;
    }
    const NavNode* parent = chosen->parent;
    if (!parent)
        return std::nullopt;
    const NavNode* previous = nullptr;
    for (const NavNode* child = parent->firstChild; child && child != chosen;
         child = child->nextSibling)
        previous = child;

    const std::uint32_t own = chosen->printSequence;
    if (!before) {
        place.predecessorGuid = chosen->id;
        place.sequenceBefore = own;
        std::optional<std::uint32_t> next;
        for (const NavNode* child = parent->firstChild; child; child = child->nextSibling) {
            if (child->printSequence > own && (!next || child->printSequence < *next))
                next = child->printSequence;
        }
        place.sequenceAfter = next.value_or(base + SequenceStep);
    } else {
        place.predecessorGuid = previous ? previous->id : Variant();
        place.sequenceAfter = own;
        std::uint32_t below = 0;
        for (const NavNode* child = parent->firstChild; child; child = child->nextSibling) {
            if (child->printSequence < own && child->printSequence > below)
                below = child->printSequence;
        }
        place.sequenceBefore = below;
    }
    const std::uint32_t half = (place.sequenceAfter - place.sequenceBefore) / 2;
    place.printSequence = place.sequenceAfter - half;
    if (base == 0)
        place.printSequence = SequenceStep;
    if (half == 0)
        place.printSequence = base + SequenceStep;
    return place;
}

} // namespace netpublish::ui
