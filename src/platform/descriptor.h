// Sole ownership of a file descriptor.
#pragma once

#include <utility>

namespace platform {

class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int number) : number_(number) {}
    Descriptor(Descriptor&& other) noexcept : number_(other.Release()) {}
    Descriptor& operator=(Descriptor other) noexcept
    {
        std::swap(number_, other.number_);
        return *this;
    }
    ~Descriptor() { Close(); }

    int Get() const { return number_; }
    explicit operator bool() const { return number_ >= 0; }
    int Release() { return std::exchange(number_, -1); }
    void Close();

private:
    int number_ = -1;
};

} // namespace platform
