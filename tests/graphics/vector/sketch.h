// Small drawings for the renderers' tests.
#pragma once

#include "../raster/page.h"
#include "graphics/pens/pen_document.h"
#include "graphics/vector/band_renderer.h"
#include "imaging/vectorcode/encoder.h"

namespace graphics {

/// Vector code whose units are page pixels, with black pens whose ends go round, square, flat.
struct Sketch : imaging::Encoder {
    Sketch(int width, int height) : Encoder(400, "sketch", 0)
    {
        scene.clip = scene.extents = {0, 0, width, height};
        scene.transform.placement.bandWidth = width;
        scene.transform.placement.bandHeight = height;
        scene.pens = PenTable(NewPenSet(false, records::PenMapping(0x1F)));
        scene.pens.maxWidth = MaxLineWidth;
        for (std::size_t number = 0; number < scene.pens.pens.size(); ++number) {
            scene.pens.pens[number].colour = Black;
            scene.pens.pens[number].shape = records::PenShape((number + 2) % 3);
        }
    }

    void Line(Point from, Point to)
    {
        MoveTo(from.x, from.y);
        DrawTo(to.x, to.y);
    }

    void Area(const std::vector<Point>& points)
    {
        std::vector<imaging::JuvVertex> vertices;
        for (const Point point : points)
            vertices.push_back({{point.x, point.y}, vertices.empty()});
        Polygon(vertices);
    }

    void Box(const Rect& r)
    {
        Area({{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}});
    }

    /// Ends the drawing.
    const VectorScene& Scene()
    {
        if (code.empty())
            code = Finish();
        scene.code = code;
        return scene;
    }

    TestPage Render(int bandRows = MaxCoordinate, const RasterBlockPlacer& placeBlock = {})
    {
        const DisplayList list = DecodeForBands(Scene(), {}, placeBlock);
        TestPage page(scene.extents.right, scene.extents.bottom);
        for (int top = 0; top < page.height; top += bandRows)
            list.Render(page.Band(top, bandRows));
        return page;
    }

    std::vector<std::uint8_t> code;
    VectorScene scene;
};

} // namespace graphics
