// The drawings of a job as the receipt lists them, in the real drawing objects of the library.
#include "platform/text.h"
#include "shopfloor/jobs/job.h"
#include "shopfloor/settings/configuration.h"
#include "shopfloor/workorders/drawing_info.h"
#include "support/folders.h"
#include "support/shell.h"

#include <gtest/gtest.h>

namespace shopfloor::workorders {
namespace {

using orderforms::IKzwVuDrawingInfo;
using platform::HRESULT;
using platform::Variant;

std::string Text(const Variant& drawing, HRESULT (IKzwVuDrawingInfo::*get)(Variant*))
{
    const auto* unknown = drawing.GetIf<platform::Ptr<platform::IUnknown>>();
    EXPECT_TRUE(unknown && *unknown);
    const auto info = unknown->As<IKzwVuDrawingInfo>();
    Variant value;
    EXPECT_EQ((info.Get()->*get)(&value), platform::S_OK);
    std::string text;
    EXPECT_EQ(value.ConvertTo(text), platform::S_OK);
    return text;
}

TEST(DrawingInfo, EachKnownDrawingIsDescribedInTheJobsOrder)
{
    Configuration configuration = Configuration::Start();
    jobs::JobContext context{configuration};
    jobs::Job job(context);
    Variant drawings;
    ASSERT_TRUE(PImageToKzwVuDrawingInfo(job, drawings));
    EXPECT_TRUE(drawings.IsEmpty()) << "no drawing, no array";

    test::Shell("convert -size 220x170 xc:white -units PixelsPerInch -density 20 -type bilevel "
                "-compress group4 a.tif");
    records::Image& full = *job.AddFile(test::Scratch("a.tif"));
    full.Scale = 1.0;
    full.PaperFollowsScale = true;
    full.Copies = 3;
    records::Image& reduced = *job.AddFile(test::Scratch("a.tif"));
    reduced.Scale = 0.75;
    reduced.PaperFollowsScale = false;
    reduced.PassThrough = 1;
    job.AddFile(test::WriteScratch("unknown.xyz", ""))->FileFormat = records::FileFormat::None;

    ASSERT_TRUE(PImageToKzwVuDrawingInfo(job, drawings));
    const auto* list = drawings.GetIf<Variant::Array>();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2u) << "a drawing that is not known is left out";
    EXPECT_EQ(Text((*list)[0], &IKzwVuDrawingInfo::get_FileName), test::Scratch("a.tif").string());
    EXPECT_EQ(Text((*list)[0], &IKzwVuDrawingInfo::get_Copies), "3");
    EXPECT_EQ(Text((*list)[0], &IKzwVuDrawingInfo::get_Zoom), "Full size");
    EXPECT_EQ(Text((*list)[1], &IKzwVuDrawingInfo::get_Zoom), " 75.0%");
    EXPECT_EQ(Text((*list)[0], &IKzwVuDrawingInfo::get_Color), "No");
    EXPECT_EQ(Text((*list)[1], &IKzwVuDrawingInfo::get_Color), "Yes") << "the pass-through mark";
}

TEST(DrawingInfo, SizesAreNamedFromTheirDotsAsTheReceiptWantsThem)
{
    Configuration configuration = Configuration::Start();
    configuration.Values.Drawing.Units = records::Units::Inches;
    jobs::JobContext context{configuration};
    jobs::Job job(context);
    const PaperSizes& papers = configuration.Papers;
    const std::string letter = papers.PaperSizeList()[*papers.FindPaperSize({4400, 3400})].Name;

    // A drawing of 11 x 8.5 inches at 20 dpi, on paper of half that size at 800 dpi.
    records::Image& drawing = *job.AddFile(test::WriteScratch("a.plt", ""));
    drawing.Prepared = true;
    drawing.Width = 220;
    drawing.Height = 170;
    drawing.HorzDPI = drawing.VertDPI = 20;
    drawing.PaperWidth = 4400;
    drawing.PaperHeight = 3400;
    drawing.PaperHorzDPI = drawing.PaperVertDPI = 800;
    drawing.Scale = 0;
    drawing.Media = records::Media::FilmHeavy;
    records::Image& label = *job.AddFile(test::WriteScratch("b.plt", ""));
    label.FileFormat = records::FileFormat::Label;
    label.Scale = 2.0;
    label.PaperFollowsScale = true;

    Variant drawings;
    ASSERT_TRUE(PImageToKzwVuDrawingInfo(job, drawings));
    const auto& list = *drawings.GetIf<Variant::Array>();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(Text(list[0], &IKzwVuDrawingInfo::get_DrawingSize), " " + letter);
    EXPECT_EQ(Text(list[0], &IKzwVuDrawingInfo::get_PaperSize), "5.50 x 4.25 in");
    EXPECT_EQ(Text(list[0], &IKzwVuDrawingInfo::get_SizeString), " " + letter)
        << "the paper's dots taken for 400ths of an inch";
    EXPECT_EQ(Text(list[0], &IKzwVuDrawingInfo::get_Zoom), "Fit 5.5 x 4.25");
    EXPECT_EQ(Text(list[0], &IKzwVuDrawingInfo::get_Media), "Heavy film");
    EXPECT_EQ(Text(list[1], &IKzwVuDrawingInfo::get_DrawingSize), "As the text needs")
        << "a label not yet laid out";
    EXPECT_EQ(Text(list[1], &IKzwVuDrawingInfo::get_Zoom), "Double size");

    // The operator reads every number with his own separator.
    platform::SetDecimalSeparatorSource([] { return std::string(","); });
    ASSERT_TRUE(PImageToKzwVuDrawingInfo(job, drawings));
    platform::SetDecimalSeparatorSource(nullptr);
    const auto& local = *drawings.GetIf<Variant::Array>();
    EXPECT_EQ(Text(local[0], &IKzwVuDrawingInfo::get_PaperSize), "5,50 x 4,25 in");
    EXPECT_EQ(Text(local[0], &IKzwVuDrawingInfo::get_Zoom), "Fit 5,5 x 4,25");
}

} // namespace
} // namespace shopfloor::workorders
