// Accounting databases as the real writer makes them, for the tests of what reads them.
#pragma once

#include <string>

namespace test {

/// Stores `sets` varied sets, spread over the month, through the accounting writer: texts with
/// quotes, "&", "<", accents, backslashes and line breaks, sets without a company, and every
/// medium. Returns the path.
std::string MakeAccountingMonth(const std::string& path, int year, int month, int sets);

/// The company names that MakeAccountingMonth uses, in turn; the last one is left empty.
inline constexpr const char* FixtureCompanies[] = {"Acme", "R&D \"Big\" <Co>", "Café Müller",
                                                   "</script><script>alert(1)</script>", ""};

} // namespace test
