// The windows of the web document object: its navigation, its timed boxes and the choice of the
// publishing form.
#pragma once

#include "netpublish/web_doc_windows.h"

namespace netpublish::ui {

class NetPublishWebDocWindows final : public WebDocWindows {
public:
    NavigationEnd RunSpecificationNavigation(const NavigationResult& input,
                                             PublishContext& output) override;
    std::int32_t AskTimed(const std::string& caption, const std::string& text, int timeoutMs,
                          std::span<const TimedChoice> buttons) override;
    std::optional<bool> AskPublishChoice() override;
};

} // namespace netpublish::ui
