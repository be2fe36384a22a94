// The wording of failures: texts of message tables, and the lines that report a failure.
#pragma once

#include "basekit/error_interfaces.h"
#include "platform/module.h"

#include <span>
#include <string>
#include <vector>

namespace basekit {

/// A text of the module's message table, or without a module of the system's, less its line end.
/// Where there is none, or an insert is missing, a text that gives the number.
std::string MessageText(std::uint32_t id, const platform::Module* module,
                        std::span<const std::string> inserts = {});

/// A record of `code`, described by the module's message of that number.
Ptr<IErrorInfoEx> MakeMessageRecord(const platform::Module* module, std::string_view source,
                                    HRESULT code, std::uint32_t privilegeLevel,
                                    std::span<const std::string> inserts = {});

/// The same, with the system error that caused it as a second record.
ComError MakeSystemFailure(const platform::Module* module, std::string_view source, HRESULT code,
                           std::uint32_t win32Code, std::span<const std::string> inserts);

struct ReportLine {
    std::uint32_t privilegeLevel = 0;
    std::string text;
};

/// A line for each record, newest first, with the causes indented.
std::vector<ReportLine> ReportLines(const ComError& error);

} // namespace basekit
