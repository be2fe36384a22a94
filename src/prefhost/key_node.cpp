#include "prefhost/key_node.h"

#include <algorithm>

namespace prefhost {
namespace {

CKeyNode* FindChild(CKeyNode& parent, std::string_view name)
{
    const auto child = std::ranges::find_if(
        parent.children, [name](const CKeyNode& node) { return node.key.name == name; });
    return child == parent.children.end() ? nullptr : &*child;
}

} // namespace

KeyPlace FindPlace(CKeyNode& start, std::string_view path)
{
    if (path.ends_with('/'))
        path.remove_suffix(1);
    CKeyNode* parent = &start;
    for (auto slash = path.find('/'); parent && slash != path.npos; slash = path.find('/')) {
        parent = FindChild(*parent, path.substr(0, slash));
        path.remove_prefix(slash + 1);
    }
    return {path.empty() ? nullptr : parent, path};
}

CKeyNode* FindKey(CKeyNode& start, std::string_view path)
{
    const KeyPlace place = FindPlace(start, path);
    return place.parent ? FindChild(*place.parent, place.name) : nullptr;
}

ConfigResult ReplaceKeyValue(CKeyNode& parent, std::string_view name, const CKeyValue& record)
{
    if (record.name != name)
        return CFG_NAME_MISMATCH;
    CKeyNode* child = FindChild(parent, name);
    if (!child)
        return CFG_NO_PARENT;
    child->key = record;
    return CFG_OK;
}

} // namespace prefhost
