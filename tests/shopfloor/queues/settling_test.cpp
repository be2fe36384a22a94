#include "platform/named_objects.h"
#include "platform/text.h"
#include "records/controller_handoff.h"
#include "shopfloor/jobs/job_file.h"
#include "shopfloor/queues/queue_rig.h"
#include "shopfloor/shell/mail_session.h"

#include <atomic>
#include <thread>

namespace shopfloor::queues {
namespace {

using output::RunOutcome;
using records::Destination;
using records::EmailNotices;
using Settling = QueueRig;

TEST_F(Settling, AJobWhoseSheetsCannotBeWrittenWaitsUntouchedUntilErrorCanTakeIt)
{
    answer.reset();
    WriteScratch("out", "a file in its place");
    WriteScratch("in/Error", "likewise");
    SaveJob("in/a/a.JOB", {"a.plt"});
    Poll(4);
    EXPECT_THAT(FilesIn("in/a"), ElementsAre("a.JOB", "a.plt"));
    EXPECT_THAT(Listed(*queue), ElementsAre("a.JOB"));

    remove(Scratch("in/Error"));
    Poll(1);
    EXPECT_THAT(printed, ElementsAre("a.plt"));
    EXPECT_THAT(FilesIn("in"),
                ElementsAre("Error/00000001/a.JOB", "Error/00000001/a.plt", "IN.Q", "PER_Q.INI"));
}

TEST_F(Settling, APrintedJobThatCannotBeArchivedIsNeitherDeletedNorPrintedAgain)
{
    WriteScratch("in/Archive", "a file in its place");
    Plot("in/POLL/a.plt");
    Poll(8);
    EXPECT_THAT(FilesIn("in/POLL"), ElementsAre("a.plt", "POLL.JOB"));

    // After a restart it is not known to have printed: it waits in Error to be checked.
    Open(std::string(queue->Path()));
    Poll(8);
    runner->TakeCompletions();
    EXPECT_THAT(printed, ElementsAre("a.plt"));
    EXPECT_THAT(FilesIn("in"), ElementsAre("Archive", "Error/00000001/a.plt",
                                           "Error/00000001/POLL.JOB", "IN.Q", "PER_Q.INI"));
}

TEST_F(Settling, AFileThatCameAfterItsJobWasListedIsNoPartOfItAfterARestart)
{
    SetMode(&QueueModes::Archive, false);
    SetMode(&QueueModes::AutoPrint, false);
    SaveJob("in/a/a.JOB", {"a.plt"});
    Poll();
    Plot("in/a/late.plt");
    Open(std::string(queue->Path()));
    SetMode(&QueueModes::AutoPrint, true);
    Poll(4);
    EXPECT_THAT(printed, ElementsAre("a.plt", "late.plt"));
}

TEST_F(Settling, AJobThatGivesNoSheetOrLacksADrawingHasFailed)
{
    SaveJob("in/a/a.JOB", {"a.plt", "lost.plt"});
    remove(Scratch("in/a/lost.plt"));
    SaveJob("in/b/b.JOB", {"b.plt"});
    queue->AddQueueItem(SaveJob("in/c/c.JOB", {"c.plt"}));
    WriteScratch("in/c/c.JOB", "damaged since it was listed");
    answer->sheets = 0;
    Poll();
    EXPECT_THAT(printed, ElementsAre("b.plt"));
    EXPECT_EQ(FilesIn("in/Error").size(), 6U);
    EXPECT_THAT(FilesIn("in/Archive"), IsEmpty());
    EXPECT_THAT(Listed(*queue), IsEmpty());
}

TEST_F(Settling, AFailedJobsNoteInErrorSaysWhyItFailed)
{
    answer = output::PrintResult{.problem = Scratch("in/a/a.plt").string() +
                                            " was not printed.\n\n"
                                            "C:\\OUT is a file,\nnot a folder."};
    SaveJob("in/a/a.JOB", {"a.plt"});
    Poll(4);
    EXPECT_EQ(
        jobs::ReadJobFile(Scratch("in/Error/00000001/a.JOB")).Blocks.Header.ReimbursableReason,
        "C:\\OUT is a file, not a folder.");
}

TEST_F(Settling, OnlyTheJobsOwnFilesInsideTheQueueAreDeleted)
{
    SetMode(&QueueModes::Archive, false);
    jobs::JobFile climbing = jobs::ReadJobFile(SaveJob("in/a/a.JOB", {"a.plt"}));
    Plot("outside.plt");
    climbing.Drawings[0].Drawing.FileName = Scratch("in/a/../../outside.plt");
    platform::ReplaceFile(Scratch("in/a/a.JOB"),
                          jobs::WriteJobBody(climbing.Blocks, climbing.Drawings));

    queue->AddQueueItem(SaveJob("in/direct.JOB", {"direct.plt"}));
    Plot("in/unrelated.plt");
    queue->AddQueueItem(SaveJob("in2/beside.JOB", {"beside.plt"}));
    Poll();
    EXPECT_EQ(printed.size(), 3U);
    EXPECT_THAT(FilesIn("in"), ElementsAre("IN.Q", "PER_Q.INI", "unrelated.plt"));
    EXPECT_THAT(FilesIn("in2"), ElementsAre("beside.JOB", "beside.plt"));
    EXPECT_TRUE(exists(Scratch("outside.plt")));

    answer->outcome = RunOutcome::Stopped;
    queue->AddQueueItem(Scratch("in2/beside.JOB"));
    Poll(1);
    EXPECT_THAT(FilesIn("in/Error"), ElementsAre("00000001/beside.JOB", "00000001/beside.plt"));
    EXPECT_THAT(FilesIn("in2"), ElementsAre("beside.JOB", "beside.plt"));
}

TEST_F(Settling, ADrawingThatArrivesLateIsPrintedNext)
{
    SetMode(&QueueModes::Archive, false);
    Plot("in/a/first.plt");
    duringPrint = [&] {
        if (printed.size() == 1)
            Plot("in/a/late.plt");
    };
    Poll(4);
    EXPECT_THAT(printed, ElementsAre("first.plt", "late.plt"));
    EXPECT_FALSE(exists(Scratch("in/a")));
}

class WithEngine : public QueueRig {
protected:
    WithEngine()
    {
        QueueSettings settings = queue->Settings();
        settings.DefaultPrinter = Destination::Marjel;
        queue->SetSettings(settings);
        answer->handedOver = true;
        SaveJob("in/a/a.JOB", {"a.plt"});
        Poll(4);
    }

