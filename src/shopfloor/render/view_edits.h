// The changes that an operator makes to a drawing in the viewer. Places are in paper dots from the
// paper's top left corner.
#pragma once

#include "shopfloor/jobs/edits.h"

#include <QRect>

namespace shopfloor::render {

/// Where the drawing's extents, and its window, lie on the paper.
[[nodiscard]] QRect ExtentsOnPaper(const records::Image& drawing);
[[nodiscard]] QRect WindowOnPaper(const records::Image& drawing);

/// Only what lies in the area is printed.
struct SetClipWindow final : jobs::EditOf<QRect> {
    using EditOf::EditOf;
    void ApplyTo(records::Image& drawing, const Configuration&) const override;
};

/// What lies in the area is left out.
struct SetBlankWindow final : jobs::EditOf<QRect> {
    using EditOf::EditOf;
    void ApplyTo(records::Image& drawing, const Configuration&) const override;
};

/// From where it lies now, aligned or not.
struct MoveOnPaper final : jobs::EditOf<QPoint> {
    using EditOf::EditOf;
    void ApplyTo(records::Image& drawing, const Configuration&) const override;
};

/// The area is enlarged until it fills the paper one way, and is centred the other way.
struct ScaleToArea final : jobs::EditOf<QRect> {
    using EditOf::EditOf;
    void ApplyTo(records::Image& drawing, const Configuration&) const override;
};

/// An edit that is no more than setting some fields.
struct ChangeFields final : jobs::EditOf<std::function<void(records::Image&)>> {
    using EditOf::EditOf;
    void ApplyTo(records::Image& drawing, const Configuration&) const override { value_(drawing); }
};

} // namespace shopfloor::render
