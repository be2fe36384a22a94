// The picture of the sheet that is being scanned, reduced 16 times each way.
#pragma once

#include "platform/bytes.h"

class QPainter;

namespace plotengine {

class ScanPreview {
public:
    static constexpr int Width = 3600;
    static constexpr int Height = 1200;
    static constexpr int Reduction = 16;

    void Clear();
    /// A set bit is white. Below its last row the preview goes on at the top.
    void AddLine(platform::ByteView line);
    [[nodiscard]] int Position() const { return position_; }

    /// Draws from column `left` and row `top` on; black before the first line.
    void DrawPreview(QPainter& painter, int left, int top) const;

private:
    [[nodiscard]] platform::ByteSpan Row(int row);

    platform::Bytes greys_;
    int position_ = 0;
};

} // namespace plotengine
