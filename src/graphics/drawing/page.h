// A page, or a window's view of one, with the drawings on it placed and ready to be drawn.
//
//     Page page({width, height}, options);
//     page.Add(drawing);
//     page.AddMembers(drawing);
//     RenderBands(page, [&](const records::BitmapHead& band, int firstRow) { ... });
#pragma once

#include "graphics/drawing/drawing_file.h"
#include "graphics/drawing/placement.h"
#include "graphics/render_options.h"

namespace graphics {

class DeviceSink;
class Layer;
struct PenTable;

struct PageOptions {
    RenderOptions render;
    /// For drawings that are not open yet. Its `labels` also fill in the keywords of the page.
    OpenOptions open;
    /// False leaves out the content of CALS, TIFF and vector drawings; labels are still drawn.
    bool drawContents = true;
    /// False ignores `WhiteOutFlag`, for viewers that only frame the window.
    bool whiteOut = true;
    /// Taken off every drawing's x origin, in its own dots.
    int xShift = 0;
    /// May change the pens of a vector drawing, as its plot-control file does.
    std::function<void(const records::Image&, PenTable&)> adjustPens;
};

class Page {
public:
    explicit Page(const View& view, PageOptions options = {});
    Page(Page&&) noexcept;
    ~Page();

    /// Puts a drawing over those already there, without its members. The page keeps what it needs
    /// of it and leaves it unchanged.
    ///
    /// With a `sink`, the lines and areas of vector code go to it now, and only the raster blocks
    /// stay for the bands. Throws when the drawing cannot be opened, decoded or rendered, and
    /// platform::Cancelled when `render.cancelRequested` stops it.
    void Add(const records::Image& drawing, DeviceSink* sink = nullptr);

    /// Adds the visible members of `drawing`, each on its paper and at its `RenderScale`.
    void AddMembers(const records::Image& drawing, DeviceSink* sink = nullptr);

    /// What the keywords of every label refer to. Unless it is set, that is the first drawing
    /// added.
    void SetLabelSubject(LabelSubject subject) { subject_ = std::move(subject); }

    int Width() const { return view_.width; }
    int Height() const { return view_.height; }

    /// False when nothing would be inked in bands, as when everything has gone to a sink.
    bool NeedsBands() const { return needsBands_; }
    /// False when the bands should be drawn one after the other, because a file is decoded for
    /// them.
    bool DrawsInParallel() const { return parallel_; }

    /// The windows that are whitened in bands. What has gone to a sink is not blanked by that.
    const std::vector<Rect>& BlankedAreas() const { return blanked_; }

    /// Draws the page's rows from `firstRow` on over what `band` holds. Several threads may call
    /// it, and the pixels do not depend on how the page is cut. Throws when raster data is damaged.
    void Draw(const records::BitmapHead& band, int firstRow) const;

private:
    records::BandPlacement Place(const records::Image& drawing) const;
    void AddLabel(records::Image& drawing);
    void AddVectorCode(records::Image& drawing, DeviceSink* sink);
    void AddInk(std::unique_ptr<const Layer> layer);

    View view_;
    PageOptions options_;
    std::optional<LabelSubject> subject_;
    std::vector<std::unique_ptr<const Layer>> layers_;
    std::vector<Rect> blanked_;
    bool needsBands_ = false;
    bool parallel_ = true;
};

/// The whole paper of a drawing, at its `RenderScale`.
[[nodiscard]] View PaperView(const records::StoredImage& drawing);

/// What a label is inked with: its own pattern, or else that of pen 0.
[[nodiscard]] records::RasterFill FillOfLabel(const records::LABEL_INFO& label,
                                              const PenTable& pens, const RenderOptions& options);

/// A copy of `member`, without its own members, that lies on the paper of `drawing`. A raster or
/// vector member takes the drawing's scale and place: its origin lies on the drawing's, its dots
/// the same size on the paper as theirs are, and vector code has its y axis from the drawing's
/// lower edge up.
[[nodiscard]] records::Image MemberOnPaperOf(const records::Image& member,
                                             const records::Image& drawing);

} // namespace graphics
