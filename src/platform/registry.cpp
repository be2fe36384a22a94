#include "platform/registry.h"

#include "platform/error.h"
#include "platform/file.h"
#include "platform/files.h"
#include "platform/registry_file.h"
#include "platform/station.h"

#include <cerrno>
#include <set>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

std::string RegistryPath()
{
    return StationFolder() + "/registry.txt";
}

// Readers need no lock: the file is only ever replaced whole.
RegistryContent Load()
{
    const std::string path = RegistryPath();
    return FileExists(path) ? ParseRegistry(ReadTextFile(path)) : RegistryContent();
}

/// Gives whether `edit` changed anything.
template <class Edit>
bool Update(Edit edit)
{
    if (!RegistryWritable())
        throw SystemError("change", RegistryPath(), EACCES);
    const FileLock lock(StationFolder() + "/registry.lock");
    const RegistryContent before = Load();
    RegistryContent content = before;
    edit(content);
    if (content == before)
        return false;
    ReplaceFile(RegistryPath(), FormatRegistry(content));
    return true;
}

std::string NameOf(RegistryRoot root)
{
    switch (root) {
    case RegistryRoot::ClassesRoot: return "HKEY_CLASSES_ROOT";
    case RegistryRoot::CurrentUser: return "HKEY_CURRENT_USER";
    case RegistryRoot::LocalMachine: return "HKEY_LOCAL_MACHINE";
    case RegistryRoot::Users: return "HKEY_USERS";
    }
    throw SystemError("open", "the registry's root key", EINVAL);
}

std::string Below(std::string parent, std::string_view path)
{
    for (const std::string& name : Tokens(path, "\\"))
        parent += '\\' + name;
    return parent;
}

bool IsAtOrBelow(const std::string& path, const std::string& key)
{
    return StartsWithNoCase(path + '\\', key + '\\');
}

template <class T>
std::optional<T> OfType(const std::optional<RegistryValue>& value)
{
    const T* typed = value ? std::get_if<T>(&*value) : nullptr;
    return typed ? std::optional(*typed) : std::nullopt;
}

} // namespace

bool RegistryWritable()
{
    // The file is replaced rather than written in place, so its mode would not stop a write by
    // itself; and a process of the superuser passes every access check.
    struct stat status {};
    const std::string path = RegistryPath();
    if (::stat(path.c_str(), &status) != 0)
        return errno == ENOENT;
    return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 &&
           ::access(path.c_str(), W_OK) == 0;
}

RegistryKey::RegistryKey(RegistryRoot root, std::string_view path)
    : path_(Below(NameOf(root), path))
{}

RegistryKey RegistryKey::SubKey(std::string_view path) const
{
    RegistryKey key = *this;
    key.path_ = Below(path_, path);
    return key;
}

bool RegistryKey::Exists() const
{
    const bool isRoot = path_.find('\\') == std::string::npos;
    return isRoot || std::ranges::any_of(
                         Load(), [&](const auto& key) { return IsAtOrBelow(key.first, path_); });
}

std::vector<std::string> RegistryKey::SubKeyNames() const
{
    std::set<std::string, LessNoCase> names;
    for (const auto& [path, values] : Load()) {
        if (StartsWithNoCase(path, path_ + '\\')) {
            const std::string rest = path.substr(path_.size() + 1);
            names.insert(rest.substr(0, rest.find('\\')));
        }
    }
    return {names.begin(), names.end()};
}

std::optional<RegistryValue> RegistryKey::Read(std::string_view name) const
{
    RegistryContent content = Load();
    const RegistryValues& values = content[path_];
    const auto found = values.find(name);
    return found == values.end() ? std::nullopt : std::optional(found->second);
}

std::optional<std::string> RegistryKey::ReadString(std::string_view name) const
{
    return OfType<std::string>(Read(name));
}

std::optional<std::uint32_t> RegistryKey::ReadDword(std::string_view name) const
{
    return OfType<std::uint32_t>(Read(name));
}

void RegistryKey::Create() const
{
    Update([&](RegistryContent& content) { content.try_emplace(path_); });
}

void RegistryKey::Write(std::string_view name, RegistryValue value) const
{
    Update([&](RegistryContent& content) { content[path_][std::string(name)] = std::move(value); });
}

void RegistryKey::WriteString(std::string_view name, std::string_view value) const
{
    Write(name, std::string(value));
}

void RegistryKey::WriteDword(std::string_view name, std::uint32_t value) const
{
    Write(name, value);
}

bool RegistryKey::DeleteValue(std::string_view name) const
{
    return Update([&](RegistryContent& content) {
        if (const auto key = content.find(path_); key != content.end())
            key->second.erase(std::string(name));
    });
}

bool RegistryKey::DeleteTree() const
{
    return Update([&](RegistryContent& content) {
        const auto removed =
            std::erase_if(content, [&](const auto& key) { return IsAtOrBelow(key.first, path_); });
        // The parent may have existed only through what was just removed.
        if (const std::size_t end = path_.rfind('\\'); removed != 0 && end != std::string::npos)
            content.try_emplace(path_.substr(0, end));
    });
}

HRESULT CodeOfRegistryFailure() noexcept
{
    try {
        throw;
    } catch (const SystemError& error) {
        LogCurrentFailure();
        return error.Code() == EACCES || error.Code() == EPERM ? E_ACCESSDENIED : E_FAIL;
    } catch (...) {
        LogCurrentFailure();
        return E_FAIL;
    }
}

} // namespace platform
