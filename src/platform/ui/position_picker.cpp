#include "platform/ui/position_picker.h"

#include "platform/ui/icons.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QToolButton>

#include <array>

namespace platform::ui {
namespace {

constexpr int Columns = 3;
constexpr std::array Names{"Top left",     "Top centre",  "Top right",     "Middle left", "Centre",
                           "Middle right", "Bottom left", "Bottom centre", "Bottom right"};

} // namespace

PositionPicker::PositionPicker(QWidget* parent) : QWidget(parent), buttons_(new QButtonGroup(this))
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins({});
    grid->setSpacing(2);
    grid->setColumnStretch(Columns, 1);
    for (int position = 0; position < std::ssize(Names); ++position) {
        auto* button = new QToolButton;
        button->setObjectName(QString("position%1").arg(position));
        button->setToolTip(Names[static_cast<size_t>(position)]);
        button->setAccessibleName(button->toolTip());
        button->setCheckable(true);
        connect(button, &QToolButton::toggled, button,
                [button](bool on) { button->setIcon(on ? LoadIcon("stamp") : QIcon()); });
        buttons_->addButton(button, position);
        grid->addWidget(button, position / Columns, position % Columns);
    }
    setFocusProxy(buttons_->button(0));
    connect(buttons_, &QButtonGroup::idClicked, this, &PositionPicker::Changed);
}

int PositionPicker::Position() const
{
    return buttons_->checkedId();
}

void PositionPicker::SetPosition(int position)
{
    buttons_->setExclusive(false);
    for (QAbstractButton* button : buttons_->buttons())
        button->setChecked(buttons_->id(button) == position);
    buttons_->setExclusive(true);
}

} // namespace platform::ui
