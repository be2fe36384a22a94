#include "shopfloor/queues/ui/settings_sheet.h"

#include "platform/secrets.h"
#include "platform/ui/boxes.h"
#include "platform/ui/form_dialog.h"
#include "platform/ui/icons.h"
#include "shopfloor/labels/ui/label_dialog.h"
#include "shopfloor/output/ui/banner_page.h"
#include "shopfloor/output/ui/print_feature.h"
#include "shopfloor/queues/queue.h"
#include "shopfloor/shell/mail_session.h"
#include "shopfloor/shell/station.h"
#include "shopfloor/shell/ui/station_prompts.h"
#include "shopfloor/shell/ui/workspace.h"
#include "uistrings/queues.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

#include <memory>
#include <optional>

namespace shopfloor::queues {
namespace {

namespace ui = platform::ui;
using records::Destination;

constexpr int LongestPath = 259;
constexpr QSize PrinterIconSize{32, 32};

struct OutputEntry {
    Destination kind;
    std::string_view icon;
};

constexpr OutputEntry Outputs[] = {
    {Destination::Qyv, "plotter"},
    {Destination::Xerox, "plotter"},
    {Destination::RasterFile, "file-raster"},
    {Destination::Marjel, "plotter"},
    {Destination::RasterVariantA, "file-raster"},
    {Destination::Hpgl2, "file-plot"},
    {Destination::PostScript, "file-postscript"},
    {Destination::Controller, "print"},
};

class CQDefPrinterConfig final : public ui::Form {
public:
    CQDefPrinterConfig(shell::Workspace& workspace, std::string queueName, QueueSettings& settings,
                       QueueAge age)
        : Form("Printer"),
          workspace_(workspace),
          queueName_(std::move(queueName)),
          settings_(settings)
    {
        list_->setIconSize(PrinterIconSize);
        for (const auto& [kind, icon] : Outputs) {
            if (workspace.GetStation().GetOutputs().IsEnabled(kind))
                Offer(kind, icon, kind == Destination::Xerox ? "Xerox" : LoadPlotterTypeName(kind));
        }
        Offer(Destination::None, "stop", "None");
        if (age == QueueAge::New && settings.DefaultPrinter == Destination::None)
            settings.DefaultPrinter = LikeliestKind();

        AddRow("printers", "Print the queue's jobs &to:", list_);
        Bind([this] { list_->setCurrentRow(RowOf(settings_.DefaultPrinter)); },
             [this] { settings_.DefaultPrinter = Selected(); });
        connect(list_, &QListWidget::currentRowChanged, this, &Form::NoteChange);
        connect(list_, &QListWidget::itemDoubleClicked, this,
                [this] { ui::ReportingFailure([this] { ShowProperties(); }); });
        EnableWhen(AddButton("properties", "&Properties...", [this] { ShowProperties(); }),
                   [this] { return Selected() != Destination::None; });
    }

    /// An output that this station does not offer stays the queue's until another is chosen.
    Destination Selected() const
    {
        return list_->currentRow() < 0 ? settings_.DefaultPrinter : kinds_.at(list_->currentRow());
    }

private:
    void Offer(Destination kind, std::string_view icon, const std::string& name)
    {
        list_->addItem(new QListWidgetItem(ui::LoadIcon(icon), ui::ToQt(name)));
        kinds_.push_back(kind);
    }

    int RowOf(Destination kind) const
    {
        const auto found = std::ranges::find(kinds_, kind);
        return found == kinds_.end() ? -1 : static_cast<int>(found - kinds_.begin());
    }

    Destination LikeliestKind() const
    {
        const auto plotter = std::ranges::find_if(kinds_, [](Destination kind) {
            return HasAny(kind, Destination::Qyv | Destination::Marjel);
        });
        return plotter == kinds_.end() ? kinds_.front() : *plotter;
    }

    void ShowProperties()
    {
        const Destination kind = Selected();
        std::uint32_t foldDefaults = settings_.FoldDefaults();
        if (kind == Destination::None ||
            !output::PrintFeature::Of(workspace_)
                 .ShowOutputProperties(this, kind, settings_.Printer, foldDefaults, nullptr,
                                       queueName_))
            return;
        if (kind == Destination::Controller)
            settings_.SetFoldDefaults(foldDefaults);
        NoteChange();
    }

