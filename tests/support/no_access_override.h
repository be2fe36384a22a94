// Makes the permissions of files and folders hold for the calling thread, also for root.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace test {

/// While it lives, the calling thread cannot write to a folder that is read-only for it, as an
/// operator who is not root cannot. Other threads keep their rights.
class NoAccessOverride {
public:
    NoAccessOverride()
    {
        syscall(SYS_capget, &header_, before_);
        __user_cap_data_struct lowered[2] = {before_[0], before_[1]};
        lowered[0].effective &=
            ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        syscall(SYS_capset, &header_, lowered);
    }
    NoAccessOverride(const NoAccessOverride&) = delete;
    NoAccessOverride& operator=(const NoAccessOverride&) = delete;

    ~NoAccessOverride() { syscall(SYS_capset, &header_, before_); }

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct before_[2]{};
};

} // namespace test
