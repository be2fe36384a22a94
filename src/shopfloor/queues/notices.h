// The e-mail notices of a queue. One that is not asked for, or cannot be sent, is dropped.
#pragma once

#include "records/job_header.h"

namespace shopfloor::queues {

class Queue;

/// To the customer, when the job asks for it. The notices of arrival and printing go out once:
/// the job file stops asking for them.
void SendJobNotice(const Queue& queue, const std::string& jobPath, records::EmailNotices event);

enum class QueueEvent { JobFailed, NewJobs, PrintOrderRejected };

/// To the queue's own address, when its settings ask for it.
void SendQueueNotice(const Queue& queue, QueueEvent event);

} // namespace shopfloor::queues
