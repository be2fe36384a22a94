// The classes that a control library serves, registered as every control of the system is: in the
// apartment of its host's window, under descriptions made from the library's name, and the control
// also under its ProgID without the version.
#pragma once

#include "platform/class_table.h"

#include <optional>
#include <string_view>
#include <vector>

namespace controls {

using CreateFunction = platform::Ptr<platform::IUnknown> (*)();

struct ControlClasses {
    std::string_view library; ///< as it loads, such as "BranchList"; "BranchList Control"
    platform::Guid control;
    std::string_view progId; ///< with its version, such as "BRANCHLIST.BranchListCtrl.1"
    CreateFunction create;
    /// A control whose methods pages' scripts call.
    bool programmable = false;
    /// The property page, "BranchList Property Page", if the control has one.
    std::optional<platform::Guid> page = {};
    std::string_view pageProgId = {};
    CreateFunction createPage = nullptr;
    /// Classes that the library serves besides, as they are.
    std::vector<platform::ClassInfo> others = {};
};

/// The server that the library's export shell keeps (SHOPFLOOR_SERVE_CLASSES).
[[nodiscard]] platform::ClassServer ServeControl(const ControlClasses& classes);

/// "BRANCHLIST.BranchListCtrl" of "BRANCHLIST.BranchListCtrl.1".
[[nodiscard]] std::string_view VersionIndependent(std::string_view progId);

} // namespace controls
