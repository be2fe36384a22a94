// Calls a control's members by dispatch identifier or name. The control declares each method as
// Q_INVOKABLE and each property as Q_PROPERTY, with the argument types of its table: int, bool,
// QString, platform::Variant, int& and platform::Variant&.
#pragma once

#include "controls/hosting/dispatch_table.h"
#include "platform/variant.h"

#include <QObject>

#include <vector>

namespace controls {

/// Converts the arguments to the member's types; an `...Out` argument receives what the member
/// wrote. DISP_E_MEMBERNOTFOUND for an unknown member, DISP_E_BADPARAMCOUNT for the wrong number
/// of arguments, DISP_E_TYPEMISMATCH when one does not convert, SetNotSupported for a property
/// that may only be read.
[[nodiscard]] platform::HRESULT Invoke(QObject& control, const DispatchTable& table, int id,
                                       std::vector<platform::Variant>& arguments,
                                       platform::Variant* result = nullptr);
[[nodiscard]] platform::HRESULT GetProperty(QObject& control, const DispatchTable& table, int id,
                                            platform::Variant& value);
[[nodiscard]] platform::HRESULT PutProperty(QObject& control, const DispatchTable& table, int id,
                                            const platform::Variant& value);

} // namespace controls

Q_DECLARE_METATYPE(platform::Variant)
