// The two servers of the partner service's web project: a session server and a transfer server.
// The station holds one of each for the run and calls them from its transfer threads. Each member
// notes its place in the server's method table, by which the servers know it.
#pragma once

#include "platform/object.h"

#include <cstdint>
#include <string>

namespace shopfloor::webproject {

inline constexpr platform::Guid CLSID_KesterlySession =
    platform::Guid::Of("{56083E4D-2042-11D3-BF4A-0060B0FBE1C8}");
inline constexpr platform::Guid CLSID_KesterlyTransfer =
    platform::Guid::Of("{28FDF524-4075-11D3-88B2-0080C7CA1A70}");

/// One entry of a list: a project of the signed-in user.
struct IKesterlyItem : platform::IDispatch {
    static constexpr platform::Guid Iid =
        platform::Guid::Of("{CF783F59-AC78-49A0-8FF2-9645CFA9C195}");
    using Base = platform::IDispatch;

    virtual platform::HRESULT Text(std::string* text) = 0;    // 8
    virtual platform::HRESULT Value(std::int32_t* value) = 0; // 9
};

/// A cursor over items.
struct IKesterlyList : platform::IDispatch {
    static constexpr platform::Guid Iid =
        platform::Guid::Of("{845812DE-3264-4E70-8C37-07D87E0781D0}");
    using Base = platform::IDispatch;

    virtual platform::HRESULT Reset() = 0;                       // 8
    virtual platform::HRESULT MoveNext() = 0;                    // 9
    virtual platform::HRESULT Current(IKesterlyItem** item) = 0; // 10
    /// S_FALSE (1) while an item is current, S_OK past the end.
    virtual platform::HRESULT HasCurrent() = 0; // 11
};

struct IKesterlyProjects : platform::IDispatch {
    static constexpr platform::Guid Iid =
        platform::Guid::Of("{DFD52F60-5F61-4AD8-9B2F-BA310EBFF8C2}");
    using Base = platform::IDispatch;

    virtual platform::HRESULT List(IKesterlyList** list) = 0; // 7
};

/// A signed-in session with the web project.
struct IKesterlySessionObject : platform::IDispatch {
    static constexpr platform::Guid Iid =
        platform::Guid::Of("{43DC4945-975D-4CCA-808D-29E555C34DBD}");
    using Base = platform::IDispatch;

    virtual platform::HRESULT Projects(IKesterlyProjects** projects) = 0; // 7
    /// Stores `folder`\`fileName` in `project`; `*result` is 0 when it was stored.
    virtual platform::HRESULT PublishArchive(std::int32_t flags, const std::string& folder,
                                             const std::string& project,
                                             const std::string& fileName, const std::string& extra,
                                             std::int32_t options,
                                             std::int32_t* result) = 0; // 12
    /// The user's place in the web project, which a store names.
    virtual platform::HRESULT UserRoot(std::string* root) = 0; // 13
};

struct IKesterlySession : platform::IDispatch {
    static constexpr platform::Guid Iid =
        platform::Guid::Of("{56083E4C-2042-11D3-BF4A-0060B0FBE1C8}");
    using Base = platform::IDispatch;

    virtual platform::HRESULT Shutdown(std::int32_t* value) = 0; // 9
    virtual platform::HRESULT OpenSession(std::int32_t flags,
                                          IKesterlySessionObject** session) = 0; // 10
};

struct IKesterlyTransfer : platform::IDispatch {
    static constexpr platform::Guid Iid =
        platform::Guid::Of("{28FDF523-4075-11D3-88B2-0080C7CA1A70}");
    using Base = platform::IDispatch;

    /// Lets the user choose a file or folder of a project, and gives where it now lies here.
    virtual platform::HRESULT Fetch(std::int32_t flags, const std::string& filter,
                                    const std::string& first, const std::string& second,
                                    std::int32_t* value, std::string* localPath) = 0; // 7
    /// Stores a file of this station under the user's root in a project, and gives its path there.
    virtual platform::HRESULT Store(std::int32_t flags, const std::string& source,
                                    const std::string& root, const std::string& project,
                                    const std::string& extra, std::string* storedPath,
                                    std::int32_t* value) = 0; // 8
};

} // namespace shopfloor::webproject
