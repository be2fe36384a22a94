#include "platform/class_table.h"

#include "platform/error.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/module.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/station.h"
#include "platform/text.h"

#include <new>

namespace platform {
namespace {

struct InstalledClass {
    ClassInfo info;
    std::string library;
};

std::vector<InstalledClass> InstalledClasses()
{
    std::vector<InstalledClass> classes;
    const std::string folder = InstallFolder() + "/data/classes";
    if (!FolderExists(folder))
        return classes;
    for (const FileInfo& file : ListFolder(folder, "*.ini", Listing::Files)) {
        const IniFile ini = IniFile::Load(file.path);
        for (const std::string& section : ini.Sections()) {
            if (const auto clsid = Guid::Parse(section)) {
                ClassInfo info{*clsid, ini.GetString(section, "ProgID"),
                               ini.GetString(section, "VersionIndependentProgID")};
                info.protocol = ini.GetString(section, "Protocol");
                classes.push_back({std::move(info), StemOf(file.name)});
            }
        }
    }
    return classes;
}

RegistryKey ClassKey(const Guid& clsid)
{
    return {RegistryRoot::ClassesRoot, "CLSID\\" + clsid.ToBracedString()};
}

std::optional<std::string> LibraryOf(const Guid& clsid)
{
    if (auto registered = ClassKey(clsid).SubKey("InprocServer32").ReadString(""))
        return registered;
    for (const InstalledClass& installed : InstalledClasses()) {
        if (installed.info.clsid == clsid)
            return installed.library;
    }
    return std::nullopt;
}

class ClassFactory final : public Object<IClassFactory> {
public:
    ClassFactory(const ClassInfo& info, std::atomic<int>& locks)
        : create_(info.create), createPart_(info.createPart), locks_(locks)
    {}

    HRESULT CreateInstance(IUnknown* outer, const Guid& iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (outer && (iid != IUnknown::Iid || !createPart_))
            return CLASS_E_NOAGGREGATION;
        return Guarded(E_FAIL, [&] {
            try {
                // A class whose construction failed gives no object and leaves its error record.
                if (outer) {
                    Ptr<IUnknown> part = createPart_(outer);
                    *object = part.Detach();
                    return *object ? S_OK : DISP_E_EXCEPTION;
                }
                const Ptr<IUnknown> created = create_();
                return created ? created->QueryInterface(iid, object) : DISP_E_EXCEPTION;
            } catch (const std::bad_alloc&) {
                return E_OUTOFMEMORY;
            }
        });
    }

