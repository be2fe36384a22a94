#include "platform/error.h"

#include "platform/log.h"

#include <fmt/format.h>

#include <system_error>

namespace platform {

SystemError::SystemError(std::string_view action, std::string_view subject, int errorNumber)
    : Error(fmt::format("Cannot {} {}: {}", action, subject,
                        std::generic_category().message(errorNumber)),
            errorNumber)
{}

Message CurrentFailure()
{
    try {
        throw;
    } catch (const Error& error) {
        return error.GetMessage();
    } catch (const std::bad_alloc&) {
        return "There is not enough memory.";
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "An unknown failure occurred.";
    }
}

void LogCurrentFailure() noexcept
{
    try {
        LogError(CurrentFailure().text);
    } catch (...) {
        // Nowhere is left to report to.
    }
}

} // namespace platform
