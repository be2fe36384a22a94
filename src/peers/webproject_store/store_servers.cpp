#include "peers/webproject_store/store_servers.h"

#include "peers/webproject_store/project_store.h"
#include "platform/paths.h"

namespace peers::webproject {

using platform::E_FAIL;
using platform::E_POINTER;
using platform::HRESULT;
using platform::S_FALSE;
using platform::S_OK;

HRESULT ProjectItem::Text(std::string* text)
{
    if (!text)
        return E_POINTER;
    *text = name_;
    return S_OK;
}

HRESULT ProjectItem::Value(std::int32_t* value)
{
    if (!value)
        return E_POINTER;
    *value = 0;
    return S_OK;
}

HRESULT ProjectList::List(wp::IKesterlyList** list)
{
    return platform::Ptr<wp::IKesterlyList>(this).CopyTo(list);
}

HRESULT ProjectList::Reset()
{
    names_ = peers::webproject::Projects();
    next_ = 0;
    return S_OK;
}

HRESULT ProjectList::MoveNext()
{
    if (next_ < names_.size())
        ++next_;
    return S_OK;
}

HRESULT ProjectList::Current(wp::IKesterlyItem** item)
{
    if (next_ >= names_.size())
        return E_FAIL;
    return platform::Ptr<wp::IKesterlyItem>(platform::MakeObject<ProjectItem>(names_[next_]))
        .CopyTo(item);
}

HRESULT ProjectList::HasCurrent()
{
    return next_ < names_.size() ? S_FALSE : S_OK;
}

HRESULT SignedInSession::Projects(wp::IKesterlyProjects** projects)
{
    return platform::Ptr<wp::IKesterlyProjects>(platform::MakeObject<ProjectList>())
        .CopyTo(projects);
}

HRESULT SignedInSession::PublishArchive(std::int32_t, const std::string& folder,
                                        const std::string& project, const std::string& fileName,
                                        const std::string&, std::int32_t, std::int32_t* result)
{
    if (!result)
        return E_POINTER;
    const auto source = platform::SafeJoin(folder, fileName);
    *result = source && !StoreFile(*source, project).empty() ? 0 : 1;
    return S_OK;
}

HRESULT SignedInSession::UserRoot(std::string* root)
{
    if (!root)
        return E_POINTER;
    *root = "\\";
    return S_OK;
}

HRESULT SessionServer::Shutdown(std::int32_t* value)
{
    if (value)
        *value = 0;
    return S_OK;
}

HRESULT SessionServer::OpenSession(std::int32_t, wp::IKesterlySessionObject** session)
{
    return platform::Ptr<wp::IKesterlySessionObject>(platform::MakeObject<SignedInSession>())
        .CopyTo(session);
}

HRESULT TransferServer::Fetch(std::int32_t, const std::string&, const std::string&,
                              const std::string&, std::int32_t* value, std::string* localPath)
{
    if (!value || !localPath)
        return E_POINTER;
    *value = 0;
    *localPath = NextFetch();
    return localPath->empty() ? E_FAIL : S_OK;
}

HRESULT TransferServer::Store(std::int32_t, const std::string& source, const std::string&,
                              const std::string& project, const std::string&,
                              std::string* storedPath, std::int32_t* value)
{
    if (!storedPath || !value)
        return E_POINTER;
    *value = 0;
    *storedPath = StoreFile(source, project);
    return storedPath->empty() ? E_FAIL : S_OK;
}

} // namespace peers::webproject
