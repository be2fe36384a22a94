#include "platform/class_table.h"
#include "qlnsclient/classes.h"

namespace {

const platform::ClassServer& Server()
{
    static const platform::ClassServer server("QlnsClient", platform::liveObjectsOfModule,
                                              qlnsclient::ServedClasses());
    return server;
}

} // namespace

SHOPFLOOR_SERVE_CLASSES(Server)
