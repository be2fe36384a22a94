#include "qlnsclient/classes.h"

#include "qlnsclient/connection.h"
#include "qlnsclient/interfaces.h"
#include "qlnsclient/sequential_file_stream.h"
#include "qlnsclient/session.h"
#include "qlnsclient/session_info.h"

namespace qlnsclient {

std::vector<platform::ClassInfo> ServedClasses()
{
    using platform::CreateObject;
    const auto entry = [](platform::Guid clsid, const char* progId, const char* independent,
                          const char* description, platform::Ptr<platform::IUnknown> (*create)(),
                          const char* model) {
        return platform::ClassInfo{.clsid = clsid,
                                   .progId = progId,
                                   .versionIndependentProgId = independent,
                                   .description = description,
                                   .create = create,
                                   .threadingModel = model,
                                   .programmable = true};
    };
    return {
        entry(CLSID_QLNSConnection, "QLNS.Connection.1", "QLNS.Connection", "QLNSConnection",
              &CreateObject<Connection>, "Free"),
        entry(CLSID_QLNSConnection2, "QLNS.Connection.2", "QLNS.Connection2", "QLNSConnection2",
              &CreateObject<Connection>, "Free"),
        entry(CLSID_QLNSConnection3, "QLNS.Connection.3", "QLNS.Connection3", "QLNSConnection3",
              &CreateObject<Connection>, "Free"),
        entry(CLSID_QLNSSession, "QLNS.Session.1", "QLNS.Session", "QLNSSession",
              &CreateObject<Session>, "Both"),
        entry(CLSID_QLNSSession2, "QLNS.Session.2", "QLNS.Session2", "QLNSSession2",
              &CreateObject<Session>, "Both"),
        entry(CLSID_QLNSSessionInfo, "QLNS.SessionInfo.1", "QLNS.SessionInfo",
              "QLNSSessionInfo Class", &CreateObject<SessionInfo>, "Free"),
        entry(CLSID_QLNSSessionInfo2, "QLNS.SessionInfo.2", "QLNS.SessionInfo2",
              "QLNSSessionInfo2 Class", &CreateObject<SessionInfo>, "Free"),
        entry(CLSID_QLNSSequentialFileStream, "QLNS.SequentialFileStream.1",
              "QLNS.SequentialFileStream", "QLNSSequentialFileStream Class",
              &CreateObject<SequentialFileStream>, "Both"),
    };
}

} // namespace qlnsclient
