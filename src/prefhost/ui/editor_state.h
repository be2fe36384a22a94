// What the Configuration Manager remembers of itself, in the hidden keys below CONFIG_MAN.
#pragma once

#include "prefhost/settings_tree.h"

#include <QRect>

namespace prefhost {

struct EditorState {
    QRect window; ///< empty until the dialog has been closed once
    std::int32_t historyCount = 0;
    TextList history; ///< search texts, the latest first

    /// Creates the keys that are missing.
    static EditorState Load(CSettingsTree& settings);
    void Store(CSettingsTree& settings) const;

    void Remember(const std::string& searchText);
};

} // namespace prefhost
