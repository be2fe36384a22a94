#include "netpublish/ui/window_helpers.h"

#include "netpublish/help.h"
#include "netpublish/resources.h"
#include "netpublishl/netpublishl.h"
#include "platform/ui/boxes.h"
#include "platform/ui/modal.h"

#include <QWidget>

namespace netpublish::ui::helpers {

namespace pui = platform::ui;

QWidget* OwnerWidget(std::intptr_t owner)
{
    if (owner) {
        if (QWidget* found = QWidget::find(static_cast<WId>(owner)))
            return found;
    }
    return pui::FrontWindow();
}

void Warn(QWidget* owner, const platform::Message& text)
{
    (void)pui::ShowBox({.message = text,
                        .buttons = platform::Buttons::Ok,
                        .icon = platform::Icon::Warning,
                        .caption = Text(netpubtext::Caption).text},
                       owner);
}

void ShowHelpTopic(QWidget* owner, std::uint32_t topic)
{
    if (platform::Failed(ShowHelpContext(HelpBook, topic, true)))
        Warn(owner, Text(netpubtext::NoHelpFile));
}

} // namespace netpublish::ui::helpers
