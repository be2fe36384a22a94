// One key of the settings tree with its children, and the walk along a path.
#pragma once

#include "prefhost/key_value.h"

#include <list>

namespace prefhost {

struct CKeyNode {
    CKeyValue key;
    std::list<CKeyNode> children; ///< in the order of creation; a node never moves

    CKeyNode& Append(CKeyValue child) { return children.emplace_back(std::move(child)); }
};

/// The key that a slash path names below `start`, or null. Case counts, a trailing slash adds
/// nothing, and an empty path names no key.
CKeyNode* FindKey(CKeyNode& start, std::string_view path);

/// Where a key is, or would be if it were created.
struct KeyPlace {
    CKeyNode* parent = nullptr; ///< null when a segment before the last is missing
    std::string_view name;
};
KeyPlace FindPlace(CKeyNode& start, std::string_view path);

/// Puts a record in the place of the record of `parent`'s child `name`.
[[nodiscard]] ConfigResult ReplaceKeyValue(CKeyNode& parent, std::string_view name,
                                           const CKeyValue& record);

} // namespace prefhost
