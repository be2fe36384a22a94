#include "controllerlink/control/client_library.h"

#include "platform/module.h"

namespace controllerlink {

std::optional<ClientLibrary> ClientLibrary::Bind()
{
    const auto module = platform::Module::Load("jvx.dll");
    if (!module)
        return std::nullopt;
    ClientLibrary library;
#define JVX_BIND(name)                                                                             \
    library.name = module->Find<decltype(::name)>(#name);                                          \
    if (!library.name)                                                                             \
        return std::nullopt;
    JVX_BOUND_FUNCTIONS(JVX_BIND)
#undef JVX_BIND
    return library;
}

} // namespace controllerlink
