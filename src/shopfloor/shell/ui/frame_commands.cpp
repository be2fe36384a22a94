#include "shopfloor/shell/ui/frame_commands.h"

#include "platform/error.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/station.h"
#include "platform/ui/boxes.h"
#include "platform/ui/form_dialog.h"
#include "platform/ui/icons.h"
#include "shopfloor/shell/install_info.h"
#include "shopfloor/shell/station.h"
#include "shopfloor/shell/ui/about_box.h"
#include "shopfloor/shell/ui/workspace.h"

#include <QDesktopServices>
#include <QListWidget>
#include <QUrl>

namespace shopfloor::shell {
namespace {

namespace ui = platform::ui;

constexpr QSize KindIconSize{32, 32};

void NewDocument(Workspace& workspace)
{
    std::vector<DocumentType> offered;
    ui::FormDialog dialog("New", &workspace);
    auto* list = new QListWidget;
    list->setIconSize(KindIconSize);
    for (const DocumentKind& kind : workspace.Kinds()) {
        if (kind.create) {
            offered.push_back(kind.type);
            list->addItem(new QListWidgetItem(ui::LoadIcon(kind.icon), kind.name));
        }
    }
    list->setCurrentRow(0);
    dialog.Fields().AddRow("kinds", "&Kind:", list);
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);

    if (offered.size() == 1 || (!offered.empty() && dialog.Run()))
        workspace.New(offered.at(static_cast<std::size_t>(list->currentRow())));
}

void OpenDocument(Workspace& workspace)
{
    QStringList patterns;
    QString eachKind;
    for (const DocumentKind& kind : workspace.Kinds()) {
        if (kind.open && !kind.extension.empty()) {
            patterns << "*" + ui::ToQt(kind.extension);
            eachKind += workspace.PromptFor(kind.type).filter;
        }
    }
    const ui::FilePrompt prompt{.title = "Open",
                                .filter = "All documents|" + patterns.join(';') + "|" + eachKind +
                                          "All files|*.*|",
                                .start = workspace.PromptFor(DocumentType::Job).start};
    if (const auto path = ui::PromptOpenFile(&workspace, prompt))
        workspace.Open(*path);
}

void OpenOnDesktop(const QUrl& address)
{
    if (!QDesktopServices::openUrl(address))
        throw platform::Error("The desktop has no program for " + ui::FromQt(address.toString()));
}

void AddHelpCommands(Workspace& workspace)
{
    ui::CommandTable& commands = workspace.Commands();
    const auto addBook = [&](ui::Command command, const char* file) {
        const std::string path =
            platform::ResolvePath(platform::JoinPath(platform::ProgramFolder(), file));
        command.run = [path] { OpenOnDesktop(QUrl::fromLocalFile(ui::ToQt(path))); };
        if (platform::FileExists(path))
            commands.Add(std::move(command));
    };
    addBook({cmd::Help, "&Help Topics", "help", QKeySequence::HelpContents}, "Sarnet.chm");
    addBook({cmd::HelpUsage, "&Using Help"}, "howtouse.chm");

    if (const auto site = ReadInstallInfo("WebSite")) {
        commands.Add({.id = cmd::WebSite, .text = "&Web Site", .icon = "web", .run = [site] {
                          OpenOnDesktop(QUrl::fromUserInput(ui::ToQt(*site)));
                      }});
    }
    commands.Add({.id = cmd::About,
                  .text = "&About " + GetAppTitle() + "...",
                  .icon = "info",
                  .run = [&workspace] {
                      const auto& contact = workspace.GetStation().Values().Contact;
                      ShowAboutBox(&workspace, contact.Contact, contact.Company,
                                   workspace.GetStation().Tree().GetSettingString(
                                       "JOB/JOBDEFAULTS/DEFAULTDIR"));
                  }});
}

} // namespace

void AddFrameCommands(Workspace& workspace)
{
    ui::CommandTable& commands = workspace.Commands();
    const auto anyOpen = [&workspace] { return workspace.Active() != nullptr; };

    commands.Add({.id = cmd::FileNew,
                  .text = "&New...",
                  .icon = "new",
                  .shortcut = QKeySequence::New,
                  .hint = "Create a new document",
                  .run = [&workspace] { NewDocument(workspace); }});
    commands.Add({.id = cmd::FileOpen,
                  .text = "&Open...",
                  .icon = "open",
                  .shortcut = QKeySequence::Open,
                  .hint = "Open an existing document",
                  .run = [&workspace] { OpenDocument(workspace); }});
    commands.Add({.id = cmd::OpenJob, .text = "&Open Job...", .icon = "open", .run = [&commands] {
                      commands.Run(cmd::FileOpen);
                  }});
    commands.Add({.id = cmd::FileClose,
                  .text = "&Close",
                  .icon = "close",
                  .shortcut = QKeySequence("Ctrl+W"),
                  .hint = "Close the active window",
                  .run = [&workspace] { workspace.Close(*workspace.Active()); },
                  .enabled = anyOpen});
    commands.Add({.id = cmd::Cascade,
                  .text = "&Cascade",
                  .icon = "cascade",
                  .run = [&workspace] { workspace.Cascade(); },
                  .enabled = anyOpen});
    commands.Add({.id = cmd::TileWindows,
                  .text = "&Tile",
                  .icon = "tile",
                  .run = [&workspace] { workspace.Tile(); },
                  .enabled = anyOpen});
    // A window whose pages are the information bar's enables this command with its own entry;
    // the frame alone has nothing to print.
    commands.Add({.id = cmd::Print,
                  .text = "&Print...",
                  .icon = "print",
                  .shortcut = QKeySequence::Print,
                  .hint = "Print what the information bar shows",
                  .run = [&workspace] { workspace.PrintInfoBar(); },
                  .enabled = [] { return false; }});
    AddHelpCommands(workspace);
}

} // namespace shopfloor::shell
