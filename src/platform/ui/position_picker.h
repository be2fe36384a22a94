// Nine picture buttons that choose a place on a sheet.
#pragma once

#include <QWidget>

class QButtonGroup;

namespace platform::ui {

/// Positions run from 0 (top left) to 8 (bottom right), row by row.
class PositionPicker : public QWidget {
    Q_OBJECT
public:
    static constexpr int None = -1;

    explicit PositionPicker(QWidget* parent = nullptr);

    int Position() const;
    void SetPosition(int position);

signals:
    void Changed();

private:
    QButtonGroup* buttons_;
};

} // namespace platform::ui
