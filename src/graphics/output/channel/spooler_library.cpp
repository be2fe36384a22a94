#include "graphics/output/channel/spooler_library.h"

#include "platform/error.h"

#include <dlfcn.h>
#include <fmt/format.h>

#include <mutex>
#include <optional>
#include <string>

namespace graphics {
namespace {

constexpr const char* LibraryName = "libcups.so.2";

template <class Function>
void Bind(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(::dlsym(library, name));
    if (!function)
        throw platform::Error(
            fmt::format("The print spooler's library {} has no function {}. Install CUPS again.",
                        LibraryName, name));
}

SpoolerLibrary Load()
{
    // Never unloaded: it keeps threads and connections of its own.
    void* const library = ::dlopen(LibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        throw platform::Error(fmt::format(
            "The print spooler's library cannot be loaded ({}). Install CUPS.", ::dlerror()));
    SpoolerLibrary spooler{};
    Bind(library, "cupsGetNamedDest", spooler.getNamedDest);
    Bind(library, "cupsFreeDests", spooler.freeDests);
    Bind(library, "cupsAddOption", spooler.addOption);
    Bind(library, "cupsFreeOptions", spooler.freeOptions);
    Bind(library, "cupsPrintFile", spooler.printFile);
    Bind(library, "cupsLastError", spooler.lastError);
    Bind(library, "cupsLastErrorString", spooler.lastErrorString);
    return spooler;
}

} // namespace

const SpoolerLibrary& Spooler()
{
    // A failed load is tried again by the next print.
    static std::optional<SpoolerLibrary> loaded;
    static std::mutex mutex;
    const std::scoped_lock lock(mutex);
    if (!loaded)
        loaded = Load();
    return *loaded;
}

} // namespace graphics
