// A line for a number, with optional arrows. Unlike a spin box it never corrects what is typed, so
// that its owner can say what is wrong with it.
#pragma once

#include <QAbstractSpinBox>
#include <QLineEdit>

#include <functional>

namespace platform::ui {

class NumberEdit final : public QAbstractSpinBox {
public:
    /// Gives the text that follows from a text and a number of steps up.
    using Stepper = std::function<QString(const QString& text, int steps)>;

    explicit NumberEdit(QWidget* parent = nullptr) : QAbstractSpinBox(parent) {}

    QLineEdit* Line() const { return lineEdit(); }

    /// Without one there are no arrows.
    void SetStepper(Stepper stepper)
    {
        stepper_ = std::move(stepper);
        setButtonSymbols(stepper_ ? UpDownArrows : NoButtons);
    }

    void stepBy(int steps) override
    {
        if (stepper_)
            Line()->setText(stepper_(text(), steps));
    }

private:
    StepEnabled stepEnabled() const override
    {
        return stepper_ ? StepUpEnabled | StepDownEnabled : StepNone;
    }

    Stepper stepper_;
};

} // namespace platform::ui
