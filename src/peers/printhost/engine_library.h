// The exports of a print engine, bound by name.
#pragma once

#include "platform/module.h"
#include "plotengine/exports.h"

namespace peers {

struct EngineLibrary {
    /// Throws when the library, or one of the exports, is missing.
    explicit EngineLibrary(const std::string& name);

    decltype(&plotengine::PrinterStart) PrinterStart;
    decltype(&plotengine::PrinterExit) PrinterExit;
    decltype(&plotengine::PrinterIdle) PrinterIdle;
    decltype(&plotengine::Print8845) Print8845;
    decltype(&plotengine::GetMasterList) GetMasterList;
    decltype(&plotengine::DestroySet) DestroySet;
    decltype(&plotengine::ScannerStart) ScannerStart;
    decltype(&plotengine::ScannerExit) ScannerExit;
    decltype(&plotengine::ScannerRefresh) ScannerRefresh;
};

} // namespace peers
