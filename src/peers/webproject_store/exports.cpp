// The classes that the folder-backed web project serves.
#include "peers/webproject_store/store_servers.h"
#include "platform/class_table.h"
#include "platform/export.h"

namespace {

const platform::ClassServer& Server()
{
    using namespace peers::webproject;
    static const platform::ClassServer server(
        "WebProjectStore", platform::liveObjectsOfModule,
        {{wp::CLSID_KesterlySession, "WebProjectStore.Session.1", "WebProjectStore.Session",
          "Web project session", &platform::CreateObject<SessionServer>},
         {wp::CLSID_KesterlyTransfer, "WebProjectStore.Transfer.1", "WebProjectStore.Transfer",
          "Web project transfer", &platform::CreateObject<TransferServer>}});
    return server;
}

} // namespace

SHOPFLOOR_SERVE_CLASSES(Server)
