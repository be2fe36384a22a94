// The top of the Configuration Manager: an icon in a ring, a title on a rule, and a description.
#pragma once

#include <QWidget>

class QLabel;

namespace prefhost {

class Heading final : public QWidget {
public:
    explicit Heading(QWidget* parent);

    void Set(const QIcon& icon, const QString& title, const QString& description);

private:
    void paintEvent(QPaintEvent* event) override;

    QLabel* icon_;
    QLabel* title_;
    QLabel* description_;
};

} // namespace prefhost
