// Turns the failures of file operations into result codes.
#pragma once

#include "platform/error.h"
#include "platform/hresult.h"
#include "platform/win32_codes.h"

namespace markupread {

template <typename Operation>
platform::HRESULT FileResultOf(Operation operation)
{
    try {
        operation();
        return platform::S_OK;
    } catch (const platform::SystemError& error) {
        return platform::HResultFromWin32(platform::Win32CodeFromErrno(error.Code()));
    } catch (const platform::Error&) {
        return platform::E_FAIL;
    }
}

} // namespace markupread
