// The drawings of a job as the receipt lists them, in the real drawing objects of the library.
#include "shopfloor/jobs/job.h"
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
    EXPECT_FALSE(Text((*list)[0], &IKzwVuDrawingInfo::get_PaperSize).empty());
}

} // namespace
} // namespace shopfloor::workorders