    shell::Workspace& workspace_;
    std::string queueName_;
    QueueSettings& settings_;
    QListWidget* list_ = new QListWidget;
    std::vector<Destination> kinds_;
};

class CQAdmin final : public ui::Form {
public:
    CQAdmin(shell::Station& station, QueueSettings& settings) : Form("Administration")
    {
        AddSharing(settings);
        AddPolling(settings);
        NextColumn();
        AddLabel(station, settings.Banner);
        AddNotices(settings, shell::CMapiSession(station.Tree()).IsLoaded());
    }

private:
    void AddSharing(QueueSettings& settings)
    {
        BeginGroup("Sharing");
        auto* shared =
            AddCheck("broadcast", "S&hare the queue with other stations", settings.EnableBroadcast);
        const auto add = [&](const char* name, const char* label, std::string& password) {
            // One that only another station can read must come back whole.
            const int length =
                platform::IsProtectedText(password) ? 0 : QueueSettings::PasswordLength;
            EnableWhen(AddPassword(name, label, password, length), shared);
        };
        add("configPassword", "Password to &configure:", settings.ConfigPassword);
        add("viewPassword", "Password to &view:", settings.ViewPassword);
        add("sendPassword", "Password to &send:", settings.SendPassword);
    }

    void AddPolling(QueueSettings& settings)
    {
        BeginGroup("Turns");
        auto* period = AddNumber("pollSeconds", "Scan &every:", settings.PollSeconds,
                                 QueueSettings::ShortestPoll, QueueSettings::LongestPoll);
        period->setSuffix(" seconds");
        period->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
        period->setToolTip(ui::Label(msg::PollPeriodOutOfRange));
        // The box corrects a period out of range to 10 or 600 when it loses the focus; OK then
        // says so once, and takes the corrected period the next time.
        auto typed = std::make_shared<std::optional<int>>();
        connect(period->findChild<QLineEdit*>(), &QLineEdit::textEdited, period, [period, typed] {
            bool isNumber = false;
            const int seconds = period->cleanText().toInt(&isNumber);
            *typed = isNumber ? std::optional(seconds) : std::nullopt;
        });
        Require(
            period,
            [period, typed] {
                const bool outside =
                    *typed && (**typed < period->minimum() || **typed > period->maximum());
                typed->reset();
                return !outside;
            },
            msg::PollPeriodOutOfRange);

        ui::Choices priorities;
        for (int priority = QueueSettings::FirstPriority; priority <= QueueSettings::LastPriority;
             ++priority)
            priorities.emplace_back(std::to_string(priority), priority);
        AddChoice("priority", "&Priority (1 goes first):", settings.Priority, priorities);
    }

    void AddLabel(shell::Station& station, records::BannerSettings& banner)
    {
        BeginGroup("ISO 9000 label");
        auto* enabled =
            AddCheck("labelEnabled", "Put a &label on every drawing", banner.AttachEnabled);
        auto* file = AddPath("labelFile", "Label &file:", banner.AttachFile,
                             ui::PathKind::ExistingFile, shell::LabelPrompt(station), LongestPath);
        EnableWhen(file, enabled);
        EnableWhen(AddButton("editLabel", "E&dit Label...",
                             [this, &station, file] {
                                 if (const auto path =
                                         labels::EditLabel(this, station, file->Path()))
                                     file->SetPath(*path);
                             }),
                   enabled);
    }

    void AddNotices(QueueSettings& settings, bool canMail)
    {
        BeginGroup("E-mail notices");
        settings.NotifyEnabled &= canMail;
        auto* enabled = AddCheck("notify", "Send &notices", settings.NotifyEnabled);
        EnableWhen(enabled, [canMail] { return canMail; });
        EnableWhen(AddText("notifyAddress", "&To:", settings.NotifyAddress), enabled);
        EnableWhen(AddCheck("notifyNewJobs", "When &jobs arrive", settings.NotifyOnNewJobs),
                   enabled);
        EnableWhen(AddCheck("notifyErrors", "&When a job fails", settings.NotifyOnQueueError),
                   enabled);
    }
};

} // namespace

void EditQueueSettings(shell::Workspace& workspace, Queue& queue, QueueAge age)
{
    QueueSettings settings = queue.Settings();
    CQDefPrinterConfig printer(workspace, queue.Name(), settings, age);
    CQAdmin administration(workspace.GetStation(), settings);
    output::CBannerConfig banner(settings.Banner, workspace.GetStation(),
                                 [&] { return printer.Selected(); });

    ui::Sheet sheet(msg::QueueSettingsTitle, &workspace);
    sheet.AddPage(printer);
    sheet.AddPage(administration);
    sheet.AddPage(banner);
    sheet.OnApply([&] { queue.SetSettings(settings); });
    sheet.Run();
}

} // namespace shopfloor::queues
