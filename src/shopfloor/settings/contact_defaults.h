// Fills the customer's part of a job header, from the settings or from a job ticket.
#pragma once

#include "platform/ini_file.h"
#include "shopfloor/settings/configuration.h"
#include "shopfloor/settings/settings.h"
#include "shopfloor/settings/working_values.h"

namespace shopfloor {

/// A default of `values.CustomDefaults` wins over the stored value. Of `values`, the dry-mount,
/// laminate and web flags are set; `job` may be `values.Contact`.
void LoadJobContactDefaults(Settings& settings, WorkingValues& values, records::JobHeader& job);
/// The same from the INFO section of a ticket.
void LoadJobContactDefaults(Settings& settings, WorkingValues& values,
                            const platform::IniFile& ticket, records::JobHeader& job);
/// Makes the customer's part of `job` the default in the settings tree, with its billing and
/// split-delivery texts, so that what a later load gives comes whole from this one job.
void SaveJobContactDefaults(Settings& settings, records::JobHeader job);
/// Empties the customer's texts and addresses of `job` and lays the shop's own field defaults
/// over them: what a job starts from whose order names a customer of its own, so that nothing of
/// the default customer stays beside it.
void ClearCustomer(const CustomFieldDefaults& defaults, records::JobHeader& job);
/// The block that the defaults are loaded into: empty, in the current form.
[[nodiscard]] records::JobHeader EmptyContactDefaults();
/// Makes `job`'s order the default of new jobs at once: written to the settings file, and
/// `Values.Contact` loaded again from what was saved, as the next start will load it. No field of
/// an older default stays.
void TakeJobContactDefaults(Configuration& configuration, const records::JobHeader& job);

/// The notices that new jobs ask for. Creates their keys when they are missing.
[[nodiscard]] records::EmailNotices LoadQueueEmailSettings(Settings& settings);

/// The keys `baseKey`1 to `baseKey`4 that are not empty, joined by CR LF and cut to `size` - 1.
[[nodiscard]] std::string LoadTextLinesSetting(const Settings& settings, const std::string& baseKey,
                                               std::size_t size);
/// Stores the first four lines of `text` in those keys.
void SaveTextLinesSetting(Settings& settings, const std::string& baseKey, std::string_view text);

} // namespace shopfloor
