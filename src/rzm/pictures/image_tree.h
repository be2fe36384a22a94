// Allocating, releasing and copying the drawings that the document functions hand out.
#pragma once

#include "records/image.h"

#include <memory>

namespace rzm {

/// A new drawing: all zero, no members, no buffer.
[[nodiscard]] std::unique_ptr<records::Image> AllocImage();

/// Releases one drawing. It leaves the member list that holds it first; its own members are not
/// released but stand alone from then on, each to be released by whoever holds it.
void FreePImage(std::unique_ptr<records::Image> drawing);

/// Empties the drawing's member list without releasing the members: each stands alone from then
/// on, to be released by whoever holds it, as callers of the library release every drawing.
void DetachMembers(records::Image& drawing);

/// Makes `target` a copy of `source` with copies of its members, in order, each naming its copied
/// parent. The copy owns nothing of the source: its drawings are closed, and open their files
/// again when they are used, so that releasing either tree leaves the other whole.
void CopyImageTree(records::Image& target, const records::Image& source);

/// Closes a drawing and all its members.
void CloseTree(records::Image& drawing);

} // namespace rzm
