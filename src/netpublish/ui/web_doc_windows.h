// The windows of the web document object: its navigation, its timed boxes and the choice of the
// publishing form.
#pragma once

#include "netpublish/web_doc_windows.h"
#include "platform/ui/form_dialog.h"

namespace netpublish::ui {

/// Two buttons for the form of publishing: Run is true once one is pressed, and SmallFormat says
/// which.
class CPublishChoiceDlg final : public platform::ui::FormDialog {
    Q_OBJECT
public:
    explicit CPublishChoiceDlg(QWidget* owner = nullptr);

    /// The PDF document's button was pressed, not the layered document's.
    bool SmallFormat() const { return smallFormat_; }

private:
    bool smallFormat_ = false;
};

class NetPublishWebDocWindows final : public WebDocWindows {
public:
    NavigationEnd RunSpecificationNavigation(const NavigationResult& input,
                                             PublishContext& output) override;
    std::int32_t AskTimed(const std::string& caption, const std::string& text, int timeoutMs,
                          std::span<const TimedChoice> buttons) override;
    std::optional<bool> AskPublishChoice() override;
};

} // namespace netpublish::ui
