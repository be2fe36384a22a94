// Publishing a job as layered documents through web publishing's own batch dialog, to the document
// service stand-in over TLS. Only the log-in and the choice of the target are answered here; the
// batch dialog, its error list and everything behind them are web publishing's.
#include "ledgerdb/client/period.h"
#include "netpublish/publish_service.h"
#include "netpublish/publish_windows.h"
#include "platform/files.h"
#include "platform/module.h"
#include "platform/text.h"
#include "rzm/container/rzm_document.h"
#include "shopfloor/jobs/samples.h"
#include "shopfloor/jobs/ui/job_command_ids.h"
#include "shopfloor/output/print_shop.h"
#include "shopfloor/output/ui/job_printing.h"
#include "shopfloor/output/ui/print_window_test.h"
#include "support/recording_sink.h"
#include "support/sqlite.h"
#include "support/ui/windows.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <gmock/gmock.h>

namespace shopfloor::output {
namespace {

using netpublish::PublishWindows;
using testing::ElementsAre;

/// Web publishing's own windows, but for the log-in, which the stand-in's user answers, and the
/// navigation, which chooses the stand-in's issue.
class ChosenTarget final : public PublishWindows {
public:
    explicit ChosenTarget(int port)
        : login_{.host = "127.0.0.1:" + std::to_string(port),
                 .user = ::test::ServiceUser,
                 .password = ::test::ServicePassword,
                 .secureConnection = true}
    {
        const auto library = platform::Module::Load("NetPublish");
        if (!library)
            throw std::runtime_error("Web publishing cannot be loaded.");
        install_ = library->Find<PublishWindows*(PublishWindows*)>("NetPublishSetWindows");
        own_ = install_(this);
    }
    ~ChosenTarget() override { install_(own_); }
    ChosenTarget(const ChosenTarget&) = delete;
    ChosenTarget& operator=(const ChosenTarget&) = delete;

    netpublish::LoginAnswer ShowLogin(netpublish::LoginForm& form) override
    {
        form.Accept(login_);
        return netpublish::LoginAnswer::Ok;
    }
    /// The shop's user has an account already.
    netpublish::RegisterAnswer ShowRegisterNow() override
    {
        return netpublish::RegisterAnswer::NewUserLogin;
    }
    void ShowConnectionHelp() override { own_->ShowConnectionHelp(); }
    netpublish::NavigationEnd RunNavigation(std::intptr_t, const netpublish::NavigationResult&,
                                            netpublish::PublishContext& output) override
    {
        output.containerChosen = true;
        output.containerGuid = platform::Variant(std::string(::test::IssueId));
        return netpublish::NavigationEnd::Ok;
    }

    std::int32_t ShowTimedBox(std::intptr_t owner, const std::string& caption,
                              const platform::Message& message,
                              std::span<const netpublish::TimedButton> buttons,
                              int timeoutMs) override
    {
        return own_->ShowTimedBox(owner, caption, message, buttons, timeoutMs);
    }
    std::optional<std::string> AskDisciplineName(std::intptr_t owner,
                                                 const std::vector<std::string>& existing) override
    {
        return own_->AskDisciplineName(owner, existing);
    }
    std::unique_ptr<platform::Progress> OpenUploadProgress(std::intptr_t owner) override
    {
        return own_->OpenUploadProgress(owner);
    }
    std::unique_ptr<platform::Progress> OpenStepProgress(std::intptr_t owner,
                                                         const std::string& title) override
    {
        return own_->OpenStepProgress(owner, title);
    }
    std::unique_ptr<netpublish::PrintWizardWindow> MakePrintWizard(std::intptr_t owner) override
    {
        return own_->MakePrintWizard(owner);
    }
    std::optional<std::int32_t> RunBatchDialog(std::intptr_t owner,
                                               netpublish::BatchPublish& dialog) override
    {
        return own_->RunBatchDialog(owner, dialog);
    }
    platform::HRESULT RunPageSettings(std::intptr_t owner, const std::string& path,
                                      const platform::Ptr<netpublish::IKzwRZMInfo>& info) override
    {
        return own_->RunPageSettings(owner, path, info);
    }

private:
    netpublish::LoginEntry login_;
    PublishWindows* (*install_)(PublishWindows*) = nullptr;
    PublishWindows* own_ = nullptr;
};

/// A job of three plots, the second of which the service refuses while it is told to.
class PublishingToTheService : public PrintWindowTest {
protected:
    PublishingToTheService()
    {
        SwitchOnAccounting(station);
        station.Tree().SetSettingString("DEFAULT_DIRECTORIES/JUVPATH", test::Scratch("work"));
        station.Reload();
        for (const char* name : {"one.plt", "two-REFUSED.plt", "three.plt"})
            job.AddFile(jobs::Plot(name));
    }

