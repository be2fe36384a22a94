// The PDF components: an information reader and a composer of page images.
#include "netpublish/pdf_interfaces.h"
#include "peers/pdf_components/objects.h"
#include "platform/class_table.h"
#include "platform/export.h"

namespace {

platform::ClassInfo Row(const platform::Guid& clsid, const char* name,
                        platform::Ptr<platform::IUnknown> (*create)())
{
    return {.clsid = clsid,
            .progId = std::string("PdfComponents.") + name + ".1",
            .versionIndependentProgId = std::string("PdfComponents.") + name,
            .description = std::string(name) + " Class",
            .create = create,
            .threadingModel = "Both",
            .programmable = true};
}

const platform::ClassServer& Server()
{
    static const platform::ClassServer server(
        "PdfComponents", platform::liveObjectsOfModule,
        {Row(netpublish::CLSID_PdfInfoReader, "PdfInfoReader",
             &platform::CreateObject<pdfcomponents::PdfInfoReader>),
         Row(netpublish::CLSID_PdfComposer, "PdfComposer",
             &platform::CreateObject<pdfcomponents::PdfComposer>)});
    return server;
}

} // namespace

SHOPFLOOR_SERVE_CLASSES(Server)
