#include "platform/class_table.h"
#include "platform/export.h"
#include "xml/domhelper/xml_helper.h"

namespace {

const platform::ClassServer& Server()
{
    static const platform::ClassServer server(
        "DomHelper", platform::liveObjectsOfModule,
        {{.clsid = domhelper::CLSID_XMLHelper,
          .progId = "DomHelper.XMLHelper.1",
          .versionIndependentProgId = "DomHelper.XMLHelper",
          .description = "XMLHelper Class",
          .create = &platform::CreateObject<domhelper::XMLHelper>,
          .threadingModel = "Apartment",
          .programmable = true}});
    return server;
}

} // namespace

SHOPFLOOR_SERVE_CLASSES(Server)
