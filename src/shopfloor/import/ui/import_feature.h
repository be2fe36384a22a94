// Tickets in the main program. One that is among a job's drawings is imported when that drawing is
// converted, and its jobs open in windows of their own.
#pragma once

#include "shopfloor/import/ticket_importer.h"

#include <QObject>

namespace shopfloor::shell {
class Workspace;
}

namespace shopfloor::importing {

class ImportFeature final : public QObject {
    Q_OBJECT
public:
    /// The workspace's one, which the first call installs.
    static ImportFeature& Of(shell::Workspace& workspace);

    TicketImporter& Importer() { return importer_; }

private:
    explicit ImportFeature(shell::Workspace& workspace);

    void OpenTicket(const std::string& path);

    shell::Workspace& workspace_;
    TicketImporter importer_;
};

} // namespace shopfloor::importing
