// Records the boxes that code under test shows, and answers them.
#pragma once

#include "platform/messenger.h"

#include <deque>
#include <functional>
#include <mutex>
#include <vector>

namespace test {

/// The process's message sink for as long as it lives.
class RecordingSink final : public platform::MessageSink {
public:
    /// The boxes get these answers in turn, and after them the unattended answer.
    explicit RecordingSink(std::initializer_list<platform::Answer> answers = {})
        : answers_(answers), previous_(platform::SetMessageSink(this))
    {}
    ~RecordingSink() override { platform::SetMessageSink(previous_); }

    /// Runs as each box is shown, before it is answered: it can see what the program has done by
    /// the time it tells.
    std::function<void(const platform::Box&)> onShow;

    platform::Answer Show(const platform::Box& box) override
    {
        if (onShow)
            onShow(box);
        const std::scoped_lock lock(mutex_);
        boxes_.push_back(box);
        if (answers_.empty())
            return platform::UnattendedAnswer(box);
        const platform::Answer answer = answers_.front();
        answers_.pop_front();
        return answer;
    }

    std::vector<platform::Box> Boxes() const
    {
        const std::scoped_lock lock(mutex_);
        return boxes_;
    }

    std::vector<std::uint32_t> Numbers() const { return Collect(&platform::Message::number); }
    std::vector<std::string> Texts() const { return Collect(&platform::Message::text); }

private:
    template <class T>
    std::vector<T> Collect(T platform::Message::*field) const
    {
        std::vector<T> values;
        for (const platform::Box& box : Boxes())
            values.push_back(box.message.*field);
        return values;
    }

    mutable std::mutex mutex_;
    std::deque<platform::Answer> answers_;
    std::vector<platform::Box> boxes_;
    platform::MessageSink* previous_;
};

} // namespace test
