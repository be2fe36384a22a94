// Work during which no window may close and no queue may take its turn.
#pragma once

namespace shopfloor::shell {

/// Used on the GUI thread only.
class LongOperationCount {
public:
    bool Any() const { return count_ > 0; }

private:
    friend class LongOperation;
    int count_ = 0;
};

/// Counts as a long operation while it lives.
class LongOperation {
public:
    explicit LongOperation(LongOperationCount& operations) : operations_(operations)
    {
        ++operations_.count_;
    }
    LongOperation(const LongOperation&) = delete;
    LongOperation& operator=(const LongOperation&) = delete;
    ~LongOperation() { --operations_.count_; }

private:
    LongOperationCount& operations_;
};

} // namespace shopfloor::shell
