// The document's two flags, as two squares at the right of the scan dialog's status line.
#pragma once

#include "shopfloor/scan/document_mode.h"

#include <QWidget>

#include <optional>

namespace shopfloor::scan {

class DocumentFlags final : public QWidget {
public:
    DocumentFlags();

    void Show(const std::optional<DocumentInfo>& document);
    [[nodiscard]] bool First() const { return first_; }
    [[nodiscard]] bool Second() const { return second_; }

private:
    void paintEvent(QPaintEvent*) override;

    bool first_ = false;
    bool second_ = false;
};

} // namespace shopfloor::scan
