// The windows that the web document object opens besides those of the publishing object: the
// navigation in its form for small-format documents, the timed boxes that show a result or ask
// before a document is replaced, and the choice of the publishing form. The windows of web
// publishing install them; without them the navigation cannot start, a timed box answers its
// default at once, and the choice of form ends as cancelled.
#pragma once

#include "netpublish/publish_windows.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace netpublish {

/// A button of a timed box, as the publishing object's boxes have them.
using TimedChoice = TimedButton;

class WebDocWindows {
public:
    virtual ~WebDocWindows() = default;
    /// The navigation dialog without an owner, thumbnails off at the start, with the details of a
    /// specification.
    virtual NavigationEnd RunSpecificationNavigation(const NavigationResult& input,
                                                     PublishContext& output) = 0;
    /// A box without an owner, above other windows; the pressed button's result, or the default's
    /// once `timeoutMs` have passed.
    virtual std::int32_t AskTimed(const std::string& caption, const std::string& text,
                                  int timeoutMs, std::span<const TimedChoice> buttons) = 0;
    /// True for a small-format document, false for a layered document; none after Cancel.
    virtual std::optional<bool> AskPublishChoice() = 0;
};

/// Installs the process's windows, or none, and gives the previous ones.
WebDocWindows* SetWebDocWindows(WebDocWindows* windows);
WebDocWindows* CurrentWebDocWindows();

} // namespace netpublish
