// The settings tree in memory: keys by path, their typed values, and definition rows.
#pragma once

#include "platform/bytes.h"
#include "prefhost/key_node.h"

#include <span>

namespace prefhost {

/// Which of a key's two values an operation means.
enum class Slot { Value, Default };

/// Every operation that fails leaves its key and its output as they were.
class CSettingsTree {
public:
    CSettingsTree();

    CKeyNode& Root() { return root_; }

    /// The record of the key with a path, or null.
    CKeyValue* Find(std::string_view path);

    static ConfigResult EnumChild(const CKeyNode& node, std::size_t index, std::string& name);
    ConfigResult DeleteKey(std::string_view path);

    /// Sets those attributes of the root that are given: not empty, not 0.
    void SetMainValues(std::string_view resource, std::int32_t iconId, std::int32_t nameId,
                       std::int32_t descriptionId);

    void SetAdmin(bool isAdmin) { isAdmin_ = isAdmin; }
    bool IsAdmin() const { return isAdmin_; }

    /// T is bool, std::int32_t (INT, an option index, or the whole part of a PERCENT), double,
    /// std::string, TextList or TimeDateFields. The setter applies the key's limits.
    template <typename T>
    ConfigResult Get(std::string_view path, Slot slot, T& value);
    template <typename T>
    ConfigResult Set(std::string_view path, Slot slot, const T& value);

    /// Creates the missing keys of the rows as plain keys, whatever type they name. A row without
    /// a parent is passed over.
    void CreateKeyRows(std::span<const DefStruct> rows);

    /// Creates the key of a row below the root from its definition, unless it exists.
    ConfigResult DefineKey(const DefStruct& row);

    /// Create the missing keys of the rows below `base` (empty for the root), and copy their values
    /// into a caller's structure or, applying no limits, out of it. The first row that fails ends
    /// the transfer.
    ConfigResult GetRows(std::string_view base, std::span<const DefStruct> rows,
                         platform::ByteSpan structure);
    ConfigResult PutRows(std::string_view base, std::span<const DefStruct> rows,
                         platform::ByteView structure);

    /// The same for one row, with the value as text.
    ConfigResult GetValues(const DefStruct& row, std::string& text);
    ConfigResult SetValues(const DefStruct& row, std::string_view text);

private:
    template <typename Copy>
    ConfigResult TransferRows(std::string_view base, std::span<const DefStruct> rows, Copy copy);

    CKeyNode root_;
    bool isAdmin_ = false;
};

} // namespace prefhost
