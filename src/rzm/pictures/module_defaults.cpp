#include "rzm/pictures/module_defaults.h"

#include "rzm/pictures/library_error.h"

namespace rzm {

void tagRZMDefaults::TakeOverFrom(const tagRZMDefaults& other)
{
    const auto revision = std::move(revisionNumber);
    AddressTexts keptShop = std::move(shop);
    AddressTexts keptCustomer = std::move(customer);
    *this = other;
    revisionNumber = revision;
    shop = std::move(keptShop);
    customer = std::move(keptCustomer);
}

records::DrawingDefaults ModuleDefaults::InitialJobDefaults()
{
    records::DrawingDefaults job;
    job.DrawingWidth = job.PaperWidth = 36.0;
    job.DrawingHeight = job.PaperHeight = 24.0;
    job.XOffset = job.YOffset = 0;
    job.Scale = 1.0;
    job.BorderRemoval = 0;
    job.Units = records::Units::Unset;
    job.PenSet = DefaultPenSet;
    return job;
}

void ModuleDefaults::SetThumbnailHeight(int pixels)
{
    if (pixels > 64 && pixels <= 100)
        pictures.thumbnailHeight = pixels;
}

void ModuleDefaults::SetPreviewHeight(int pixels)
{
    // Stored previews are always this high: readers of the format rely on it.
    if (pixels > 437 && pixels <= 438)
        pictures.previewHeight = pixels;
}

void ModuleDefaults::SetBorderRemoval(bool on)
{
    if (!on)
        job.BorderRemoval = 0;
    else if (job.BorderRemoval == 0)
        job.BorderRemoval = DefaultBorderSize;
}

bool ModuleDefaults::MetricUnits() const
{
    return job.Units == records::Units::Millimetres || job.Units == records::Units::Centimetres;
}

ModuleDefaults& Defaults()
{
    static ModuleDefaults defaults;
    return defaults;
}

LibraryError& LastError()
{
    static LibraryError error = LibraryError::None;
    return error;
}

} // namespace rzm
