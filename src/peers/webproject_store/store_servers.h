// The session and transfer servers of the folder-backed web project.
#pragma once

#include "platform/object.h"
#include "shopfloor/webproject/web_project_servers.h"

#include <string>
#include <vector>

namespace peers::webproject {

namespace wp = shopfloor::webproject;

class ProjectItem final : public platform::Object<wp::IKesterlyItem> {
public:
    explicit ProjectItem(std::string name) : name_(std::move(name)) {}

    platform::HRESULT Text(std::string* text) override;
    platform::HRESULT Value(std::int32_t* value) override;

private:
    std::string name_;
};

class ProjectList final : public platform::Object<wp::IKesterlyList, wp::IKesterlyProjects> {
public:
    platform::HRESULT List(wp::IKesterlyList** list) override;
    platform::HRESULT Reset() override;
    platform::HRESULT MoveNext() override;
    platform::HRESULT Current(wp::IKesterlyItem** item) override;
    platform::HRESULT HasCurrent() override;

private:
    std::vector<std::string> names_;
    std::size_t next_ = 0;
};

class SignedInSession final : public platform::Object<wp::IKesterlySessionObject> {
public:
    platform::HRESULT Projects(wp::IKesterlyProjects** projects) override;
    platform::HRESULT PublishArchive(std::int32_t flags, const std::string& folder,
                                     const std::string& project, const std::string& fileName,
                                     const std::string& extra, std::int32_t options,
                                     std::int32_t* result) override;
    platform::HRESULT UserRoot(std::string* root) override;
};

class SessionServer final : public platform::Object<wp::IKesterlySession> {
public:
    platform::HRESULT Shutdown(std::int32_t* value) override;
    platform::HRESULT OpenSession(std::int32_t flags,
                                  wp::IKesterlySessionObject** session) override;
};

class TransferServer final : public platform::Object<wp::IKesterlyTransfer> {
public:
    platform::HRESULT Fetch(std::int32_t flags, const std::string& filter, const std::string& first,
                            const std::string& second, std::int32_t* value,
                            std::string* localPath) override;
    platform::HRESULT Store(std::int32_t flags, const std::string& source, const std::string& root,
                            const std::string& project, const std::string& extra,
                            std::string* storedPath, std::int32_t* value) override;
};

} // namespace peers::webproject
