#include "controls/drawingpane/image_handles.h"

#include <algorithm>

namespace controls::drawingpane {

ImageHandles::Handle ImageHandles::Register(records::Image& drawing, Giver giver)
{
    if (const Handle known = HandleOf(drawing))
        return known;
    const Handle handle = next_++;
    drawings_[handle] = {&drawing, giver};
    return handle;
}

bool ImageHandles::Withdraw(Handle handle)
{
    return drawings_.erase(handle) > 0;
}

void ImageHandles::Withdraw(const records::Image& drawing)
{
    std::erase_if(drawings_, [&](const auto& entry) { return entry.second.drawing == &drawing; });
}

records::Image* ImageHandles::Find(Handle handle) const
{
    const auto found = drawings_.find(handle);
    return found == drawings_.end() ? nullptr : found->second.drawing;
}

records::Image* ImageHandles::FindHostGiven(Handle handle) const
{
    const auto found = drawings_.find(handle);
    return found == drawings_.end() || found->second.giver != Giver::Host ? nullptr
                                                                          : found->second.drawing;
}

ImageHandles::Handle ImageHandles::HandleOf(const records::Image& drawing) const
{
    const auto found = std::ranges::find_if(
        drawings_, [&](const auto& entry) { return entry.second.drawing == &drawing; });
    return found == drawings_.end() ? 0 : found->first;
}

} // namespace controls::drawingpane
