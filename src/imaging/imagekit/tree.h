// A top record and its ordered children: linking and copying.
#pragma once

#include "imaging/imagekit/image_node.h"

namespace imagekit {

void AddChild(ImageNode& parent, ImageNode& child);
/// A null `before` makes it the first child.
void InsertChildBefore(ImageNode& parent, ImageNode& child, ImageNode* before);
/// False when the record is in no parent's list.
bool RemoveChild(ImageNode& child);

/// A new, unprocessed top record, with copies of the children if asked and if `original` is a top
/// record. The caller owns each of them.
[[nodiscard]] ImageNode* Copy(const ImageNode& original, bool withChildren);

} // namespace imagekit
