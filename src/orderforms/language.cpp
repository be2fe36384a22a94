#include "orderforms/language.h"

#include "orderforms/debug_log.h"
#include "platform/files.h"
#include "platform/messenger.h"
#include "platform/module.h"
#include "platform/paths.h"

#include <dlfcn.h>
#include <mutex>

namespace orderforms {
namespace {

using LoadString = const char*(std::uint32_t);

std::mutex mutex;
LoadString* loadString = nullptr;

} // namespace

std::string LibraryFolder()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&LibraryFolder), &info) == 0 || !info.dli_fname)
        return {};
    return platform::FolderOf(platform::AbsolutePath(info.dli_fname));
}

platform::HRESULT LoadResourceLibrary()
{
    const std::lock_guard lock(mutex);
    if (loadString)
        return platform::S_OK;
    // The log opens first, so that even a missing language library is traced.
    static DbgLog log(DbgLog::DefaultFolder(), "YzoProtErr");
    SetTraceLog(&log);
    // Only the language library beside this one belongs to it, never one of another folder.
    const std::string path = platform::JoinPath(LibraryFolder(), "libYzoProtLang.so");
    const std::optional<platform::Module> module =
        platform::FileExists(path) ? platform::Module::Load(path) : std::nullopt;
    LoadString* found = module ? module->Find<LoadString>("YzoProtLangLoadString") : nullptr;
    if (!found) {
        platform::Tell({0, "Can't find " + path + "."}, platform::Icon::Warning);
        return ORDERFORMS_TRACE(platform::E_FAIL);
    }
    loadString = found;
    return platform::S_OK;
}

platform::HRESULT LoadStringResult(std::string& text, std::uint32_t number)
{
    LoadString* load = nullptr;
    {
        const std::lock_guard lock(mutex);
        load = loadString;
    }
    if (!load)
        return platform::E_FAIL;
    const char* wording = load(number);
    if (!wording)
        return ORDERFORMS_TRACE(platform::E_INVALIDARG);
    text = wording;
    return platform::S_OK;
}

std::string LanguageText(std::uint32_t number)
{
    std::string text;
    (void)LoadStringResult(text, number);
    return text;
}

} // namespace orderforms
