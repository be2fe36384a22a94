#include "netpublish/resources.h"

#include "platform/module.h"

namespace netpublish {
namespace {

using LoadString = const char*(std::uint32_t);

LoadString* Loader()
{
    // Loaded once per process; a library that is missing stays missing until the next start.
    static LoadString* const load = [] {
        const std::optional<platform::Module> module = platform::Module::Load("NetPublishl");
        return module ? module->Find<LoadString>("NetPublishlLoadString") : nullptr;
    }();
    return load;
}

} // namespace

std::optional<std::string> ResourceText(std::uint32_t number)
{
    LoadString* load = Loader();
    const char* wording = load ? load(number) : nullptr;
    if (!wording)
        return std::nullopt;
    return wording;
}

} // namespace netpublish
