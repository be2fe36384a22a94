#include "shopfloor/shell/ui/logo_window.h"

#include "platform/paths.h"
#include "platform/station.h"
#include "platform/ui/label.h"

#include <QSplashScreen>
#include <QTimer>

namespace shopfloor::shell {

void ShowLogoWindow(QWidget& mainFrame)
{
    constexpr std::chrono::milliseconds shownFor{1750};

    const QPixmap logo(platform::ui::ToQt(
        platform::ResolvePath(platform::JoinPath(platform::ProgramFolder(), "logo.bmp"))));
    if (logo.isNull())
        return;
    auto* window = new QSplashScreen(logo);
    window->setParent(&mainFrame, window->windowFlags());
    window->show();
    QTimer::singleShot(shownFor, window, &QObject::deleteLater);
}

} // namespace shopfloor::shell
