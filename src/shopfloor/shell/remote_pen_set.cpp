#include "shopfloor/shell/remote_pen_set.h"

#include "platform/error.h"
#include "platform/paths.h"
#include "uistrings/common.h"

namespace shopfloor::shell {
namespace {

constexpr int NarrowestPen = 1;
constexpr int WidestPen = 390;

graphics::CPenDoc ReadPenSet(const std::string& path)
{
    graphics::CPenDoc document({});
    if (!document.OnOpenDocument(path))
        throw platform::Error(msg::FailedToOpenDocument(path));
    return document;
}

} // namespace

void RemotePenSet::ShareWith(FindOpen find, TellChanged changed, IsLocked locked)
{
    find_ = std::move(find);
    changed_ = std::move(changed);
    locked_ = std::move(locked);
}

std::optional<graphics::CPenDoc> RemotePenSet::Release(const std::string& path)
{
    if (!own_ || !platform::SamePath(path_, path))
        return std::nullopt;
    std::optional<graphics::CPenDoc> released = std::move(own_);
    own_.reset();
    return released;
}

void RemotePenSet::Open(const std::string& path)
{
    if (!path_.empty() && platform::SamePath(path_, path) && Current())
        return;
    if (find_ && find_(path)) {
        own_.reset();
    } else {
        own_ = ReadPenSet(path);
    }
    path_ = path;
}

void RemotePenSet::Close()
{
    own_.reset();
    path_.clear();
}

graphics::CPenDoc* RemotePenSet::Current()
{
    if (path_.empty())
        return nullptr;
    if (find_) {
        if (graphics::CPenDoc* shown = find_(path_))
            return shown;
    }
    if (!own_) {
        try {
            own_ = ReadPenSet(path_);
        } catch (const platform::Error&) {
            path_.clear();
            return nullptr;
        }
    }
    return &*own_;
}

void RemotePenSet::Changed()
{
    if (!own_ && changed_)
        changed_(path_);
}

void RemotePenSet::StepWidths(Step step)
{
    graphics::CPenDoc* document = Current();
    if (!document)
        return;
    for (int index = 0; Has(*document, index); ++index) {
        if (!own_ && locked_ && locked_(path_, index))
            continue;
        int& width = document->Edit().Pens[static_cast<std::size_t>(index)].Width;
        if (step == Step::Narrower && width > NarrowestPen)
            --width;
        else if (step == Step::Wider && width < WidestPen)
            ++width;
    }
    Changed();
    SaveAs(path_);
}

void RemotePenSet::SaveAs(const std::string& path)
{
    graphics::CPenDoc* document = Current();
    if (!document)
        return;
    if (!document->OnSaveDocument(path))
        throw platform::Error(msg::FailedToSaveDocument(path));
    path_ = document->Path();
    Changed();
}

std::optional<std::vector<std::uint8_t>> RemotePenSet::Pen(int index)
{
    graphics::CPenDoc* document = Current();
    if (!document || !Has(*document, index))
        return std::nullopt;
    return records::Encode(document->Set().Pens[static_cast<std::size_t>(index)]);
}

void RemotePenSet::SetPen(std::span<const std::uint8_t> record)
{
    auto pen = records::Decode<records::PenRecord>(record);
    graphics::CPenDoc* document = Current();
    if (!document || !Has(*document, pen.Number))
        return;
    records::PenRecord& target = document->Edit().Pens[static_cast<std::size_t>(pen.Number)];
    pen.Number = target.Number;
    target = pen;
    Changed();
}

bool RemotePenSet::Has(graphics::CPenDoc& document, int index) const
{
    return index >= 0 && index < records::PenSetRecord::MaxPens &&
           static_cast<std::uint32_t>(index) < document.Set().PenCount;
}

} // namespace shopfloor::shell
