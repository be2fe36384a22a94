// Tells the queue that submitted a job how it ended: once, and "printed" only when it is.
//
// Everything that still owes the job a sheet has a NoticeHold: its sets, the sheets kept for
// reprinting, a controller job that is not yet delivered. The job has printed when the last hold
// is let go as `Printed`. A hold that ends in any other way fails the job at once.
#pragma once

#include "platform/message_window.h"

#include <map>
#include <memory>
#include <mutex>
#include <string_view>

namespace records {
struct PrinterOptions;
}

namespace plotengine {

/// The first argument of the queue's message; the second is its item.
inline constexpr std::int64_t JobPrinted = 0;
inline constexpr std::int64_t JobFailed = 1;

struct NoticeTarget {
    platform::WindowId window = 0; ///< 0 when no queue waits.
    std::uint32_t message = 0;
    std::uint32_t item = 0;

    [[nodiscard]] static NoticeTarget Of(const records::PrinterOptions& options);
    auto operator<=>(const NoticeTarget&) const = default;
};

/// Any thread may use one.
class JobNotice {
public:
    explicit JobNotice(NoticeTarget target) : target_(target) {}

    /// "ERQLock.lck" in `folder` makes the queue leave the job alone. It goes before the queue is
    /// told; "ERQDone.lck" then stays in `jobFolder` when the job came out.
    void Lock(const std::string& folder, const std::string& jobFolder);
    void Unlock();

    void Fail();
    /// Fails the job, with "ERQLockp.lck" in `folder` to say that the operator wanted it so.
    void Decline(const std::string& folder);

    [[nodiscard]] bool IsTold() const;

private:
    friend class NoticeHold;

    void Hold();
    void Release(bool printed);
    void Tell(std::int64_t result);
    void RemoveLocks();

    const NoticeTarget target_;
    mutable std::mutex mutex_;
    int holds_ = 0;
    bool told_ = false;
    std::vector<std::string> locks_;
    std::vector<std::string> jobFolders_;
};

class NoticeHold {
public:
    /// Null holds nothing.
    explicit NoticeHold(std::shared_ptr<JobNotice> notice = nullptr);
    NoticeHold(NoticeHold&&) noexcept = default;
    NoticeHold& operator=(NoticeHold other) noexcept;
    ~NoticeHold();

    /// This holder's share of the job has come out.
    void Printed();

    [[nodiscard]] const std::shared_ptr<JobNotice>& Notice() const { return notice_; }

private:
    std::shared_ptr<JobNotice> notice_;
};

/// Gives the sets of one queue job, while they overlap, the same notice. For one thread at a time.
class JobNotices {
public:
    /// Holds nothing when no queue waits.
    [[nodiscard]] NoticeHold Join(NoticeTarget target);

private:
    std::map<NoticeTarget, std::weak_ptr<JobNotice>> open_;
};

} // namespace plotengine
