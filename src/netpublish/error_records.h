// Reading the error records that a failure of the document service, the container library or
// our own objects carries, for the error list and for tests of what caused a failure.
#pragma once

#include "basekit/error_interfaces.h"

#include <string>
#include <vector>

namespace netpublish {

using platform::HRESULT;

struct ErrorLine {
    HRESULT code = platform::S_OK;
    std::string source;
    std::string description;

    bool operator==(const ErrorLine&) const = default;
};

/// One line per record, newest first: those of a collection, or the object itself when it is a
/// single record. A record without a code of its own has DISP_E_EXCEPTION. None for a null
/// object; a record that cannot be read is left out.
std::vector<ErrorLine> ErrorLines(platform::IErrorInfo* info);

/// Whether any record of the error carries the code; false for an error without records.
bool ErrorChainContains(platform::IErrorInfo* info, HRESULT code);
bool ErrorChainContains(const basekit::ComError& error, HRESULT code);

/// The text of a code that came without records: the system's text, else "IDispatch error #n"
/// for the codes that objects define (n counted from 0x80040200), else "Unknown error 0x...".
std::string ErrorMessage(HRESULT code);

} // namespace netpublish
