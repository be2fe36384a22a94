// Which records of an earlier period may still go into this period's file: those not older than
// the date in "date.dat", which lies beside the databases.
#pragma once

#include "ledgerdb/client/period.h"

#include <optional>

namespace ledgerdb {

/// Failures of the file are only logged: without it there is no cut-off date.
class CutOff {
public:
    /// Reads the file, and makes an empty one when there is none.
    CutOff(const std::string& folder, Period period);

    /// `recorded` is in seconds since 1970, or 0 for an undated record. Periods are compared
    /// without their years.
    [[nodiscard]] bool Admits(std::int64_t recorded, platform::TimePoint now) const;
    void MoveTo(std::int64_t seconds);

private:
    std::string path_;
    Period period_;
    std::optional<double> date_; ///< An OLE date in local time.
};

} // namespace ledgerdb
