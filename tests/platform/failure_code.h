#pragma once

#include "platform/error.h"

namespace test {

/// The code of the Error that `action` throws; -1 when it throws none.
template <class Action>
int FailureCode(Action action)
{
    try {
        (void)action();
    } catch (const platform::Error& error) {
        return error.Code();
    }
    return -1;
}

} // namespace test