    void Notify(int result)
    {
        const records::PrinterOptions& options = requests.at(0).options;
        EXPECT_EQ(options.NotifyMessage, 10624U);
        platform::PostMessage(options.NotifyWindow,
                              {options.NotifyMessage, result, options.NotifyItem});
        // What is posted arrives through another thread; a send behind it is answered after it.
        std::atomic<bool> answered = false;
        const std::jthread sender([&] {
            platform::SendMessage(options.NotifyWindow, {}, std::chrono::seconds(5));
            answered = true;
        });
        while (!answered && queue->HasPendingJobs())
            runner->TakeCompletions();
    }

    void ExpectIn(const std::string& subQueue)
    {
        EXPECT_EQ(printed.size(), 1U);
        EXPECT_THAT(FilesIn("in"), ElementsAre(subQueue + "/00000001/a.JOB",
                                               subQueue + "/00000001/a.plt", "IN.Q", "PER_Q.INI"));
        EXPECT_THAT(Listed(*queue), IsEmpty());
        // An error copy has the reason as its note.
        const std::string note = jobs::ReadJobFile(Scratch("in/" + subQueue + "/00000001/a.JOB"))
                                     .Blocks.Header.ReimbursableReason;
        EXPECT_EQ(note.empty(), subQueue != "Error") << note;
    }

