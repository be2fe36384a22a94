// The four classes behind the error interfaces.
#pragma once

#include "basekit/error_interfaces.h"

namespace basekit {

/// One record: the class CreateErrorInfoEx, and DispCreateErrorInfoEx with automation access.
Ptr<platform::IUnknown> NewCreateErrorInfoEx();
Ptr<platform::IUnknown> NewDispCreateErrorInfoEx();

/// An empty collection.
Ptr<platform::IUnknown> NewErrorExRecords();

/// A collection with automation access and setters. It starts with one blank record, the seed,
/// which the first record added replaces unless a setter has touched it.
Ptr<platform::IUnknown> NewDispErrorExRecords();

} // namespace basekit
