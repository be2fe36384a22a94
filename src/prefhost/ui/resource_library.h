// Where the numbered texts and icons of a key come from.
#pragma once

#include <QIcon>
#include <QString>

#include <cstdint>
#include <string_view>

namespace prefhost {

/// The name comes from the settings file, so it only chooses among the resources that the program
/// already has: nothing is ever loaded by it.
class ResourceLibrary {
public:
    /// "this" and the empty name mean the settings server's own resources.
    explicit ResourceLibrary(std::string_view name = {});

    bool Exists() const { return kind_ != Kind::Missing; }

    /// Empty, or a null icon, for a number that the library does not have.
    QString Text(std::int32_t number) const;
    QIcon Icon(std::int32_t number) const;

private:
    enum class Kind { Own, UiStrings, Missing };

    Kind kind_ = Kind::Missing;
};

} // namespace prefhost
