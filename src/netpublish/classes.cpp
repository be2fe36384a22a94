#include "netpublish/classes.h"

#include "netpublish/kzw_batch_pub.h"
#include "netpublish/kzw_net_publish.h"

#include "netpublish/info_objects.h"
#include "netpublish/web_doc.h"

#include "platform/error.h"
#include "platform/registry.h"

#include <fmt/format.h>

namespace netpublish {
namespace {

platform::RegistryKey TypeLibKey()
{
    return {platform::RegistryRoot::ClassesRoot, "TypeLib\\" + LibId.ToBracedString()};
}

} // namespace

platform::ClassInfo ClassRow(const platform::Guid& clsid, std::string_view name,
                             platform::Ptr<platform::IUnknown> (*create)())
{
    return {.clsid = clsid,
            .progId = fmt::format("NetPublish.{}.1", name),
            .versionIndependentProgId = fmt::format("NetPublish.{}", name),
            .description = fmt::format("{} Class", name),
            .create = create,
            .threadingModel = "Apartment",
            .programmable = true,
            .typeLib = LibId};
}

std::vector<platform::ClassInfo> ServedClasses()
{
    // Each class joins the table, and data/classes/NetPublish.ini, when it is built.
    return {
        ClassRow(CLSID_KzwRZMInfo, "KzwRZMInfo",
                 [] { return NewRzmInfo().As<platform::IUnknown>(); }),
        ClassRow(CLSID_KzwNetPublish, "KzwNetPublish", &platform::CreateObject<KzwNetPublish>),
        ClassRow(CLSID_KzwQLNSInfo, "KzwQLNSInfo",
                 [] { return NewQlnsInfo().As<platform::IUnknown>(); }),
        ClassRow(CLSID_KzwWebDoc, "KzwWebDoc", &platform::CreateObject<KzwWebDoc>),
        ClassRow(CLSID_kzwBatchPub, "kzwBatchPub", &platform::CreateObject<KzwBatchPub>),
    };
}

platform::HRESULT RegisterTypeLib()
{
    return platform::Guarded(platform::SELFREG_E_TYPELIB, [] {
        const platform::RegistryKey version = TypeLibKey().SubKey(TypeLibVersion);
        version.WriteString("", TypeLibHelp);
        version.WriteString("Name", TypeLibName);
        return platform::S_OK;
    });
}

platform::HRESULT UnregisterTypeLib()
{
    return platform::Guarded(platform::SELFREG_E_TYPELIB, [] {
        TypeLibKey().DeleteTree();
        return platform::S_OK;
    });
}

} // namespace netpublish
