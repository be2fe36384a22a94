// A small window, on top of all others, that says what is being sent.
#pragma once

#include "platform/ui/label.h"

#include <QDialog>

class QLabel;

namespace plotengine {

/// At most 40 characters: the path's first name, "...", and as many of its last names as fit.
[[nodiscard]] QString ShortenPath(const QString& path);

/// Made with `new`: it deletes itself when it is closed, by its owner or with Escape.
class CBusyDialog final : public QDialog {
public:
    explicit CBusyDialog(QWidget* owner = nullptr);

    void SetText(const platform::ui::Label& path, const platform::ui::Label& caption);

private:
    QLabel* text_;
};

} // namespace plotengine
