// Helpers that the platform layer's own files share. Not for use outside it.
#pragma once

#include "platform/descriptor.h"
#include "platform/error.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>

namespace platform::posix {

[[noreturn]] inline void ThrowErrno(std::string_view action, std::string_view subject)
{
    const int errorNumber = errno;
    throw SystemError(action, subject, errorNumber);
}

/// Repeats a system call that a signal interrupted.
template <class Call>
auto Retry(Call call)
{
    auto result = call();
    while (result == -1 && errno == EINTR)
        result = call();
    return result;
}

class Deadline {
public:
    explicit Deadline(std::chrono::milliseconds timeout)
        : end_(std::chrono::steady_clock::now() + std::min(timeout, Longest))
    {}

    static Deadline Never() { return Deadline(Longest); }

    std::chrono::milliseconds Left() const
    {
        const auto left = end_ - std::chrono::steady_clock::now();
        return std::max(std::chrono::ceil<std::chrono::milliseconds>(left), {});
    }
    bool Passed() const { return Left().count() == 0; }
    /// For a wait that is made in steps: what is left, but at most `step`.
    Deadline Within(std::chrono::milliseconds step) const
    {
        return Deadline(std::min(Left(), step));
    }

private:
    static constexpr std::chrono::milliseconds Longest = std::chrono::years(100);

    std::chrono::steady_clock::time_point end_;
};

/// Waits for `poll` events, an error or a hang-up. False when the deadline passes first.
bool WaitFor(int descriptor, short events, const Deadline& deadline);

/// `flock`, true on success.
bool Lock(int descriptor, int operation);

/// Renames in one step. Gives 0 or the `errno`.
int Rename(const std::string& from, const std::string& to, bool replace);

/// The folder of a native path; "." for a bare name.
std::string ParentOf(const std::string& path);

/// Twelve random hexadecimal digits.
std::string RandomName();

/// A folder below the station's `run/`, for what lasts only while its owner runs.
std::string RunFolder(std::string_view name);

} // namespace platform::posix