    std::optional<platform::MessageWindow> engine{std::in_place, [](auto&) { return 0; },
                                                  platform::PrintHostTag};
};

TEST_F(WithEngine, AJobIsPendingUntilItsNoticeHasComeAndItsLockIsGone)
{
    runner->TakeCompletions();
    WriteScratch("in/a/ERQLock.lck", "");
    Notify(0);
    EXPECT_TRUE(queue->HasPendingJobs());
    remove(Scratch("in/a/ERQLock.lck"));
    runner->TakeCompletions();
    ExpectIn("Archive");
}

TEST_F(WithEngine, AFailedSetGoesToError)
{
    Notify(2);
    ExpectIn("Error");
}

TEST_F(WithEngine, ASetThatWasGivenUpGoesToError)
{
    WriteScratch("in/a/ERQLock.lck", "");
    WriteScratch("in/a/ERQLockp.lck", "");
    runner->TakeCompletions();
    ExpectIn("Error");
}

TEST_F(WithEngine, AJobWhoseEngineEndedIsPrintedAgainByTheNextOne)
{
    // The ended engine's lock stays behind.
    WriteScratch("in/a/ERQLock.lck", "");
    engine.reset();
    runner->TakeCompletions();
    EXPECT_FALSE(queue->HasPendingJobs());
    EXPECT_FALSE(exists(Scratch("in/a/ERQLock.lck")));
    Poll(2);
    EXPECT_EQ(printed.size(), 1U);

    engine.emplace([](auto&) { return 0; }, platform::PrintHostTag);
    Poll(1);
    ASSERT_EQ(requests.size(), 2U);
    requests.erase(requests.begin());
    printed.pop_back();
    Notify(0);
    ExpectIn("Archive");
}

TEST_F(WithEngine, AJobWhoseEngineDoesNotComeBackFailsWhenItIsPrinted)
{
    context.EngineReturnPatience = {};
    engine.reset();
    runner->TakeCompletions();
    answer = output::PrintResult{.problem = "This station has no plotter."};
    Poll(1);
    EXPECT_EQ(printed.size(), 2U);
    printed.pop_back();
    ExpectIn("Error");
}

TEST_F(WithEngine, AJobThatFailedBeforeItsEngineEndedGoesToError)
{
    answer = output::PrintResult{.problem = "A drawing cannot be converted.", .handedOver = true};
    SaveJob("in/b/b.JOB", {"b.plt"});
    Poll(4);
    engine.reset();
    runner->TakeCompletions();
    EXPECT_THAT(FilesIn("in/Error"), ElementsAre("00000001/b.JOB", "00000001/b.plt"));
}

TEST_F(WithEngine, AJobThatWasPendingAtTheLastStopGoesToError)
{
    Open(std::string(queue->Path()));
    runner->TakeCompletions();
    ExpectIn("Error");
}

TEST_F(WithEngine, AJobThatCameOutWhileTheQueueWasClosedIsPrinted)
{
    Open(std::string(queue->Path()));
    WriteScratch("in/a/ERQDone.lck", "");
    runner->TakeCompletions();
    ExpectIn("Archive");
}

TEST_F(WithEngine, WhatTheEngineLeftOfAnEarlierJobDoesNotSpeakForTheNext)
{
    WriteScratch("in/b/ERQDone.lck", "");
    SaveJob("in/b/b.JOB", {"b.plt"});
    Poll(4);
    EXPECT_FALSE(exists(Scratch("in/b/ERQDone.lck")));
    Open(std::string(queue->Path()));
    runner->TakeCompletions();
    EXPECT_THAT(FilesIn("in/Error"), ElementsAre("00000001/a.JOB", "00000001/a.plt",
                                                 "00000002/b.JOB", "00000002/b.plt"));
}

TEST_F(WithEngine, TheNextJobWaitsUntilTheControllerHasTakenTheLast)
{
    const platform::SharedMemory block(records::ControllerHandoffBlock::BlockName, 4);
    block.Data()[0] = 1;
    SaveJob("in/b/b.JOB", {"b.plt"});
    Poll();
    const std::string growing = Plot("in/c/c.plt");
    Poll(1);
    platform::AppendToFile(growing, " ");
    Poll(1);
    EXPECT_EQ(printed.size(), 1U);
    block.Data()[0] = 0;
    ProcessNextDueQueue({&*runner});
    EXPECT_EQ(printed.size(), 2U) << "The folder that was still growing has waited";
    Poll();
    EXPECT_EQ(printed.size(), 3U);
}

class Notices : public QueueRig {
protected:
    Notices()
    {
        // Python's own parser reads each message, and notes one line of it.
        const auto program = WriteScratch("sendmail", R"py(#!/usr/bin/env python3
import email, email.policy, os, sys
mail = email.message_from_file(sys.stdin, policy=email.policy.strict)
files = [f"{part.get_filename()}={part.get_content()}" for part in mail.iter_attachments()]
with open(os.path.dirname(sys.argv[0]) + "/sent", "a", encoding="utf-8") as sent:
    print(sys.argv[-1], mail["To"].addresses[0].display_name, mail.get_body().get_content(), *files, sep="|", file=sent)
)py");
        permissions(program, std::filesystem::perms::owner_all);
        (void)shell::CMapiSession(station.Tree());
        station.Tree().SetSettingString("GENERAL/SETTINGS/MAILPROGRAM", program);
        WriteScratch("sent", "");
        header.Contact = "Zoë";
        header.EmailAddress = "zoe@example.org";
        header.EmailNotices = EmailNotices::Received | EmailNotices::Printed | EmailNotices::Error;
    }

