#include "controls/hosting/control_classes.h"
#include "platform/module.h"
#include "platform/registry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace controls {
namespace {

using platform::RegistryKey;
using platform::RegistryRoot;

TEST(ControlClasses, TheVersionIndependentProgIdDropsOnlyANumberedVersion)
{
    const struct {
        std::string_view progId, independent;
    } cases[] = {
        {"BRANCHLIST.BranchListCtrl.1", "BRANCHLIST.BranchListCtrl"},
        {"A.B.12", "A.B"},
        {"BRANCHLIST.BranchListCtrl", "BRANCHLIST.BranchListCtrl"},
        {"A.B.", "A.B."},
        {"A.B.1x", "A.B.1x"},
        {"Plain", "Plain"},
    };
    for (const auto& each : cases)
        EXPECT_EQ(VersionIndependent(each.progId), each.independent) << each.progId;
}

/// What registering a control library writes for one of its classes.
struct Registered {
    std::string_view library, clsid, progId, independent, description;
    bool programmable;
};

std::optional<std::string> Value(const std::string& path, std::string_view name = "")
{
    return RegistryKey(RegistryRoot::ClassesRoot, path).ReadString(name);
}

TEST(ControlClasses, EachControlLibraryRegistersItsClassesAsHostsLookThemUp)
{
    const Registered classes[] = {
        {"BranchList", "{EBBF78A0-4A84-11D3-8294-00105A63324B}", "BRANCHLIST.BranchListCtrl.1",
         "BRANCHLIST.BranchListCtrl", "BranchList Control", false},
        {"BranchList", "{EBBF78A1-4A84-11D3-8294-00105A63324B}", "BRANCHLIST.BranchListPropPage.1",
         "", "BranchList Property Page", false},
        {"DrawingPane", "{0D11FB28-2522-11D4-97C7-00104BC562EA}", "DRAWINGPANE.DrawingPaneCtrl.1",
         "DRAWINGPANE.DrawingPaneCtrl", "DrawingPane Control", false},
        {"DrawingPane", "{0D11FB29-2522-11D4-97C7-00104BC562EA}",
         "DRAWINGPANE.DrawingPanePropPage.1", "", "DrawingPane Property Page", false},
        {"DrawingPane", "{009BE29C-536D-11D4-93D0-00B0D03F81D6}", "DrawingPane.HandleImageEvents.1",
         "DrawingPane.HandleImageEvents", "HandleImageEvents Class", false},
        {"ReportWriter", "{986979D6-5EFE-11D3-96B7-00105A2724B0}",
         "REPORTWRITER.ReportWriterCtrl.1", "REPORTWRITER.ReportWriterCtrl", "ReportWriter Control",
         true},
        {"ReportWriter", "{986979D7-5EFE-11D3-96B7-00105A2724B0}",
         "REPORTWRITER.ReportWriterPropPage.1", "", "ReportWriter Property Page", false},
    };
    for (const std::string library : {"BranchList", "DrawingPane", "ReportWriter"}) {
        const std::optional<platform::Module> module = platform::Module::Load(library);
        ASSERT_TRUE(module) << library;
        auto* const registerServer = module->Find<platform::HRESULT()>("DllRegisterServer");
        ASSERT_TRUE(registerServer) << library;
        EXPECT_EQ(registerServer(), platform::S_OK) << library;
    }
    for (const Registered& each : classes) {
        SCOPED_TRACE(each.progId);
        const std::string key = "CLSID\\" + std::string(each.clsid);
        EXPECT_EQ(Value(key), each.description);
        EXPECT_EQ(Value(key + "\\ProgID"), each.progId);
        EXPECT_EQ(Value(key + "\\InprocServer32", "ThreadingModel"), "Apartment");
        EXPECT_EQ(Value(key + "\\InprocServer32"),
                  platform::Module::Locate(std::string(each.library)));
        EXPECT_EQ(RegistryKey(RegistryRoot::ClassesRoot, key + "\\Programmable").Exists(),
                  each.programmable);
        EXPECT_EQ(Value(std::string(each.progId) + "\\CLSID"), each.clsid);
        if (each.independent.empty()) {
            EXPECT_FALSE(Value(key + "\\VersionIndependentProgID"));
        } else {
            EXPECT_EQ(Value(key + "\\VersionIndependentProgID"), each.independent);
            EXPECT_EQ(Value(std::string(each.independent) + "\\CurVer"), each.progId);
        }
    }
}

} // namespace
} // namespace controls
