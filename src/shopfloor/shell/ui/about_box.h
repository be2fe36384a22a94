// The About box.
#pragma once

#include <string>

class QWidget;

namespace shopfloor::shell {

/// The user and company that the installation recorded take the place of those given.
void ShowAboutBox(QWidget* owner, const std::string& user, const std::string& company);

} // namespace shopfloor::shell
