#include "records/image.h"

#include <algorithm>

namespace records {

Image::Image() = default;
Image::~Image() = default;

Image::Image(StoredImage stored) : StoredImage(std::move(stored)) {}

Image::Image(const Image& other)
    : StoredImage(other), OpenImageState(other), ImageWorkingState(other)
{
    for (const auto& member : other.members_)
        AddMember(std::make_unique<Image>(*member));
    if (other.page_)
        SetContainerPage(std::make_unique<Image>(*other.page_));
}

Image::Image(Image&& other) noexcept
    : StoredImage(std::move(other)),
      OpenImageState(std::move(other)),
      ImageWorkingState(std::move(other)),
      members_(std::move(other.members_)),
      page_(std::move(other.page_))
{
    AdoptDependants();
}

Image& Image::operator=(const Image& other)
{
    return *this = Image(other);
}

Image& Image::operator=(Image&& other) noexcept
{
    // `other` may be a member or the page of this drawing, and then dies with the old ones.
    Image taken(std::move(other));
    StoredImage::operator=(std::move(taken));
    OpenImageState::operator=(std::move(taken));
    ImageWorkingState::operator=(std::move(taken));
    members_ = std::move(taken.members_);
    page_ = std::move(taken.page_);
    AdoptDependants();
    return *this;
}

void Image::AdoptDependants()
{
    for (const auto& member : members_)
        member->parent_ = this;
    if (page_)
        page_->container_ = this;
}

Image Image::CopyAlone() const
{
    Image copy(Stored());
    copy.OpenImageState::operator=(*this);
    copy.ImageWorkingState::operator=(*this);
    return copy;
}

void Image::SetBuffer(std::vector<std::uint8_t> data)
{
    Close();
    FileName = MemoryFileName;
    DataSize = data.size();
    Buffer = std::make_shared<const std::vector<std::uint8_t>>(std::move(data));
}

void Image::Close()
{
    // Destroyed as a whole, so that a decoder ends before the data that it reads is unmapped.
    const OpenImageState closed = std::exchange<OpenImageState>(*this, {});
}

Image& Image::AddMember(std::unique_ptr<Image> member)
{
    return InsertMember(members_.size(), std::move(member));
}

Image& Image::InsertMember(std::size_t index, std::unique_ptr<Image> member)
{
    member->parent_ = this;
    const auto position = static_cast<std::ptrdiff_t>(std::min(index, members_.size()));
    return **members_.insert(members_.begin() + position, std::move(member));
}

std::unique_ptr<Image> Image::RemoveMember(const Image& member)
{
    const auto found = std::ranges::find(members_, &member, &std::unique_ptr<Image>::get);
    if (found == members_.end())
        return nullptr;
    std::unique_ptr<Image> removed = std::move(*found);
    members_.erase(found);
    removed->parent_ = nullptr;
    return removed;
}

Image::MemberList Image::TakeMembers()
{
    for (const auto& member : members_)
        member->parent_ = nullptr;
    return std::exchange(members_, {});
}

Image* Image::NextImage() const
{
    if (!members_.empty())
        return members_.front().get();
    if (!parent_)
        return nullptr;
    const MemberList& siblings = parent_->members_;
    const auto next = std::ranges::find(siblings, this, &std::unique_ptr<Image>::get) + 1;
    return next == siblings.end() ? nullptr : next->get();
}

std::unique_ptr<Image> Image::SetContainerPage(std::unique_ptr<Image> page)
{
    if (page_)
        page_->container_ = nullptr;
    if (page)
        page->container_ = this;
    return std::exchange(page_, std::move(page));
}

} // namespace records
