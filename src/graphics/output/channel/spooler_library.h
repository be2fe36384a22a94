// The print spooler's client library, loaded the first time that a sheet goes to a printer. It
// brings two dozen libraries with it (encryption, name services, the message bus), which every
// run that prints to files or plotters would otherwise load and link for nothing.
#pragma once

#include <cups/cups.h>

namespace graphics {

struct SpoolerLibrary {
    decltype(&::cupsGetNamedDest) getNamedDest;
    decltype(&::cupsFreeDests) freeDests;
    decltype(&::cupsAddOption) addOption;
    decltype(&::cupsFreeOptions) freeOptions;
    decltype(&::cupsPrintFile) printFile;
    decltype(&::cupsLastError) lastError;
    decltype(&::cupsLastErrorString) lastErrorString;
};

/// Loaded once for the process; throws platform::Error when the library or one of its functions
/// is missing.
const SpoolerLibrary& Spooler();

} // namespace graphics
