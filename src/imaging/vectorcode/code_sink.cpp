#include "imaging/vectorcode/code_sink.h"

#include <algorithm>
#include <stdexcept>

namespace imaging {

void CodeInMemory::Write(platform::ByteView bytes)
{
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

void CodeInMemory::WriteAt(std::uint64_t offset, platform::ByteView bytes)
{
    if (offset > bytes_.size() || bytes.size() > bytes_.size() - offset)
        throw std::out_of_range("vector code can only be overwritten where it was written");
    std::ranges::copy(bytes, bytes_.begin() + static_cast<std::ptrdiff_t>(offset));
}

void CodeFile::Write(platform::ByteView bytes)
{
    file_.Write(bytes);
    if (const std::uint64_t ahead = file_.Size() - writebackStarted_; ahead >= WritebackStep) {
        file_.Temporary().StartWriteback(writebackStarted_, ahead);
        writebackStarted_ += ahead;
    }
}

} // namespace imaging
