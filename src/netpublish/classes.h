// The classes that web publishing serves, and the type library key that describes them. Hosts
// call the interfaces directly: there is no type library file, only its registry key.
#pragma once

#include "netpublish/batch_pub_interface.h"
#include "platform/class_table.h"

#include <string_view>
#include <vector>

namespace netpublish {

inline constexpr platform::Guid LibId =
    platform::Guid::Of("{87640185-40A7-11D4-86FD-00B0D0235AEA}");
inline constexpr std::string_view TypeLibVersion = "1.4";
inline constexpr std::string_view TypeLibHelp = "NetPublish 1.4 Type Library";
inline constexpr std::string_view TypeLibName = "KZWNETPUBLib";

inline constexpr platform::Guid CLSID_KzwNetPublish =
    platform::Guid::Of("{B337EDD3-40BA-11D4-86FE-00B0D0235AEA}");
inline constexpr platform::Guid CLSID_KzwRZMInfo =
    platform::Guid::Of("{42769D55-67F0-11D4-871D-00B0D0235AEA}");
inline constexpr platform::Guid CLSID_KzwQLNSInfo =
    platform::Guid::Of("{A3FBED05-EB3B-11D4-8775-00B0D0235AEA}");
inline constexpr platform::Guid CLSID_KzwWebDoc =
    platform::Guid::Of("{54CADF17-EBAC-4435-BD1E-ACD270860C1A}");

/// A row of the class table: ProgID "NetPublish.<name>.1", description "<name> Class",
/// apartment-threaded, programmable, described by LibId.
platform::ClassInfo ClassRow(const platform::Guid& clsid, std::string_view name,
                             platform::Ptr<platform::IUnknown> (*create)());

/// The classes that this build serves.
std::vector<platform::ClassInfo> ServedClasses();

/// The key TypeLib\{LibId}\1.4 with the library's help text and name, under HKEY_CLASSES_ROOT.
platform::HRESULT RegisterTypeLib();
/// Removes the key of LibId whole.
platform::HRESULT UnregisterTypeLib();

} // namespace netpublish