    static Names Sent() { return platform::Lines(test::Slurp(Scratch("sent"))); }

    records::JobHeader header;
};

TEST_F(Notices, GoToTheCustomerOnceAndToTheOperator)
{
    using testing::EndsWith;
    using testing::Not;
    using testing::StartsWith;
    SaveJob("in/ignored/a.JOB", {"a.plt"}, header);
    Poll();
    EXPECT_THAT(Sent(), IsEmpty());

    station.Tree().SetSettingBool("GENERAL/SETTINGS/HONOREMAIL", true);
    context.WriteOrderReceipt = [](const std::string& job, const std::string& receipt) {
        platform::ReplaceFile(receipt,
                              platform::AsBytes("receipt of " + platform::FileNameOf(job)));
        return platform::FileNameOf(job) != "empty.JOB";
    };
    QueueSettings settings = queue->Settings();
    settings.NotifyEnabled = settings.NotifyOnNewJobs = settings.NotifyOnQueueError = true;
    settings.NotifyAddress = "shop@example.org";
    queue->SetSettings(settings);
    SaveJob("in/a/a.JOB", {"a.plt"}, header);
    header.EmailNotices = EmailNotices::Error;
    SaveJob("in/b/empty.JOB", {}, header);
    Poll();

    EXPECT_THAT(
        Sent(),
        ElementsAre(
            testing::AllOf(StartsWith("zoe@example.org|Zoë|Your print job was received"),
                           EndsWith("|JobTicket.html=b'receipt of a.JOB'")),
            StartsWith("shop@example.org|Queue operator|New jobs"),
            testing::AllOf(HasSubstr("was printed"),
                           EndsWith("|JobTicket.html=b'receipt of a.JOB'")),
            testing::AllOf(HasSubstr("could not be printed"), Not(HasSubstr("JobTicket.html"))),
            StartsWith("shop@example.org|Queue operator|A job in the queue")));
    EXPECT_EQ(jobs::ReadJobFile(Scratch("in/Archive/00000002/a.JOB")).Blocks.Header.EmailNotices,
              EmailNotices::Error);
}

TEST_F(Notices, ADocumentGoesToTheMailComposer)
{
    const auto composer = WriteScratch(
        "composer", "#!/bin/sh\necho \"$1|$2\" > \"$0.part\" && mv \"$0.part\" \"$0.done\"\n");
    permissions(composer, std::filesystem::perms::owner_all);
    station.Tree().SetSettingString("GENERAL/SETTINGS/MAILCOMPOSER", composer);
    const std::string file = Plot("-a plan.plt");
    ASSERT_TRUE(shell::CMapiSession(station.Tree()).SendDocuments(file));
    EXPECT_EQ(test::Shell("timeout 60 sh -c 'until [ -e composer.done ]; do sleep 0.05; done' && "
                          "cat composer.done"),
              "--attach|" + file + "\n");
}

TEST_F(Notices, AnAddressIsNothingButAnAddress)
{
    const shell::CMapiSession mail(station.Tree());
    for (const char* address :
         {"-oQ/tmp", "a@b\nBcc: c@d", "a@b, c@d", "|program", "/etc/passwd", ""})
        EXPECT_FALSE(mail.SendMail({address, "", "", ""})) << address;
    EXPECT_TRUE(mail.SendMail(
        {"SMTP:a@b", "x\r\nBcc: c@d", "Subject", "Text", WriteScratch("my file.txt", "abc")}));
    EXPECT_THAT(Sent(), ElementsAre(testing::MatchesRegex(
                            "a@b\\|x +Bcc: c@d\\|Text\\|my file.txt=b'abc'")));
}

} // namespace
} // namespace shopfloor::queues
