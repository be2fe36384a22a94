// The scanner's live preview and status texts.
#pragma once

#include "peers/printhost/engine_library.h"

#include <QWidget>

class QLabel;

namespace peers {

class ScannerPage final : public QWidget {
public:
    explicit ScannerPage(const EngineLibrary& engine);

    void Refresh();

private:
    const EngineLibrary& engine_;
    QLabel* preview_;
    std::vector<std::pair<plotengine::ScanText, QLabel*>> texts_;
};

} // namespace peers