    HRESULT LockServer(bool lock) override
    {
        locks_ += lock ? 1 : -1;
        return S_OK;
    }

private:
    Ptr<IUnknown> (*create_)();
    Ptr<IUnknown> (*createPart_)(IUnknown* outer);
    std::atomic<int>& locks_;
};

HRESULT CreateFromLibrary(const Guid& clsid, const Guid& iid, void** object)
{
    const auto library = LibraryOf(clsid);
    if (!library)
        return REGDB_E_CLASSNOTREG;
    const auto module = Module::Load(*library);
    if (!module)
        return CO_E_DLLNOTFOUND;
    auto* const getClassObject =
        module->Find<HRESULT(const Guid&, const Guid&, void**)>("DllGetClassObject");
    if (!getClassObject)
        return CO_E_ERRORINDLL;

    void* factory = nullptr;
    if (const HRESULT result = getClassObject(clsid, IClassFactory::Iid, &factory); Failed(result))
        return result;
    return Ptr<IClassFactory>::Adopt(static_cast<IClassFactory*>(factory))
        ->CreateInstance(nullptr, iid, object);
}

RegistryKey ProtocolKey(std::string_view scheme)
{
    return {RegistryRoot::ClassesRoot, "PROTOCOLS\\Handler\\" + std::string(scheme)};
}

void RegisterProgId(const ClassInfo& info, const std::string& progId, std::string_view role)
{
    if (progId.empty())
        return;
    const RegistryKey key(RegistryRoot::ClassesRoot, progId);
    key.WriteString("", info.description);
    key.SubKey("CLSID").WriteString("", info.clsid.ToBracedString());
    if (progId != info.progId)
        key.SubKey("CurVer").WriteString("", info.progId);
    ClassKey(info.clsid).SubKey(role).WriteString("", progId);
}

void Register(const ClassInfo& info, const std::string& libraryPath)
{
    // The class key is replaced whole, so that registering twice leaves one set of keys.
    ClassKey(info.clsid).DeleteTree();
    RegisterProgId(info, info.progId, "ProgID");
    RegisterProgId(info, info.versionIndependentProgId, "VersionIndependentProgID");
    const RegistryKey key = ClassKey(info.clsid);
    key.WriteString("", info.description);
    if (info.programmable)
        key.SubKey("Programmable").Create();
    key.SubKey("InprocServer32").WriteString("", libraryPath);
    key.SubKey("InprocServer32").WriteString("ThreadingModel", info.threadingModel);
    if (info.typeLib)
        key.SubKey("TypeLib").WriteString("", info.typeLib->ToBracedString());
    if (!info.protocol.empty()) {
        const RegistryKey handler = ProtocolKey(info.protocol);
        handler.DeleteTree();
        handler.WriteString("", info.description);
        handler.WriteString("CLSID", info.clsid.ToBracedString());
    }
}

void Unregister(const ClassInfo& info)
{
    if (!info.protocol.empty()) {
        const RegistryKey key = ProtocolKey(info.protocol);
        key.DeleteTree();
        key.Create();
    }
    for (const std::string& progId : {info.progId, info.versionIndependentProgId}) {
        if (!progId.empty())
            RegistryKey(RegistryRoot::ClassesRoot, progId).DeleteTree();
    }
    ClassKey(info.clsid).DeleteTree();
}

} // namespace

std::optional<Guid> ClsidFromProgId(std::string_view progId)
{
    const auto hasProgId = [&](const ClassInfo& info) {
        return EqualsNoCase(info.progId, progId) ||
               EqualsNoCase(info.versionIndependentProgId, progId);
    };
    if (progId.empty())
        return std::nullopt;
    if (const auto text =
            RegistryKey(RegistryRoot::ClassesRoot, progId).SubKey("CLSID").ReadString(""))
        return Guid::Parse(*text);
    for (const InstalledClass& installed : InstalledClasses()) {
        if (hasProgId(installed.info))
            return installed.info.clsid;
    }
    return std::nullopt;
}

std::optional<Guid> ProtocolHandlerOf(std::string_view scheme)
{
    const RegistryKey key = ProtocolKey(scheme);
    if (key.Exists()) {
        const auto clsid = key.ReadString("CLSID");
        return clsid ? Guid::Parse(*clsid) : std::nullopt;
    }
    for (const InstalledClass& installed : InstalledClasses()) {
        if (EqualsNoCase(installed.info.protocol, scheme))
            return installed.info.clsid;
    }
    return std::nullopt;
}

HRESULT CreateInstance(const Guid& clsid, const Guid& iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    return Guarded(E_FAIL, [&] { return CreateFromLibrary(clsid, iid, object); });
}

ClassServer::ClassServer(std::string library, std::atomic<int>& liveObjects,
                         std::vector<ClassInfo> classes)
    : library_(std::move(library)), liveObjects_(liveObjects), classes_(std::move(classes))
{
    for (const ClassInfo& info : classes_)
        factories_.push_back(MakeObject<ClassFactory>(info, liveObjects_));
}

HRESULT ClassServer::GetClassObject(const Guid& clsid, const Guid& iid, void** object) const
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    for (std::size_t i = 0; i < classes_.size(); ++i) {
        if (classes_[i].clsid == clsid)
            return factories_[i]->QueryInterface(iid, object);
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT ClassServer::CanUnloadNow() const
{
    return liveObjects_ == 0 ? S_OK : S_FALSE;
}

HRESULT ClassServer::RegisterServer() const
{
    return Guarded(SELFREG_E_CLASS, [&] {
        const auto path = Module::Locate(library_);
        if (!path)
            return CO_E_DLLNOTFOUND;
        for (const ClassInfo& info : classes_)
            Register(info, *path);
        return S_OK;
    });
}

HRESULT ClassServer::UnregisterServer() const
{
    return Guarded(SELFREG_E_CLASS, [&] {
        for (const ClassInfo& info : classes_)
            Unregister(info);
        return S_OK;
    });
}

} // namespace platform
