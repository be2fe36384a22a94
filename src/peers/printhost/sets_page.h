// The engine's master list of sets, from which the operator can remove one.
#pragma once

#include "peers/printhost/engine_library.h"

#include <QWidget>

class QPushButton;
class QTreeWidget;

namespace peers {

class SetsPage final : public QWidget {
public:
    explicit SetsPage(const EngineLibrary& engine);

    void Refresh();
    [[nodiscard]] int SetCount() const;

private:
    /// 0 when none is selected.
    [[nodiscard]] std::uint32_t SelectedSet() const;

    const EngineLibrary& engine_;
    QTreeWidget* list_;
    QPushButton* remove_;
};

} // namespace peers
