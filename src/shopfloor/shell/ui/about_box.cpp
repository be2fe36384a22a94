#include "shopfloor/shell/ui/about_box.h"

#include "platform/error.h"
#include "platform/files.h"
#include "platform/station.h"
#include "platform/text.h"
#include "platform/ui/form_dialog.h"
#include "platform/ui/icons.h"
#include "shopfloor/shell/install_info.h"
#include "shopfloor/shell/ui/system_info_dialog.h"
#include "uistrings/shell.h"

#include <QLabel>
#include <QPushButton>

#include <unistd.h>

namespace shopfloor::shell {
namespace {

namespace ui = platform::ui;

constexpr int Kilobyte = 1024;
constexpr int LogoSize = 72;

platform::Message FreeSpaceText()
{
    try {
        const std::string folder = platform::StationFolder();
        return msg::FreeKilobytes(platform::FreeDiskSpace(folder) / Kilobyte, folder);
    } catch (const platform::Error&) {
        return msg::FreeSpaceUnknown;
    }
}

} // namespace

void ShowAboutBox(QWidget* owner, const std::string& user, const std::string& company,
                  const std::string& jobFolder)
{
    ui::FormDialog dialog("About " + GetAppTitle(), owner);
    dialog.SetPicture(ui::LoadIcon("shopfloor").pixmap(LogoSize));
    // Nothing here to cancel; a hidden button would show again with the others.
    delete dialog.findChild<QPushButton*>("cancel");
    ui::Form& form = dialog.Fields();

    QLabel* product = form.AddValue("product", {}, GetAppTitle());
    QFont heading = product->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.6);
    product->setFont(heading);
    form.AddValue("purpose", {}, "Converts, shows, prints and accounts engineering drawings.");

    const std::string licensee(platform::Trim(ReadInstallInfo("UserName").value_or(user) + "\n" +
                                              ReadInstallInfo("Company").value_or(company)));
    if (!licensee.empty())
        form.AddValue("user", "Used by:", licensee);
    form.AddValue("memory", "Memory:",
                  msg::MemoryKilobytes(sysconf(_SC_PHYS_PAGES) * sysconf(_SC_PAGESIZE) / Kilobyte));
    form.AddValue("disk", "Disk:", FreeSpaceText())->setWordWrap(true);
    dialog.AddButton("systemInfo", msg::SystemInfoButton().text, [&dialog, jobFolder] {
        CSystemInfoDlg information(jobFolder, &dialog);
        information.Run();
    });
    dialog.Run();
}

} // namespace shopfloor::shell
