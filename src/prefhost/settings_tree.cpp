#include "prefhost/settings_tree.h"

#include "prefhost/definition.h"
#include "prefhost/plain_value.h"
#include "prefhost/settings_format.h"

#include <algorithm>

namespace prefhost {
namespace {

/// Whether definition rows of a type create a key and carry its value.
bool IsTransferable(std::optional<KeyType> type)
{
    using enum KeyType;
    return type && type != Percent && type != PaperSize && type != PaperHeight &&
           type != PaperWidth;
}

/// Whether a key exchanges its value in the form of `type`, as a CHECK does with a BOOL.
bool SharesForm(const CKeyValue& key, KeyType type)
{
    if (type == KeyType::Date || type == KeyType::Time || key.type == KeyType::Percent)
        return key.type == type;
    return ValueOf(key).index() == ValueOf(NewKeyValue(type, {})).index();
}

/// The key of a row, created when missing. No key and CFG_OK: the row carries no value.
struct RowKey {
    ConfigResult result = CFG_OK;
    CKeyValue* key = nullptr;
};

RowKey ResolveRow(CKeyNode& base, const DefStruct& row)
{
    const KeyPlace place = FindPlace(base, row.tag);
    if (!place.parent)
        return {CFG_NO_PARENT};
    const auto type = TypeCodeOf(row.defaultString);
    if (!IsTransferable(type))
        return {};

    CKeyNode* node = FindKey(*place.parent, place.name);
    if (!node) {
        if (!IsStorableKeyName(place.name))
            return {CFG_BAD_VALUE};
        node = &place.parent->Append(KeyFromRow(*type, std::string(place.name), row));
    }
    if (type == KeyType::Key)
        return {};
    return SharesForm(node->key, *type) ? RowKey{CFG_OK, &node->key} : RowKey{CFG_WRONG_TYPE};
}

RowKey ResolveTextRow(CKeyNode& root, const DefStruct& row)
{
    const RowKey found = ResolveRow(root, row);
    if (found.result == CFG_OK && !IsTransferable(TypeCodeOf(row.defaultString)))
        return {CFG_WRONG_TYPE};
    return found;
}

template <typename Record, typename T>
concept Holds = std::is_same_v<decltype(Record::value), T>;

/// Calls `operation` with the key's record if that takes values of type T.
template <typename T, typename Operation>
ConfigResult WithRecord(CKeyValue* key, Operation operation)
{
    if (!key)
        return CFG_NO_KEY;
    if (key->type == KeyType::Percent) {
        if constexpr (std::is_same_v<T, std::int32_t>)
            return operation(std::get<CFloatValue>(key->data));
        return CFG_WRONG_TYPE;
    }
    return std::visit(
        [&]<typename Record>(Record& record) {
            if constexpr (Holds<Record, T>)
                return operation(record);
            else
                return CFG_WRONG_TYPE;
        },
        key->data);
}

template <typename Byte>
std::span<Byte> FieldOf(std::span<Byte> structure, const DefStruct& row)
{
    return structure.subspan(std::min(static_cast<std::size_t>(row.offset), structure.size()));
}

} // namespace

CSettingsTree::CSettingsTree() : root_{NewKeyValue(KeyType::Key, std::string(tag::Main))} {}

CKeyValue* CSettingsTree::Find(std::string_view path)
{
    CKeyNode* node = FindKey(root_, path);
    return node ? &node->key : nullptr;
}

ConfigResult CSettingsTree::EnumChild(const CKeyNode& node, std::size_t index, std::string& name)
{
    if (index >= node.children.size())
        return CFG_NO_MORE;
    name = std::next(node.children.begin(), static_cast<std::ptrdiff_t>(index))->key.name;
    return CFG_OK;
}

ConfigResult CSettingsTree::DeleteKey(std::string_view path)
{
    const CKeyNode* doomed = FindKey(root_, path);
    if (!doomed)
        return CFG_NO_PARENT;
    FindPlace(root_, path).parent->children.remove_if([doomed](const CKeyNode& child) {
        return &child == doomed;
    });
    return CFG_OK;
}

void CSettingsTree::SetMainValues(std::string_view resource, std::int32_t iconId,
                                  std::int32_t nameId, std::int32_t descriptionId)
{
    CKeyValue& main = root_.key;
    if (IsGiven(resource))
        main.resource = resource;
    if (iconId != 0)
        main.iconId = iconId;
    if (nameId != 0)
        main.nameId = nameId;
    if (descriptionId != 0)
        main.descriptionId = descriptionId;
}

template <typename T>
ConfigResult CSettingsTree::Get(std::string_view path, Slot slot, T& value)
{
    return WithRecord<T>(Find(path), [&]<typename Record>(const Record& record) {
        const auto& stored = slot == Slot::Value ? record.value : record.defaultValue;
        if constexpr (Holds<Record, T>)
            value = stored;
        else
            value = WholePart(stored);
        return CFG_OK;
    });
}

template <typename T>
ConfigResult CSettingsTree::Set(std::string_view path, Slot slot, const T& value)
{
    return WithRecord<T>(Find(path), [&]<typename Record>(Record& record) {
        decltype(record.value) stored = value;
        if constexpr (requires { record.Accepts(stored); }) {
            if (!record.Accepts(stored))
                return CFG_BAD_VALUE;
        }
        if constexpr (std::is_same_v<Record, CDateValue>)
            stored = CDateValue::Normalised(stored);
        if (slot == Slot::Value)
            record.value = std::move(stored);
        else
            record.SetDefault(std::move(stored));
        return CFG_OK;
    });
}

template ConfigResult CSettingsTree::Get(std::string_view, Slot, bool&);
template ConfigResult CSettingsTree::Get(std::string_view, Slot, std::int32_t&);
template ConfigResult CSettingsTree::Get(std::string_view, Slot, double&);
template ConfigResult CSettingsTree::Get(std::string_view, Slot, std::string&);
template ConfigResult CSettingsTree::Get(std::string_view, Slot, TextList&);
template ConfigResult CSettingsTree::Get(std::string_view, Slot, TimeDateFields&);
template ConfigResult CSettingsTree::Set(std::string_view, Slot, const bool&);
template ConfigResult CSettingsTree::Set(std::string_view, Slot, const std::int32_t&);
template ConfigResult CSettingsTree::Set(std::string_view, Slot, const double&);
template ConfigResult CSettingsTree::Set(std::string_view, Slot, const std::string&);
template ConfigResult CSettingsTree::Set(std::string_view, Slot, const TextList&);
template ConfigResult CSettingsTree::Set(std::string_view, Slot, const TimeDateFields&);

void CSettingsTree::CreateKeyRows(std::span<const DefStruct> rows)
{
    for (const DefStruct& row : rows) {
        const auto [parent, name] = FindPlace(root_, row.tag);
        if (parent && !FindKey(*parent, name) && IsStorableKeyName(name))
            parent->Append(KeyFromRow(KeyType::Key, std::string(name), row));
    }
}

ConfigResult CSettingsTree::DefineKey(const DefStruct& row)
{
    return ResolveRow(root_, row).result;
}

template <typename Copy>
ConfigResult CSettingsTree::TransferRows(std::string_view base, std::span<const DefStruct> rows,
                                         Copy copy)
{
    CKeyNode* baseNode = base.empty() ? &root_ : FindKey(root_, base);
    if (!baseNode)
        return CFG_NO_KEY;
    for (const DefStruct& row : rows) {
        const auto [result, key] = ResolveRow(*baseNode, row);
        if (result != CFG_OK)
            return result;
        if (key && !copy(*key, row))
            return CFG_BAD_VALUE;
    }
    return CFG_OK;
}

ConfigResult CSettingsTree::GetRows(std::string_view base, std::span<const DefStruct> rows,
                                    platform::ByteSpan structure)
{
    return TransferRows(base, rows, [&](const CKeyValue& key, const DefStruct& row) {
        return EncodeValue(key, FieldOf(structure, row));
    });
}

ConfigResult CSettingsTree::PutRows(std::string_view base, std::span<const DefStruct> rows,
                                    platform::ByteView structure)
{
    return TransferRows(base, rows, [&](CKeyValue& key, const DefStruct& row) {
        const auto value = DecodeValue(key, FieldOf(structure, row));
        if (value)
            StoreValue(key, *value);
        return value.has_value();
    });
}

ConfigResult CSettingsTree::GetValues(const DefStruct& row, std::string& text)
{
    const auto [result, key] = ResolveTextRow(root_, row);
    if (result == CFG_OK)
        text = key ? FormatValue(*key) : std::string();
    return result;
}

ConfigResult CSettingsTree::SetValues(const DefStruct& row, std::string_view text)
{
    const auto [result, key] = ResolveTextRow(root_, row);
    if (key)
        StoreValue(*key, ParseValue(*key, text));
    return result;
}

} // namespace prefhost
