// A second process for the tests of layered documents. It prints "ready" once it holds what it
// was asked to, and lets go after the given time.
//
//     RzmHolder open PATH MILLISECONDS     holds PATH open for writing
//     RzmHolder library MILLISECONDS       holds the library's temporary folder, after its path
#include "rzm/container/rzm_document.h"
#include "rzm/startup/library_state.h"

#include <chrono>
#include <iostream>
#include <string>
#include <thread>

int main(int argc, char** argv)
{
    const std::string what = argc > 1 ? argv[1] : "";
    const auto wait = [&](int index) {
        const int milliseconds = argc > index ? std::stoi(argv[index]) : 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    };
    if (what == "open" && argc > 2) {
        CRZM document(argv[2], nullptr, 1);
        if (!document.m_bOpen)
            return 2;
        document.DontDeleteOnClose();
        std::cout << "ready" << std::endl;
        wait(3);
        return document.Close() ? 0 : 3;
    }
    if (what == "library") {
        rzm::StartLibrary();
        std::cout << rzm::LibraryTempFolder() << "\nready" << std::endl;
        wait(2);
        rzm::StopLibrary();
        return 0;
    }
    return 1;
}
