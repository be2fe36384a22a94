#include "imaging/imagekit/tree.h"

#include "imaging/imagekit/changes.h"

#include <memory>

namespace imagekit {
namespace {

/// Links `child` behind `previous`, or with none at the head of the list.
void LinkAfter(ImageNode& parent, ImageNode* previous, ImageNode& child)
{
    child.parent = &parent;
    child.previous = previous;
    child.next = std::exchange((previous ? previous : &parent)->next, &child);
    if (child.next)
        child.next->previous = &child;
}

std::unique_ptr<ImageNode> CopyProperties(const Properties& original)
{
    return std::make_unique<ImageNode>(original);
}

} // namespace

void AddChild(ImageNode& parent, ImageNode& child)
{
    ImageNode* last = parent.next;
    while (last && last->next)
        last = last->next;
    LinkAfter(parent, last, child);
    Invalidate(parent, Change::Content);
}

void InsertChildBefore(ImageNode& parent, ImageNode& child, ImageNode* before)
{
    LinkAfter(parent, before ? before->previous : nullptr, child);
    Invalidate(parent, Change::Content);
}

bool RemoveChild(ImageNode& child)
{
    ImageNode* ahead = child.parent;
    while (ahead && ahead->next != &child)
        ahead = ahead->next;
    if (!ahead)
        return false;

    ahead->next = child.next;
    if (child.next)
        child.next->previous = child.previous;
    Invalidate(*child.parent, Change::Content);
    child.parent = child.previous = child.next = nullptr;
    return true;
}

ImageNode* Copy(const ImageNode& original, bool withChildren)
{
    std::unique_ptr<ImageNode> top = CopyProperties(original);
    top->processed = {};
    top->processState = Unprocessed;

    std::vector<std::unique_ptr<ImageNode>> children;
    if (withChildren && !original.parent) {
        for (const ImageNode* child = original.next; child; child = child->next)
            children.push_back(CopyProperties(*child));
    }
    ImageNode* previous = nullptr;
    for (auto& owned : children) {
        ImageNode* const child = owned.release();
        LinkAfter(*top, std::exchange(previous, child), *child);
    }
    return top.release();
}

} // namespace imagekit
