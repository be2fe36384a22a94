// The files that the print engine leaves in a queue job's folder, by which the queue that handed it
// the job learns what became of it.
#pragma once

#include <string_view>

namespace jobfolders {

/// While the engine prints the job: the queue leaves the folder alone.
inline constexpr std::string_view PrintingLockName = "ERQLock.lck";
/// The operator gave the job up at the printer.
inline constexpr std::string_view GivenUpLockName = "ERQLockp.lck";
/// The job came out, for a queue that was closed before the engine's word reached it.
inline constexpr std::string_view PrintedMarkerName = "ERQDone.lck";

} // namespace jobfolders
