// The About box.
#pragma once

#include <string>

class QWidget;

namespace shopfloor::shell {

/// The user and company that the installation recorded take the place of those given. Its button
/// shows the system information, with the files of `jobFolder`.
void ShowAboutBox(QWidget* owner, const std::string& user, const std::string& company,
                  const std::string& jobFolder);

} // namespace shopfloor::shell
