// The device of screens, previews and desktop printers: a picture in memory.
#pragma once

#include "graphics/vector/device_sink.h"

#include <QImage>
#include <QPainter>

namespace graphics {

inline QRgb ToRgb(Colour colour)
{
    return qRgb(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

/// Page pixel (0, 0) is the picture's top left. Needs no display and no application object.
class PainterSink final : public DeviceSink {
public:
    /// Draws over what the picture holds, and converts it to RGB32 if need be. No other painter may
    /// be active on it while the sink exists.
    explicit PainterSink(QImage& picture);

    void SelectPen(const DevicePen& pen) override;
    void Polyline(std::span<const PathPoint> points) override;
    void Dot(Point at) override;
    void FillPolygon(std::span<const PathPoint> points) override;
    void FocusRect(const Rect& area) override;
    bool IsPlotWriter() const override { return false; }

private:
    enum class Merge { Copy, And, Or, Xor, NotXor };

    /// Every merge of a colour comes to `(pixel & keep) ^ flip`.
    struct Blend {
        QRgb keep = 0;
        QRgb flip = 0;

        static Blend Of(Merge merge, QRgb colour);
        void Apply(QRgb& pixel) const { pixel = (pixel & keep) ^ flip; }
    };

    static Merge MergeOf(const DevicePen& pen);
    QRgb& PixelAt(Point p) const { return pixels_[p.y * stride_ + p.x]; }
    void Paint(Point p, const Mask* mask) const;
    void DrawThinLine(Point from, Point to, bool withLast) const;
    void DrawWideLines(std::span<const PathPoint> points);

    QImage& picture_;
    QRgb* pixels_;
    std::ptrdiff_t stride_;
    Rect bounds_;

    DevicePen pen_;
    Blend ink_;
    Blend background_;
    const Mask* penMask_ = nullptr; ///< null: solid

    QPainter painter_; ///< begun by the first wide line
    bool painterHasPen_ = false;
};

} // namespace graphics
