#include "shopfloor/output/drawing_checks.h"

#include "graphics/drawing/page.h"
#include "graphics/pens/pen_table.h"
#include "imaging/vectorcode/juv_header.h"
#include "platform/error.h"
#include "platform/messenger.h"
#include "platform/text.h"
#include "shopfloor/input/cad/dwg_libraries.h"
#include "shopfloor/input/input_processor.h"
#include "shopfloor/jobs/job.h"
#include "shopfloor/output/run_context.h"
#include "uistrings/print_run.h"

namespace shopfloor::output {
namespace {

using platform::Answer;
using platform::Buttons;
using platform::Message;
using records::Image;

/// Such as "3, 7, "; empty for a drawing that is no vector code.
std::string PensWithoutWidth(Image& drawing)
{
    const auto* header = drawing.DecoderState.Get<imaging::JuvHeader>();
    if (header == nullptr)
        return {};
    const graphics::PenTable table = graphics::MapPenImage(drawing);
    std::string list;
    for (std::size_t pen = 0; pen < table.pens.size(); ++pen) {
        if (header->pensUsed[pen] && table.pens[pen].width == 0)
            list += fmt::format("{}, ", pen);
    }
    return list;
}

/// Several texts as one, under the number of the first.
Answer AskWarning(std::initializer_list<Message> parts, Buttons buttons)
{
    Message whole(parts.begin()->number, {});
    for (const Message& part : parts)
        whole.text += part.text;
    return platform::Ask(whole, buttons, platform::Icon::Warning);
}

bool PassesPenCheck(Image& drawing)
{
    const std::string pens = PensWithoutWidth(drawing);
    return pens.empty() || AskWarning({msg::PenCheckOf(drawing.FileName), msg::PensWithoutWidth,
                                       pens, msg::StopAtPens},
                                      Buttons::YesNo) != Answer::Yes;
}

bool PassesExtentCheck(const Image& drawing, const Image& onPaperOf)
{
    const auto outside = OutsideOfPaper(drawing, onPaperOf);
    return !outside || AskWarning({*outside, msg::StopAtExtents}, Buttons::YesNo) != Answer::Yes;
}

bool CheckOne(jobs::Job& job, Image& drawing)
{
    if (!drawing.Visible)
        return true;
    Image* converted = &drawing;
    const ConversionResult result = job.ConvertImage(converted);
    const Image& paper = converted->Parent() ? *converted->Parent() : *converted;
    const bool passed = result.ready
                            ? PassesPenCheck(*converted) && PassesExtentCheck(*converted, paper)
                            : result.code != ConversionStopped;
    drawing.Close();
    return passed;
}

bool CanConvertCad(jobs::JobContext& context, records::FileFormat format)
{
    if (context.Values().Cad.UseR14)
        return true;
    DwgLibraries& libraries = context.Input().Dwg();
    return libraries.LoadDwgConverterLibrary() &&
           (format != records::FileFormat::Dwg2004 || libraries.Processing() != nullptr);
}

bool IsLayered(const Image& drawing)
{
    return drawing.Visible &&
           (drawing.FileFormat == records::FileFormat::Rzm || drawing.Container() != nullptr);
}

} // namespace

std::optional<Message> OutsideOfPaper(const Image& drawing, const Image& onPaperOf)
{
    // Rounding can put an edge a dot or two beyond a paper that it was fitted to.
    constexpr int Slack = 2;
    Image placed = graphics::MemberOnPaperOf(drawing, onPaperOf);
    placed.RenderScale = 1;
    SetPaperResolution(placed, records::BaseDpi);
    const graphics::View paper = graphics::PaperView(placed);
    const graphics::Rect lies = graphics::TransformOf(placed, paper)
                                    .ConvertRect({placed.ExtentLeft, placed.ExtentTop,
                                                  placed.ExtentRight, placed.ExtentBottom});
    if (std::min(lies.left, lies.top) >= -Slack && lies.right <= paper.width + Slack &&
        lies.bottom <= paper.height + Slack)
        return std::nullopt;
    const auto inches = [](int dots) {
        return platform::LocalNumber(static_cast<double>(dots) / records::BaseDpi, 2);
    };
    return msg::DrawingOutsidePaper(drawing.FileName, inches(lies.left), inches(lies.top),
                                    inches(lies.right), inches(lies.bottom));
}

const Image* FindDrawingWithoutCadLibrary(const jobs::Job& job)
{
    for (const auto& drawing : job.Drawings()) {
        if (IsPrintable(*drawing) && records::IsCad(drawing->FileFormat) &&
            !CanConvertCad(job.Context(), drawing->FileFormat))
            return drawing.get();
    }
    return nullptr;
}

void ConfirmPens(Image& drawing)
{
    const std::string pens = PensWithoutWidth(drawing);
    if (!pens.empty() && AskWarning({msg::PensWithoutWidth, pens, msg::PrintWithoutPens},
                                    Buttons::OkCancel) == Answer::Cancel)
        throw platform::Cancelled();
}

bool CheckDrawing(jobs::Job& job, Image& drawing)
{
    return !drawing.Visible || (CheckOne(job, drawing) &&
                                std::ranges::all_of(drawing.Members(), [&](const auto& member) {
                                    return CheckOne(job, *member);
                                }));
}

void CheckDrawings(jobs::Job& job)
{
    // By position, because a conversion adds pages behind its drawing.
    for (std::size_t index = 0; index < job.Drawings().size(); ++index)
        CheckDrawing(job, *job.Drawings()[index]);
    platform::Tell(msg::CheckFinished);
}

bool CanPrintImageAlone(const Image& drawing)
{
    const auto layered = [](const auto& member) { return IsLayered(*member); };
    return !drawing.Visible ||
           !(IsLayered(drawing) || (drawing.Parent() && IsLayered(*drawing.Parent())) ||
             std::ranges::any_of(drawing.Members(), layered));
}

} // namespace shopfloor::output
