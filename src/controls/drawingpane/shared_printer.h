// The print engine's printer object that every viewer control of the process draws with. The
// first control makes it and makes it the engine's current printer; it goes with the last one.
#pragma once

#include <memory>

namespace plotengine {
class CPrinter;
}

namespace controls::drawingpane {

class SharedPrinter {
public:
    SharedPrinter();
    ~SharedPrinter();
    SharedPrinter(const SharedPrinter&) = delete;
    SharedPrinter& operator=(const SharedPrinter&) = delete;

    [[nodiscard]] plotengine::CPrinter& Printer() { return *printer_; }

private:
    std::unique_ptr<plotengine::CPrinter> printer_;
    plotengine::CPrinter* before_;
};

} // namespace controls::drawingpane
