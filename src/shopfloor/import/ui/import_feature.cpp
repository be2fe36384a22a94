#include "shopfloor/import/ui/import_feature.h"

#include "platform/ui/boxes.h"
#include "shopfloor/jobs/ui/job_feature.h"
#include "shopfloor/shell/station.h"
#include "shopfloor/shell/ui/workspace.h"

namespace shopfloor::importing {

ImportFeature& ImportFeature::Of(shell::Workspace& workspace)
{
    auto* feature = workspace.findChild<ImportFeature*>({}, Qt::FindDirectChildrenOnly);
    return feature ? *feature : *new ImportFeature(workspace);
}

ImportFeature::ImportFeature(shell::Workspace& workspace)
    : QObject(&workspace),
      workspace_(workspace),
      importer_(jobs::JobFeature::Of(workspace).Context())
{
    jobs::JobFeature::Of(workspace).Context().ImportJobTicketFile =
        [this](const std::string& path) { OpenTicket(path); };
}

void ImportFeature::OpenTicket(const std::string& path)
{
    // The operator prints with the station's options, and sees them before each print.
    records::PrinterOptions& options = workspace_.GetStation().Values().Printer;
    const KeywordImport imported = importer_.ImportJobTicketFile(path, options);
    options = imported.options;
    for (const std::string& file : imported.jobFiles)
        platform::ui::ReportingFailure([&] { workspace_.Open(file); });
}

} // namespace shopfloor::importing
