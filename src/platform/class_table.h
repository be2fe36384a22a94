// Creating objects by CLSID or ProgID, and serving classes from a library.
//
// A class is looked for in the registry, then in the installation's `data/classes/`, so that a
// first start needs no registration. There each serving library has a file named like it, such as
// `PrefHost.ini`:
//
//     [{EDB918A0-651C-11D2-9067-00104BC562EA}]
//     ProgID=PrefHost.ConfigMan.1
//     VersionIndependentProgID=PrefHost.ConfigMan
//
// The library exports `HRESULT DllGetClassObject(const Guid&, const Guid&, void**)`.
#pragma once

#include "platform/export.h"
#include "platform/object.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct IClassFactory : IUnknown {
    static constexpr Guid Iid = Guid::Of("{00000001-0000-0000-C000-000000000046}");

    /// With an `outer` object, the new object becomes a part of it and only IUnknown may be
    /// asked for: `*object` is then the unknown through which the outer holds the part.
    /// CLASS_E_NOAGGREGATION for any other interface, or for a class that cannot be a part.
    virtual HRESULT CreateInstance(IUnknown* outer, const Guid& iid, void** object) = 0;
    virtual HRESULT LockServer(bool lock) = 0;
};

std::optional<Guid> ClsidFromProgId(std::string_view progId);

/// REGDB_E_CLASSNOTREG for an unknown class, CO_E_DLLNOTFOUND when its library does not load.
HRESULT CreateInstance(const Guid& clsid, const Guid& iid, void** object);

template <class I>
HRESULT CreateInstance(const Guid& clsid, Ptr<I>& object)
{
    void* created = nullptr;
    const HRESULT result = CreateInstance(clsid, I::Iid, &created);
    object = Ptr<I>::Adopt(static_cast<I*>(created));
    return result;
}

template <class I>
HRESULT CreateInstance(std::string_view progId, Ptr<I>& object)
{
    object.Reset();
    const std::optional<Guid> clsid = ClsidFromProgId(progId);
    return clsid ? CreateInstance(*clsid, object) : CO_E_CLASSSTRING;
}

struct ClassInfo {
    Guid clsid;
    std::string progId;
    std::string versionIndependentProgId;
    std::string description;
    /// Mostly `&CreateObject<Class>`. It gives null, with the thread's error record saying why,
    /// when the object could not be made whole.
    Ptr<IUnknown> (*create)() = nullptr;
    std::string threadingModel = "Both";
    bool programmable = false;
    /// For a handler of page addresses: the URL scheme, such as "yzo", that it serves.
    std::string protocol = {};
    /// The type library that describes the class, written as its `TypeLib` key.
    std::optional<Guid> typeLib = {};
    /// Mostly `&MakePartOf<Class>`: the object as a part of an outer one, through the unknown that
    /// holds it (null, with the thread's error record, when it could not be made whole). Without
    /// it the class is never a part of another object.
    Ptr<IUnknown> (*createPart)(IUnknown* outer) = nullptr;
};

/// The class that handles the addresses of a URL scheme: the one registered under
/// PROTOCOLS\Handler, else, on a station where nothing was ever registered for the scheme, the one
/// that the installation's `data/classes/` names with `Protocol=`. An unregistered handler leaves
/// its key without a class, so that the installation's does not come back.
std::optional<Guid> ProtocolHandlerOf(std::string_view scheme);

template <class T>
Ptr<IUnknown> CreateObject()
{
    return MakeObject<T>().template As<IUnknown>();
}

/// What the four Dll... exports of a serving library forward to. Its export shell keeps one.
class ClassServer {
public:
    /// `library` is the name by which it loads; `liveObjects` is its `liveObjectsOfModule`.
    ClassServer(std::string library, std::atomic<int>& liveObjects, std::vector<ClassInfo> classes);

    HRESULT GetClassObject(const Guid& clsid, const Guid& iid, void** object) const;
    HRESULT CanUnloadNow() const;
    /// Write and remove the classes' keys under HKEY_CLASSES_ROOT.
    HRESULT RegisterServer() const;
    HRESULT UnregisterServer() const;

private:
    std::string library_;
    std::atomic<int>& liveObjects_;
    std::vector<ClassInfo> classes_;
    std::vector<Ptr<IClassFactory>> factories_;
};

/// Defines the four Dll... exports of a serving library over `server`, a function that gives its
/// ClassServer. The library's export shell says it once, outside any namespace.
#define SHOPFLOOR_SERVE_CLASSES(server)                                                            \
    SHOPFLOOR_EXPORT platform::HRESULT DllGetClassObject(const platform::Guid& clsid,              \
                                                         const platform::Guid& iid, void** object) \
    {                                                                                              \
        return server().GetClassObject(clsid, iid, object);                                        \
    }                                                                                              \
    SHOPFLOOR_EXPORT platform::HRESULT DllCanUnloadNow()                                           \
    {                                                                                              \
        return server().CanUnloadNow();                                                            \
    }                                                                                              \
    SHOPFLOOR_EXPORT platform::HRESULT DllRegisterServer()                                         \
    {                                                                                              \
        return server().RegisterServer();                                                          \
    }                                                                                              \
    SHOPFLOOR_EXPORT platform::HRESULT DllUnregisterServer()                                       \
    {                                                                                              \
        return server().UnregisterServer();                                                        \
    }

} // namespace platform
