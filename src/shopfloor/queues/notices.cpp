#include "shopfloor/queues/notices.h"

#include "platform/error.h"
#include "platform/paths.h"
#include "platform/station.h"
#include "shopfloor/jobs/job_file.h"
#include "shopfloor/queues/queue.h"
#include "shopfloor/shell/mail_session.h"
#include "shopfloor/shell/station.h"
#include "uistrings/queues.h"

namespace shopfloor::queues {
namespace {

using records::EmailNotices;

std::string Now()
{
    return platform::FormatTime(platform::LocalNow(), "%c");
}

std::string TextOf(EmailNotices event)
{
    switch (event) {
    case EmailNotices::Received: return msg::JobReceivedNotice(Now()).text;
    case EmailNotices::Printed: return msg::JobPrintedNotice(Now()).text;
    default: return msg::JobFailedNotice(Now()).text;
    }
}

std::string TextOf(QueueEvent event, const Queue& queue)
{
    const std::string folder = queue.Folder() + "/";
    switch (event) {
    case QueueEvent::JobFailed: return msg::QueueErrorNotice(folder, queue.Name(), Now()).text;
    case QueueEvent::NewJobs:
        return msg::NewJobsNotice(folder, queue.Name(), Now(), queue.Jobs().size()).text;
    case QueueEvent::PrintOrderRejected: break;
    }
    return fmt::format(
        "A print order has been received in the queue {}{} from Hollenby and moved to the "
        "Error queue at {}.  This print order must be printed from the Mirelda program.",
        folder, queue.Name(), Now());
}

constexpr const char* ReceiptName = "JobTicket.html";

} // namespace

void SendJobNotice(const Queue& queue, const std::string& jobPath, EmailNotices event)
{
    platform::Guarded([&] {
        Settings& tree = queue.Context().GetStation().Tree();
        if (!tree.GetSettingBool("GENERAL/SETTINGS/HONOREMAIL"))
            return;
        records::JobHeader header = jobs::ReadJobFile(jobPath).Blocks.Header;
        if (!HasAny(header.EmailNotices, event) || header.EmailAddress.empty())
            return;

        // The customer gets the order's receipt with the notice.
        const std::string receipt = platform::JoinPath(platform::ProgramFolder(), ReceiptName);
        const bool withReceipt = queue.Context().WriteOrderReceipt(jobPath, receipt);
        shell::CMapiSession(tree).SendMail(
            {.address = header.EmailAddress,
             .displayName = header.Contact.empty() ? msg::NoticeCustomer().text : header.Contact,
             .subject = msg::JobNoticeSubject().text,
             .text = TextOf(event),
             .attachmentPath = withReceipt ? receipt : std::string()});
        if (event != EmailNotices::Error) {
            header.EmailNotices &= ~event;
            jobs::ReplaceJobHeader(jobPath, header);
        }
    });
}

void SendQueueNotice(const Queue& queue, QueueEvent event)
{
    const QueueSettings& settings = queue.Settings();
    const bool wanted =
        event == QueueEvent::NewJobs ? settings.NotifyOnNewJobs : settings.NotifyOnQueueError;
    if (!wanted || !settings.NotifyEnabled || settings.NotifyAddress.empty())
        return;
    platform::Guarded([&] {
        shell::CMapiSession(queue.Context().GetStation().Tree())
            .SendMail({.address = settings.NotifyAddress,
                       .displayName = msg::NoticeOperator().text,
                       .subject = msg::QueueNoticeSubject().text,
                       .text = TextOf(event, queue)});
    });
}

} // namespace shopfloor::queues
