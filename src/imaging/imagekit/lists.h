// The lists in a record: pages, and a CAD drawing's layouts, views and external references.
#pragma once

#include "imaging/imagekit/image_node.h"

namespace imagekit {

/// Counts come from strangers' files. One above this is refused as if memory had run out.
inline constexpr std::uint32_t MaxListSize = 1'000'000;

/// Makes all pages anew.
bool SetPageCount(ImageNode& image, std::uint32_t count);
bool SelectPage(ImageNode& image, std::uint32_t page);

/// Both keep the entries that remain.
bool SetLayoutCount(ImageNode& image, std::uint32_t count, const Defaults& defaults);
bool SetViewCount(ImageNode& image, std::uint32_t count);

/// The first layout of that name in any letter case, or NoLayout.
std::uint32_t FindLayout(const ImageNode& image, const TextArgument& name);
bool SelectLayout(ImageNode& image, std::uint32_t index);

bool AddReference(ImageNode& image, const TextArgument& entry);

} // namespace imagekit
