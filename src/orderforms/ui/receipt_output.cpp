#include "orderforms/ui/receipt_output.h"

#include "graphics/output/channel/channel.h"
#include "orderforms/debug_log.h"
#include "orderforms/interfaces.h"
#include "platform/error.h"

#include <QMarginsF>
#include <QPageSize>

#include <cups/cups.h>

namespace orderforms::ui {

std::optional<std::string> DefaultPrinter()
{
    // A null name asks for what the user's settings and the server name as the default.
    cups_dest_t* const destination = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (!destination)
        return std::nullopt;
    std::string name = destination->name;
    cupsFreeDests(1, destination);
    return name;
}

QPageLayout DefaultPageLayout()
{
    QPageSize size(QPageSize::A4);
    if (cups_dest_t* const destination = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr)) {
        if (const char* media =
                cupsGetOption("media", destination->num_options, destination->options)) {
            if (std::string_view(media).find("letter") != std::string_view::npos)
                size = QPageSize(QPageSize::Letter);
        }
        cupsFreeDests(1, destination);
    }
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                       QPageLayout::Millimeter);
}

platform::HRESULT SendToDefaultPrinter(std::string_view pdf, const std::string& documentName)
{
    const auto printer = DefaultPrinter();
    if (!printer)
        return ORDERFORMS_TRACE(E_NO_DEFAULT_PRINTER);
    if (pdf.empty())
        return ORDERFORMS_TRACE(platform::E_FAIL);
    try {
        const auto channel = graphics::OpenDocumentChannel(*printer, documentName, {});
        channel->WriteText(pdf);
        channel->Finish();
    } catch (const platform::Error& error) {
        if (DbgLog* log = TraceLog())
            log->Print(__FILE__, __LINE__, error.what());
        return ORDERFORMS_TRACE(platform::E_FAIL);
    }
    return platform::S_OK;
}

} // namespace orderforms::ui
