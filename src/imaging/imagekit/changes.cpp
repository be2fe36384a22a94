#include "imaging/imagekit/changes.h"

#include "platform/text.h"

namespace imagekit {
namespace {

using records::FileFormat;

constexpr int ScaleToFit = 1;
constexpr std::uint32_t QuarterTurn = 90;

/// The CAD formats whose conversion depends on the paper and the units.
bool ConvertsForPaper(const ImageNode& image)
{
    const FileFormat format = image.source.format;
    return format == FileFormat::Dxf || format == FileFormat::DwgR14 ||
           format == FileFormat::Dwg2000;
}

bool HasLabel(const ImageNode& top)
{
    for (const ImageNode* child = top.next; child; child = child->next) {
        if (child->source.format == FileFormat::Label)
            return true;
    }
    return false;
}

int StateAfterMoving(const ImageNode& image)
{
    const bool converted = image.processState == Converted || image.processState == Placed;
    return converted ? Converted : Unprocessed;
}

void SetStateWithChildren(ImageNode& top, int state)
{
    for (ImageNode* image = &top; image; image = image->next)
        image->processState = state;
}

void InvalidateTop(ImageNode& top, Change change)
{
    switch (change) {
    case Change::None: break;
    case Change::Placement: SetStateWithChildren(top, StateAfterMoving(top)); break;
    case Change::Content: SetStateWithChildren(top, Unprocessed); break;
    case Change::Paper:
        if (!ConvertsForPaper(top))
            SetStateWithChildren(top, StateAfterMoving(top));
        else if (top.cad.plot.scaleMode == ScaleToFit)
            top.processState = Unprocessed;
        else
            top.processState = StateAfterMoving(top);
        break;
    case Change::DocumentText:
        if (HasLabel(top))
            SetStateWithChildren(top, Unprocessed);
        else
            top.processState = StateAfterMoving(top);
        break;
    }
}

} // namespace

void Invalidate(ImageNode& image, Change change)
{
    if (!image.parent)
        InvalidateTop(image, change);
    else if (change == Change::Paper)
        image.parent->processState = Unprocessed;
    else if (change != Change::None)
        SetStateWithChildren(*image.parent, Unprocessed);
}

bool Store(ImageNode& image, Text& field, const TextArgument& argument, const TextRule& rule)
{
    if (!argument.Fits(rule.maxLength) || (argument.isNull && rule.null == rules::IsRefused))
        return false;

    const std::string& text = argument.text.Narrow();
    const bool same = field.Narrow() == text;
    const bool counts =
        rule.otherCase == rules::IsAChange ? !same : !platform::EqualsNoCase(field.Narrow(), text);
    if (counts || (!same && rule.otherCase == rules::IsStored))
        field = argument.text;
    if (counts || argument.isNull)
        Invalidate(image, rule.change);
    return true;
}

bool SetRotation(ImageNode& image, std::uint32_t& field, std::uint32_t degrees)
{
    return degrees % QuarterTurn == 0 && Store(image, field, degrees, Change::Placement);
}

void SetDrawingUnits(ImageNode& image, int units)
{
    image.drawingUnits = units;
    if (ConvertsForPaper(image))
        Invalidate(image, Change::Content);
}

} // namespace imagekit
