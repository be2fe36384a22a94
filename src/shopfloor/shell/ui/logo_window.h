// The logo that is shown for a moment at start-up.
#pragma once

class QWidget;

namespace shopfloor::shell {

/// Shows "logo.bmp" of the program folder, if the shop has put one there. It closes by itself.
void ShowLogoWindow(QWidget& mainFrame);

} // namespace shopfloor::shell
