// Accounts are kept in one file for each month or week. The job log bears the same name.
#pragma once

#include "platform/clock.h"

#include <string>

namespace ledgerdb {

enum class Period { Month, Week };

/// The station's choice, which the registry holds.
Period ConfiguredPeriod();

/// The day of the year divided by 7, plus 1: not the calendar week.
int WeekNumber(const platform::SystemTime& day);

/// "3-2005.MDB" by local time, or "2005-07.MDB" by UTC.
std::string PeriodFileName(Period period, platform::TimePoint time);

/// The path of this period's file, in `folder` or else in the station's accounting folder.
std::string CurrentPeriodFile(const std::string& folder = {});

} // namespace ledgerdb
