#include "peers/console/console_program.h"

#include <cstdio>
#include <cstdlib>

namespace peers {

int RunConsoleProgram(int argc, char** argv, const ConsoleRun& run)
{
    try {
        run(std::span(argv, argc).subspan(1));
        return EXIT_SUCCESS;
    } catch (...) {
        fmt::print(stderr, "{}\n", platform::CurrentFailure().text);
        return EXIT_FAILURE;
    }
}

void TakeOptions(std::span<char*> arguments, std::string_view usage, const OptionTaker& take)
{
    if (arguments.size() % 2 != 0)
        throw platform::Error(std::string(usage));
    for (; !arguments.empty(); arguments = arguments.subspan(2))
        take(arguments[0], arguments[1]);
}

} // namespace peers
