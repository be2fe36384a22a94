// The pages whose value is typed as numbers: INT, FLOAT and IP.
#pragma once

#include "prefhost/ui/value_page.h"

#include <optional>

class QSpinBox;

namespace platform::ui {
class NumberEdit;
}

namespace prefhost {

using platform::ui::NumberEdit;

/// Record is CIntValue or CFloatValue.
template <typename Record>
class NumberPage final : public ValuePage {
public:
    NumberPage();
    bool CanLeave() override;
    void Commit() override;

private:
    using Number = decltype(Record::value);

    void Load() override;
    QString TextOf(Number number) const;
    QString Stepped(const QString& text, int steps) const;
    /// None for a text that is no number of this kind.
    std::optional<Number> Typed() const;

    NumberEdit* edit_;
};

using CIntValuePage = NumberPage<CIntValue>;
using CFloatValuePage = NumberPage<CFloatValue>;

class CIpValuePage final : public ValuePage {
public:
    CIpValuePage();
    void Commit() override;

private:
    void Load() override;
    void ShowAddress(std::uint32_t address);
    std::uint32_t Address() const;

    std::array<QSpinBox*, 4> fields_{};
};

} // namespace prefhost
