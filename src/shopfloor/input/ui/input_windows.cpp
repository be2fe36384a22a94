#include "shopfloor/input/ui/input_windows.h"

#include "platform/paths.h"
#include "platform/ui/modal.h"
#include "shopfloor/input/cad/dwg_libraries.h"
#include "shopfloor/input/input_processor.h"
#include "shopfloor/input/ui/processing_sheet.h"
#include "shopfloor/shell/station.h"
#include "shopfloor/shell/ui/progress_dialogs.h"
#include "shopfloor/shell/ui/small_dialogs.h"
#include "shopfloor/shell/ui/workspace.h"
#include "uistrings/input.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace shopfloor {
namespace {

namespace ui = platform::ui;

shell::Conversion WindowKindOf(ConversionKind kind)
{
    switch (kind) {
    case ConversionKind::CalComp: return shell::Conversion::CalComp;
    case ConversionKind::Hpgl: return shell::Conversion::Hpgl;
    case ConversionKind::Zmf: return shell::Conversion::Zmf;
    default: return shell::Conversion::Other;
    }
}

/// While it lives, no window closes and no queue takes its turn.
class StepWindow : public shell::ConversionProgress {
public:
    StepWindow(shell::Station& station, const ConversionStep& step)
        : ConversionProgress(WindowKindOf(step.kind), step.path),
          operation_(station.LongOperations()),
          bar_(Window().findChild<QProgressBar*>())
    {
        if (step.kind == ConversionKind::PostScript) {
            Window().setWindowTitle(ui::ToQt(msg::PostScriptTitle().text));
            Window().AddLine("note", {})->setText(ui::ToQt(msg::ConvertingPostScript().text));
        } else if (step.kind == ConversionKind::BatchPlot) {
            Window().setWindowTitle(
                ui::ToQt(msg::FormatCad().text + ' ' + msg::BatchPlotTitle().text));
        }
        if (!step.outputFolder.empty())
            Window().AddLine("folder", "To:")->setText(ui::ToQt(step.outputFolder));
    }

    bool Report(const platform::ProgressState& state) override
    {
        // An outside program does not say how far it is.
        bar_->setMaximum(state.itemSize == 0 ? 0 : 100);
        return ConversionProgress::Report(state);
    }

private:
    shell::LongOperation operation_;
    QProgressBar* bar_;
};

/// The operator can also put this one away, with or without the converter's further questions.
class CDwgProgressDlg final : public StepWindow {
public:
    CDwgProgressDlg(shell::Station& station, const ConversionStep& step) : StepWindow(station, step)
    {
        dwg::Flags& flags = station.Input().Dwg().Flags();
        AddHidingButton("hide", "&Hide");
        QObject::connect(AddHidingButton("quiet", "Hide and Ask &Nothing"), &QPushButton::clicked,
                         [&flags] { flags.quiet = true; });
    }

private:
    QPushButton* AddHidingButton(const char* name, const char* text)
    {
        ui::ProgressWindow& window = Window();
        QPushButton* button =
            window.findChild<QDialogButtonBox*>()->addButton(text, QDialogButtonBox::ActionRole);
        button->setObjectName(name);
        QObject::connect(button, &QPushButton::clicked, [&window] {
            window.SetDelay(std::chrono::milliseconds::max());
            window.hide();
        });
        return button;
    }
};

void ShowHelpPage(QWidget* owner, const std::string& page, const std::string& title)
{
    QDialog dialog(owner);
    dialog.setWindowTitle(ui::ToQt(title));
    auto* text = new QTextBrowser;
    text->setObjectName("page");
    text->setSource(QUrl::fromLocalFile(ui::ToQt(platform::ResolvePath(page))));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);

    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(text);
    layout->addWidget(buttons);
    dialog.resize(dialog.sizeHint() * 1.6);
    (void)ui::RunModal(dialog);
}

/// Takes the hooks back when the workspace goes.
class InputWindows final : public QObject {
public:
    explicit InputWindows(shell::Workspace& workspace)
        : QObject(&workspace), hooks_(workspace.GetStation().Input().Hooks())
    {
        hooks_.watch =
            [&workspace](const ConversionStep& step) -> std::unique_ptr<platform::Progress> {
            workspace.PlayAnimationClip(shell::Clip::Converting);
            if (step.kind == ConversionKind::Dwg)
                return std::make_unique<CDwgProgressDlg>(workspace.GetStation(), step);
            return std::make_unique<StepWindow>(workspace.GetStation(), step);
        };
        hooks_.showHelpPage = std::bind_front(ShowHelpPage, &workspace);
        hooks_.startCadRun = [this] { missingFiles_.StartRun(); };
        hooks_.askForCadFile = [this, &workspace](std::string& path) {
            using enum shell::MissingFilePrompt::Outcome;
            const auto outcome = missingFiles_.Ask(&workspace, path);
            return outcome == Retry  ? platform::Answer::Ok
                   : outcome == Skip ? platform::Answer::Ignore
                                     : platform::Answer::Cancel;
        };
        hooks_.runCadSheet = [&workspace](records::Image& drawing,
                                          records::TarnixPlotSettings& settings) {
            shell::Station& station = workspace.GetStation();
            CTarnixPropertySheet sheet(station.Config(), station.Input(), drawing, settings, {},
                                       &workspace);
            return sheet.RunModal();
        };
    }

    ~InputWindows() override
    {
        hooks_.watch = nullptr;
        hooks_.showHelpPage = nullptr;
        hooks_.startCadRun = nullptr;
        hooks_.askForCadFile = nullptr;
        hooks_.runCadSheet = nullptr;
    }

private:
    InputHooks& hooks_;
    shell::MissingFilePrompt missingFiles_;
};

} // namespace

void InstallInputWindows(shell::Workspace& workspace)
{
    new InputWindows(workspace);
}

} // namespace shopfloor
