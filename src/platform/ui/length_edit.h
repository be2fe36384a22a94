// An editor for a length, shown in the operator's units.
#pragma once

#include <QDoubleSpinBox>

#include <optional>

namespace platform::ui {

enum class LengthUnit { Inches, Millimetres };

inline constexpr double MillimetresPerInch = 25.4;

/// Shows inches to two places in steps of 0.1, millimetres whole in steps of 1. The length itself
/// is not rounded to what is shown, so it survives a change of units. A typed number outside the
/// range is brought into it.
class LengthEdit : public QDoubleSpinBox {
    Q_OBJECT
public:
    explicit LengthEdit(LengthUnit unit, QWidget* parent = nullptr);

    LengthUnit Unit() const { return unit_; }
    void SetUnit(LengthUnit unit);

    double Inches() const;
    void SetInches(double inches);
    /// In whole dots: millimetres are rounded up, so that they show again as typed, inches down.
    int Dots(int perInch) const;

    /// Without this call: from -1000 in either unit to 999 inches.
    void SetRangeInches(double minimum, double maximum);

    QValidator::State validate(QString& text, int& position) const override;
    double valueFromText(const QString& text) const override;
    QString textFromValue(double value) const override;

private:
    double UnitsPerInch() const;
    QString NumberIn(const QString& text) const;
    void ApplyUnit();

    LengthUnit unit_;
    std::optional<double> minimumInches_;
    double maximumInches_ = 999;
};

} // namespace platform::ui
