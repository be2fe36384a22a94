#include "peers/printhost/engine_library.h"

#include <fmt/format.h>

namespace peers {

EngineLibrary::EngineLibrary(const std::string& name)
{
    const std::optional<platform::Module> library = platform::Module::Load(name);
    const auto bind = [&]<class Function>(Function*& entry, const char* exported) {
        entry = library ? library->Find<Function>(exported) : nullptr;
        if (entry == nullptr)
            throw platform::Error(fmt::format("The print engine {} cannot be loaded.", name));
    };
    bind(PrinterStart, "PrinterStart");
    bind(PrinterExit, "PrinterExit");
    bind(PrinterIdle, "PrinterIdle");
    bind(Print8845, "Print8845");
    bind(GetMasterList, "GetMasterList");
    bind(DestroySet, "DestroySet");
    bind(ScannerStart, "ScannerStart");
    bind(ScannerExit, "ScannerExit");
    bind(ScannerRefresh, "ScannerRefresh");
}

} // namespace peers
