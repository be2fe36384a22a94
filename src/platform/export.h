// Symbols are hidden unless they carry one of these marks.
#pragma once

/// An exported class, or a function with C++ linkage.
#define SHOPFLOOR_API __attribute__((visibility("default")))

/// An exported function, bound by its plain name.
#define SHOPFLOOR_EXPORT extern "C" SHOPFLOOR_API
