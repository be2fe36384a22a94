#include "shopfloor/shell/remote_pen_set.h"

#include "platform/error.h"
#include "platform/paths.h"
#include "uistrings/common.h"

namespace shopfloor::shell {
namespace {

constexpr int NarrowestPen = 1;
constexpr int WidestPen = 390;

} // namespace

void RemotePenSet::Open(const std::string& path)
{
    if (document_ && platform::SamePath(document_->Path(), path))
        return;
    graphics::CPenDoc document({});
    if (!document.OnOpenDocument(path))
        throw platform::Error(msg::FailedToOpenDocument(path));
    document_ = std::move(document);
}

void RemotePenSet::StepWidths(Step step)
{
    if (!document_)
        return;
    for (int index = 0; Has(index); ++index) {
        int& width = document_->Edit().Pens[static_cast<std::size_t>(index)].Width;
        if (step == Step::Narrower && width > NarrowestPen)
            --width;
        else if (step == Step::Wider && width < WidestPen)
            ++width;
    }
    SaveAs(std::string(document_->Path()));
}

void RemotePenSet::SaveAs(const std::string& path)
{
    if (document_ && !document_->OnSaveDocument(path))
        throw platform::Error(msg::FailedToSaveDocument(path));
}

std::optional<std::vector<std::uint8_t>> RemotePenSet::Pen(int index) const
{
    if (!Has(index))
        return std::nullopt;
    return records::Encode(document_->Set().Pens[static_cast<std::size_t>(index)]);
}

void RemotePenSet::SetPen(std::span<const std::uint8_t> record)
{
    auto pen = records::Decode<records::PenRecord>(record);
    if (!Has(pen.Number))
        return;
    records::PenRecord& target = document_->Edit().Pens[static_cast<std::size_t>(pen.Number)];
    pen.Number = target.Number;
    target = pen;
}

bool RemotePenSet::Has(int index) const
{
    return document_ && index >= 0 && index < records::PenSetRecord::MaxPens &&
           static_cast<std::uint32_t>(index) < document_->Set().PenCount;
}

} // namespace shopfloor::shell
