#include "platform/module.h"

#include "platform/files.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/station.h"
#include "platform/text.h"

#include <dlfcn.h>
#include <fmt/format.h>
#include <link.h>

namespace platform {
namespace {

constexpr int LoadFlags = RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE;

std::string LibraryFileName(const std::string& name)
{
    if (HasExtension(name, ".so"))
        return FileNameOf(name);
    const bool hasLibraryExtension = HasExtension(name, ".dll") || HasExtension(name, ".ocx");
    return "lib" + (hasLibraryExtension ? StemOf(name) : FileNameOf(name)) + ".so";
}

const link_map* LinkMapOf(void* handle)
{
    link_map* map = nullptr;
    ::dlinfo(handle, RTLD_DI_LINKMAP, &map);
    return map;
}

const link_map* LinkMapAt(const void* address)
{
    Dl_info info{};
    void* map = nullptr;
    ::dladdr1(address, &info, &map, RTLD_DL_LINKMAP);
    return static_cast<const link_map*>(map);
}

} // namespace

std::optional<std::string> Module::Locate(const std::string& name)
{
    for (const std::string& folder : {FolderOf(name), InstallFolder()}) {
        const std::string path = JoinPath(folder, LibraryFileName(name));
        if (!folder.empty() && FileExists(path))
            return AbsolutePath(path);
    }
    return std::nullopt;
}

std::optional<Module> Module::Load(const std::string& name)
{
    const auto path = Locate(name);
    if (!path) {
        LogInfo(fmt::format("The library {} is not installed.", name));
        return std::nullopt;
    }
    void* const handle = ::dlopen(path->c_str(), LoadFlags);
    if (!handle) {
        LogError(fmt::format("Cannot load the library {}: {}", name, ::dlerror()));
        return std::nullopt;
    }
    return Module(handle);
}

void* Module::Symbol(const char* name) const
{
    // dlsym goes on into the libraries that this one links, whose exports are not its own.
    void* const symbol = ::dlsym(handle_, name);
    return symbol && LinkMapAt(symbol) == LinkMapOf(handle_) ? symbol : nullptr;
}

std::string Module::Path() const
{
    const std::string name = LinkMapOf(handle_)->l_name;
    return name.empty() ? ExecutablePath() : AbsolutePath(name);
}

std::optional<std::string> Module::MessageText(std::uint32_t id) const
{
    auto* const lookUp = Find<const char*(std::uint32_t)>("ModuleMessageText");
    const char* const text = lookUp ? lookUp(id) : nullptr;
    return text ? std::optional<std::string>(text) : std::nullopt;
}

std::optional<std::string> FillInserts(std::string_view text, std::span<const std::string> inserts)
{
    std::string filled;
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] != '%' || at + 1 == text.size()) {
            filled += text[at++];
            continue;
        }
        const char first = text[at + 1];
        at += 2;
        if (first == '0')
            break;
        if (!IsDigit(first)) {
            filled += first == 'n' ? std::string("\r\n") : std::string(1, first);
            continue;
        }

        auto number = static_cast<std::size_t>(first - '0');
        if (at < text.size() && IsDigit(text[at]))
            number = number * 10 + static_cast<std::size_t>(text[at++] - '0');
        if (number > inserts.size())
            return std::nullopt;
        filled += inserts[number - 1];
        if (const std::size_t end = text.find('!', at + 1);
            text.substr(at).starts_with('!') && end != std::string_view::npos)
            at = end + 1;
    }
    return filled;
}

} // namespace platform
