// Libraries and plug-ins, loaded by the names that settings and other code know them by.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

/// A loaded library. It stays loaded until the process ends, so that its functions and objects
/// never dangle; a Module is only a handle, and can be copied.
class Module {
public:
    /// "HPGL.DLL", "hpgl" and "libHPGL.so" all find `libHPGL.so`: in the folder that the name
    /// gives, if it gives one, and then in the installation folder. None, with the reason logged,
    /// when it is missing or does not load.
    static std::optional<Module> Load(const std::string& name);
    /// The file that Load would take.
    static std::optional<std::string> Locate(const std::string& name);

    /// An export, or null: `module.Find<int(const char*)>("ProcessZMF")`.
    template <class Function>
    Function* Find(const char* name) const
    {
        return reinterpret_cast<Function*>(Symbol(name));
    }
    void* Symbol(const char* name) const;

    std::string Path() const;

    /// A text of the library's message table. A library has one by exporting
    /// `const char* ModuleMessageText(std::uint32_t id)`, which gives null for an unknown id.
    std::optional<std::string> MessageText(std::uint32_t id) const;

    bool operator==(const Module&) const = default;

private:
    explicit Module(void* handle) : handle_(handle) {}

    void* handle_;
};

/// Fills the inserts of a message-table text: "%1" to "%99", each with an optional "!format!"
/// that is dropped. "%n" is a line end, "%0" ends the text, and "%" before any other character
/// gives that character. None when the text asks for an insert that is not given.
std::optional<std::string> FillInserts(std::string_view text, std::span<const std::string> inserts);

} // namespace platform
