// The station's registry: typed values in a tree of keys with case-blind names. It is the text file
// `registry.txt` in the station folder, and is safe to use from several processes.
//
// A new station's registry is empty. Code that looks up an installation folder in it falls back on
// ProgramFolder().
#pragma once

#include "platform/bytes.h"
#include "platform/hresult.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

/// The numbers are the ones that exported functions take as a root key.
enum class RegistryRoot : std::uint32_t {
    ClassesRoot = 0x80000000,
    CurrentUser = 0x80000001,
    LocalMachine = 0x80000002,
    Users = 0x80000003,
};

/// The key below LocalMachine in which the installer records the installation: its folder
/// ("DefaultDir"), version and options.
inline constexpr std::string_view InstallerKey = R"(SOFTWARE\Varnlow\Sarnet\Install)";

/// A text, a 32-bit number, bytes, or a list of texts.
using RegistryValue = std::variant<std::string, std::uint32_t, Bytes, std::vector<std::string>>;

/// Names a key, which need not exist; nothing is held open. The value named "" is the key's
/// default value. Writing makes missing keys and is durable. File failures throw Error.
class RegistryKey {
public:
    /// `path` is separated by backslashes; one at either end does not matter.
    RegistryKey(RegistryRoot root, std::string_view path);

    RegistryKey SubKey(std::string_view path) const;

    bool Exists() const;
    std::vector<std::string> SubKeyNames() const;

    std::optional<RegistryValue> Read(std::string_view name) const;
    /// None also when the value has another type.
    std::optional<std::string> ReadString(std::string_view name) const;
    std::optional<std::uint32_t> ReadDword(std::string_view name) const;

    void Create() const;
    void Write(std::string_view name, RegistryValue value) const;
    void WriteString(std::string_view name, std::string_view value) const;
    void WriteDword(std::string_view name, std::uint32_t value) const;

    /// False when there was nothing to delete.
    bool DeleteTree() const;
    bool DeleteValue(std::string_view name) const;

private:
    std::string path_;
};

/// False when the registry file is marked read-only, or this process may not change it: writing
/// then fails with EACCES, as it does for a user without the right to change the machine's
/// settings.
bool RegistryWritable();

/// What the failure being handled comes to as a result code, logged: E_ACCESSDENIED when the
/// registry may not be changed, else E_FAIL. Call it only inside a catch block.
HRESULT CodeOfRegistryFailure() noexcept;

} // namespace platform
