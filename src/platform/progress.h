// How long work tells how far it is, and learns that it should stop.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace platform {

struct ProgressState {
    std::string_view item; ///< What is being worked on, mostly a file.
    std::uint64_t itemDone = 0;
    std::uint64_t itemSize = 0;
    std::uint64_t totalDone = 0;
    std::uint64_t totalSize = 0;
};

/// 0 to 100; 0 while the size is unknown.
constexpr int Percent(std::uint64_t done, std::uint64_t size)
{
    return size == 0 ? 0 : done >= size ? 100 : static_cast<int>(done * 100 / size);
}

/// Called on the thread that does the work. Work takes a pointer, null when nobody watches.
class Progress {
public:
    virtual ~Progress() = default;

    /// False asks the work to stop.
    [[nodiscard]] virtual bool Report(const ProgressState& state) = 0;
};

class CallbackProgress final : public Progress {
public:
    explicit CallbackProgress(std::function<bool(const ProgressState&)> callback)
        : callback_(std::move(callback))
    {}

    bool Report(const ProgressState& state) override { return callback_(state); }

private:
    std::function<bool(const ProgressState&)> callback_;
};

/// Reports if anybody watches, and throws Cancelled when told to stop.
void ReportOrThrow(Progress* progress, const ProgressState& state);

} // namespace platform
