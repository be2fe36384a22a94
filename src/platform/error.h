// The exception that carries a failure upwards, and the guard that stops it at an export.
#pragma once

#include "platform/export.h"
#include "platform/message.h"

#include <stdexcept>
#include <string_view>

namespace platform {

/// A failure, worded for the operator. `Code` means what the thrower says it does: the result code
/// of a component, or `errno` for a SystemError.
class SHOPFLOOR_API Error : public std::runtime_error {
public:
    explicit Error(const Message& message, int code = 0)
        : std::runtime_error(message.text), number_(message.number), code_(code)
    {}

    [[nodiscard]] Message GetMessage() const { return {number_, what()}; }
    [[nodiscard]] std::uint32_t Number() const { return number_; }
    [[nodiscard]] int Code() const { return code_; }

private:
    std::uint32_t number_;
    int code_;
};

/// A refusal by the operating system: "Cannot open /a/b: Permission denied".
class SHOPFLOOR_API SystemError : public Error {
public:
    SystemError(std::string_view action, std::string_view subject, int errorNumber);
};

/// Data that is cut short or contradicts its format.
class SHOPFLOOR_API FormatError : public Error {
public:
    using Error::Error;
};

/// The operator stopped the work.
class SHOPFLOOR_API Cancelled : public Error {
public:
    Cancelled() : Error("The operation was cancelled.") {}
};

/// What the exception being handled says. Call it only inside a catch block.
[[nodiscard]] Message CurrentFailure();

/// Logs the exception being handled. Call it only inside a catch block.
void LogCurrentFailure() noexcept;

/// Runs the body of an exported function; an exception is logged and becomes `failure`.
template <class Result, class Body>
Result Guarded(Result failure, Body&& body) noexcept
{
    try {
        return static_cast<Result>(body());
    } catch (...) {
        LogCurrentFailure();
        return failure;
    }
}

/// The same for a function that returns nothing.
template <class Body>
void Guarded(Body&& body) noexcept
{
    try {
        body();
    } catch (...) {
        LogCurrentFailure();
    }
}

} // namespace platform
