#include "shopfloor/queues/queue_context.h"

#include "shopfloor/shell/station.h"

namespace shopfloor::queues {

QueueContext::QueueContext(shell::Station& station, jobs::JobContext& jobs,
                           importing::TicketImporter& tickets, Printer print)
    : station_(station), jobs_(jobs), tickets_(tickets), print_(std::move(print))
{}

bool QueueContext::IsBusy() const
{
    return operations_.Any() || station_.LongOperations().Any();
}

} // namespace shopfloor::queues
