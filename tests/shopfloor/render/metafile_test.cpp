#include "shopfloor/render/metafile.h"

#include <QImage>

#include <gtest/gtest.h>

namespace shopfloor::render {
namespace {

struct FrameCase {
    int width;
    int height;
    int dotsPerMetre;
    int frameRight; ///< In hundredths of a millimetre.
    int frameBottom;
};

TEST(Metafile, ItsFrameHasThePicturesSizeOnPaper)
{
    // 400 and 96 dots per inch; a frame of whole millimetres per dot would be off by several.
    for (const FrameCase& expected :
         {FrameCase{400, 200, 15'748, 2540, 1270}, FrameCase{1000, 10, 3780, 26'455, 265}}) {
        QImage picture(expected.width, expected.height, QImage::Format_RGB32);
        picture.fill(Qt::white);
        picture.setDotsPerMeterX(expected.dotsPerMetre);
        picture.setDotsPerMeterY(expected.dotsPerMetre);

        const platform::Bytes metafile = EncodeMetafile(picture);
        platform::ByteReader header(metafile, 24);
        EXPECT_EQ(header.I32(), 0);
        EXPECT_EQ(header.I32(), 0);
        EXPECT_EQ(header.I32(), expected.frameRight) << expected.dotsPerMetre;
        EXPECT_EQ(header.I32(), expected.frameBottom) << expected.dotsPerMetre;
    }
}

} // namespace
} // namespace shopfloor::render
