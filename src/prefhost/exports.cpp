#include "platform/class_table.h"
#include "platform/export.h"
#include "prefhost/config_man_object.h"
#include "prefhost/editor_library.h"

namespace {

platform::Ptr<platform::IUnknown> CreateConfigMan()
{
    return platform::MakeObject<prefhost::ConfigMan>(&prefhost::EditWithEditorLibrary)
        .As<platform::IUnknown>();
}

const platform::ClassServer& Server()
{
    static const platform::ClassServer server("PrefHost", platform::liveObjectsOfModule,
                                              {{.clsid = prefhost::CLSID_ConfigMan,
                                                .progId = "PrefHost.ConfigMan.1",
                                                .versionIndependentProgId = "PrefHost.ConfigMan",
                                                .description = "ConfigMan Class",
                                                .create = &CreateConfigMan,
                                                .threadingModel = "Apartment",
                                                .programmable = true}});
    return server;
}

} // namespace

SHOPFLOOR_SERVE_CLASSES(Server)
