// Writes the reference sheet as STEM.plt (HP-GL/2), STEM.ps and STEM.juv.
#include "platform/files.h"
#include "reference/reference_sheet.h"

#include <charconv>
#include <cstring>
#include <iostream>

int main(int argc, char** argv)
{
    constexpr double minLength = 0.05;
    constexpr double maxLength = 1000;
    double length = argc == 2 ? 1 : 0;
    if (argc == 3)
        std::from_chars(argv[2], argv[2] + std::strlen(argv[2]), length);
    if (!(length >= minLength && length <= maxLength)) {
        std::cerr << "Usage: make_reference_sheet STEM [LENGTH, in multiples of 44 inches]\n";
        return 2;
    }

    try {
        const std::string stem = argv[1];
        platform::ReplaceFile(stem + ".plt", bench::ReferenceSheetHpgl(length));
        platform::ReplaceFile(stem + ".ps", bench::ReferenceSheetPostScript(length));
        platform::ReplaceFile(stem + ".juv", bench::ReferenceSheetVectorCode(length));
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
}
