// The painter of the windows that lay out their own printed pages: a job log's reports, the
// accounting records, a queue's listing.
#pragma once

#include "platform/message.h"

#include <QPainter>

#include <functional>
#include <string_view>

class QPagedPaintDevice;

namespace shopfloor::shell {

/// Opens the pages of a print or of its preview, begins each page after the first and ends the
/// print. Every failure throws `platform::Error` with the message that `failure` makes of what
/// went wrong, so that a print that did not come out is never taken for one that did.
class PagePainter {
public:
    using FailureText = std::function<platform::Message(std::string_view reason)>;

    PagePainter(QPagedPaintDevice& pages, FailureText failure);
    PagePainter(const PagePainter&) = delete;
    PagePainter& operator=(const PagePainter&) = delete;

    [[nodiscard]] QPainter& Painter() { return painter_; }

    /// Sets the application's font at a size that gives `linesPerInch` lines to the inch.
    void UseLinesPerInch(int linesPerInch);

    /// The first call begins the page that the pages opened with; each later one a new page.
    void BeginPage();

    /// Ends the print, which only then is sent.
    void Finish();

private:
    QPagedPaintDevice& pages_;
    FailureText failure_;
    QPainter painter_;
    bool started_ = false;
};

} // namespace shopfloor::shell
