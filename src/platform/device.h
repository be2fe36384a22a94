// Devices that are driven by control calls. A program stands behind each one: it serves the name
// with a DeviceServer, and any number of the station's processes open it.
#pragma once

#include "platform/bytes.h"
#include "platform/descriptor.h"
#include "platform/named_objects.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace platform {

/// The most bytes that a control call carries each way.
inline constexpr std::size_t LargestControlBuffer = 4096;

/// An open device. Several threads may use it.
class Device {
public:
    /// Null when nobody serves the name.
    static std::unique_ptr<Device> Open(const std::string& name);

    /// `buffer` is both input and output. Gives the number of bytes returned; none when the call
    /// fails, as all do once the device has gone or has left one unanswered.
    [[nodiscard]] std::optional<std::size_t> Control(std::uint32_t code, ByteSpan buffer);

    /// The device's memory behind a handle that a call has returned.
    [[nodiscard]] std::optional<SharedMemory> Memory(std::uint32_t handle) const;

    /// The program file of the process that serves the device; none when it cannot be told.
    [[nodiscard]] std::optional<std::string> ServerProgram() const;

private:
    Device(std::string name, Descriptor socket) : name_(std::move(name)), socket_(std::move(socket))
    {}

    std::string name_;
    std::mutex mutex_;
    Descriptor socket_;
};

/// What a device does. All calls come from one thread; `opener` tells the open handles apart.
class DeviceDriver {
public:
    /// As Device::Control. An exception is logged and fails the call.
    virtual std::optional<std::size_t> Control(int opener, std::uint32_t code, ByteSpan buffer) = 0;
    virtual void Closed(int opener) = 0;

protected:
    ~DeviceDriver() = default;
};

/// The device exists for as long as this object does.
class DeviceServer {
public:
    /// Throws when the station has such a device already.
    DeviceServer(const std::string& name, DeviceDriver& driver);
    ~DeviceServer();

private:
    void Serve();
    bool Answer(int opener);

    DeviceDriver& driver_;
    Descriptor listener_;
    Descriptor stop_;
    std::thread thread_;
};

/// Memory that a driver lends to its callers. The handle fits a 32-bit field, and is above the
/// small numbers that such a field uses as answers.
struct DeviceMemory {
    DeviceMemory(const std::string& device, std::size_t size);

    std::uint32_t handle;
    SharedMemory block;
};

} // namespace platform
