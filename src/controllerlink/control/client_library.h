// The entry points of JVX, the controller's client library, bound by name at run time.
#pragma once

#include "jvx/jvx.h"

#include <optional>

// clang-format off
#define JVX_BOUND_FUNCTIONS(X) \
    X(JvxInit) X(JvxExit) X(JvxConnect) X(JvxDisconnect) X(JvxConnIdInfoInt) X(JvxConnIdInfoStr) \
    X(JvxLogin) X(JvxLogout) X(JvxJobGetInfo) X(JvxJobSegmentGetInfo) X(JvxFeedCount) \
    X(JvxGetFeedInfo) X(JvxGetDeviceCount) X(JvxGetDeviceList) X(JvxGetDeviceTypeInfo) \
    X(JvxGetDeviceInfo) X(JvxGetDeviceErrors) X(JvxGetDeviceWarnings) X(JvxGetDeviceWaitings) \
    X(JvxNotificationSubscribe) X(JvxNotificationUnSubscribe) X(JvxNotificationWait) \
    X(JvxDataOpen) X(JvxDataClose) X(JvxDataRead) X(JvxDataEnumStart) X(JvxDataEnumNext) \
    X(JvxDataEnumEnd) X(JvxGetSetting) X(JvxJobEnumStart) X(JvxJobEnumNextElement) X(JvxJobEnumEnd)
// clang-format on

namespace controllerlink {

struct ClientLibrary {
#define JVX_ENTRY_POINT(name) decltype(::name)* name = nullptr;
    JVX_BOUND_FUNCTIONS(JVX_ENTRY_POINT)
#undef JVX_ENTRY_POINT

    /// None when the library, or any of the functions, is missing.
    [[nodiscard]] static std::optional<ClientLibrary> Bind();
};

} // namespace controllerlink
