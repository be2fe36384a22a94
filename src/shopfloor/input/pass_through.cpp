#include "shopfloor/input/pass_through.h"

#include "shopfloor/input/processing_keys.h"
#include "shopfloor/settings/settings.h"

namespace shopfloor {

using records::FileFormat;
using records::Image;

bool PassThroughRules::TypePassesThrough(FileFormat format) const
{
    return settings_.GetSettingBool(ProcessingKey(format, "PASS_THROUGH"));
}

bool PassThroughRules::IsPassThroughType(const Image& drawing) const
{
    return !drawing.Parent() && TypePassesThrough(drawing.FileFormat);
}

bool PassThroughRules::IsImagePassThrough(const Image& drawing) const
{
    return drawing.PassThrough != 0 && IsPassThroughType(drawing);
}

bool PassThroughRules::IsImageProcessed(const Image& drawing) const
{
    return !IsImagePassThrough(drawing);
}

bool PassThroughRules::NeedsProcessing(const Image& drawing) const
{
    return IsImageProcessed(drawing) && OwnerImageNeedsProcessing(drawing.Parent());
}

bool PassThroughRules::OwnerImageNeedsProcessing(const Image* drawing) const
{
    return !drawing || IsImageProcessed(*drawing);
}

bool PassThroughRules::CanChangeImageLayout(const Image& drawing, const Image* other) const
{
    return !drawing.Parent() && CanConvertImage(drawing) && OwnerImageNeedsProcessing(other);
}

bool PassThroughRules::CanConvertImage(const Image& drawing) const
{
    return drawing.FileFormat != FileFormat::Rzm && IsImageProcessed(drawing);
}

bool PassThroughRules::IsPageApplicable(const Image& drawing, int kind) const
{
    const auto canBeFinished = [&] {
        return !drawing.Parent() || !TypePassesThrough(drawing.FileFormat);
    };
    switch (kind) {
    case PageKind::Always: return true;
    case PageKind::Clip: return drawing.WindowFlag || drawing.WhiteOutFlag;
    case PageKind::BeforeFold:
        return settings_.GetFoldDefault() ? IsImageProcessed(drawing) : canBeFinished();
    case PageKind::Fold: return settings_.GetFoldDefault() && canBeFinished();
    case PageKind::Finishing: return canBeFinished();
    default:
        return kind >= PageKind::FirstLayout && kind <= PageKind::LastLayout &&
               IsImageProcessed(drawing);
    }
}

} // namespace shopfloor