    /// The service's new documents in the order it keeps them: "name|sheet|discipline|container"
    /// as the stored file says, and the document's identifier.
    std::vector<std::pair<std::string, std::string>> Stored() const
    {
        std::vector<std::pair<std::string, std::string>> documents;
        const std::string listing =
            service.Store("'\\n'.join(d['ID'] + ' ' + d['file'] for d in sorted((d for d in "
                          "s['documents'].values() if 'Order' in d), key=lambda d: d['Order']))");
        for (const std::string& line : platform::Lines(listing)) {
            const std::size_t gap = line.find(' ');
            const std::string id = line.substr(0, gap);
            CRZM stored(test::Scratch("service/" + line.substr(gap + 1)).c_str(), "", 0);
            documents.emplace_back(fmt::format("{}|{}|{}", stored.GetDirSheet(),
                                               stored.GetDirDiscipline(),
                                               stored.GetContainerGUID()),
                                   id);
        }
        return documents;
    }

    static std::string Accounted()
    {
        const std::string file = ledgerdb::CurrentPeriodFile();
        return platform::FileExists(file)
                   ? test::Sql(file, "select Type, NumberOfSheets from SetAccounting")
                   : "";
    }

    const PrintResult& Published() { return JobPrinting::Of(window).LastResult(); }

    /// Reads the next box that publishing shows, and closes it: an error list's records go to
    /// `errors`, a notice's text to `notices`.
    void ReadNextBox()
    {
        test::WhenModal([this](QWidget& box) {
            if (box.objectName() != "errorList") {
                notices.push_back(test::Child<QLabel>(box, "message").text().toStdString());
                test::Click(box, "button0");
                return;
            }
            test::Snapshot(box, "batch_publish_refused");
            const auto& records = test::Child<QTreeWidget>(box, "errors");
            for (int row = 0; row < records.topLevelItemCount(); ++row)
                errors.push_back(records.topLevelItem(row)->text(1).toStdString());
        });
    }

    /// Presses OK in the batch dialog, which tells of a publish that went through.
    void PressOk(QWidget& dialog)
    {
        ReadNextBox();
        test::Click(dialog, "ok");
    }

    std::vector<std::string> errors;
    std::vector<std::string> notices;

    test::RecordingSink boxes;
    ::test::PublishService service;
    ChosenTarget windows{service.Port()};
};

TEST_F(PublishingToTheService, TheJobKeepsWhatTheServiceStoredFromTheBatchDialog)
{
    test::WhenModal([this](QWidget& dialog) {
        ASSERT_EQ(dialog.objectName(), "batchPublishDialog");
        test::Snapshot(dialog, "batch_publish_from_job");
        PressOk(dialog);
    });
    ASSERT_TRUE(window.Commands().Run(cmd::Publish));
    EXPECT_EQ(Published().outcome, RunOutcome::Printed) << Published().problem;
    EXPECT_THAT(
        notices,
        ElementsAre("Publishing is done: the document service has everything that was sent."));

    const auto stored = Stored();
    std::vector<std::string> texts;
    for (const auto& [text, id] : stored)
        texts.push_back(text);
    EXPECT_THAT(texts, ElementsAre("one|D1 name|I1", "two-REFUSED|D1 name|I1", "three|D1 name|I1"));
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_TRUE(job.IsContainerJob);
    EXPECT_EQ(job.Header.ContainerId, ::test::IssueId);
    for (std::size_t index = 0; index < 3; ++index) {
        ASSERT_TRUE(job.Drawings()[index]->ContainerInfo);
        EXPECT_EQ(job.Drawings()[index]->ContainerInfo->DatabaseGuid, stored[index].second);
        EXPECT_EQ(job.Drawings()[index]->ContainerInfo->Discipline, "D1 name");
    }
    EXPECT_EQ(Accounted(), "11|3");
}

TEST_F(PublishingToTheService, ARefusedDocumentKeepsTheDialogOpenAndTheNextOkSendsOnlyTheRest)
{
    service.Service().Fault(R"({"refuse": {"document": "REFUSED"}})");
    test::WhenModal([&](QWidget& dialog) {
        ASSERT_EQ(dialog.objectName(), "batchPublishDialog");
        // The error list of the refusal, and the notice that the document was not published.
        ReadNextBox();
        ReadNextBox();
        test::Click(dialog, "ok");
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(job.IsContainerJob);
        EXPECT_EQ(Accounted(), "");
        EXPECT_EQ(Stored().size(), 1u);

        service.Service().Fault("{}");
        PressOk(dialog);
        EXPECT_FALSE(dialog.isVisible());
    });
    ASSERT_TRUE(window.Commands().Run(cmd::Publish));
    EXPECT_THAT(errors, testing::Contains(testing::HasSubstr("refused the document")));
    EXPECT_THAT(notices, ElementsAre(testing::HasSubstr("did not finish"),
                                     testing::HasSubstr("Publishing is done")));
    EXPECT_EQ(Published().outcome, RunOutcome::Printed) << Published().problem;

    const auto stored = Stored();
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_TRUE(job.IsContainerJob);
    for (std::size_t index = 0; index < 3; ++index)
        EXPECT_EQ(job.Drawings()[index]->ContainerInfo->DatabaseGuid, stored[index].second);
    EXPECT_EQ(Accounted(), "11|3");
}

} // namespace
} // namespace shopfloor::output
