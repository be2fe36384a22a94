#include "graphics/output/channel/channel.h"

#include "platform/error.h"
#include "platform/file.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/station.h"

#include <fmt/format.h>

#include <filesystem>

namespace graphics {
namespace {

class FileChannel final : public Channel {
public:
    explicit FileChannel(const std::string& path) : file_(path) {}

    void Write(platform::ByteView bytes) override { file_.Write(bytes); }
    void Finish() override { file_.Commit(); }
    bool CanPatch() const override { return true; }
    std::uint64_t Size() const override { return file_.Size(); }
    void Patch(std::uint64_t offset, platform::ByteView bytes) override
    {
        file_.WriteAt(offset, bytes);
    }

private:
    platform::AtomicFileWriter file_;
};

class PortChannel final : public Channel {
public:
    explicit PortChannel(int number) : name_(PortName(number))
    {
        const std::string path = PortPath(number);
        // Opening for appending would make the file, and the plot would vanish into it.
        if (std::error_code ignored; !std::filesystem::exists(path, ignored))
            throw platform::Error(
                fmt::format("The port {} does not exist: there is no \"{}\".", name_, path));
        Try([&] { port_ = platform::File(path, platform::OpenMode::Append); });
    }

    void Write(platform::ByteView bytes) override
    {
        Try([&] { port_.Write(bytes); });
    }
    void Finish() override
    {
        Try([&] { port_.Close(); });
    }

private:
    void Try(auto action) const
    {
        try {
            action();
        } catch (const platform::Error& error) {
            throw platform::Error(
                fmt::format("Cannot print to the port {}. {}", name_, error.what()), error.Code());
        }
    }

    std::string name_;
    platform::File port_;
};

} // namespace

std::uint64_t Channel::Size() const
{
    throw std::logic_error("a stream has no size");
}

void Channel::Patch(std::uint64_t, platform::ByteView)
{
    throw std::logic_error("a stream cannot be patched");
}

void MemoryChannel::Patch(std::uint64_t offset, platform::ByteView bytes)
{
    data_.Seek(offset).Put(bytes);
    data_.Seek(data_.Size());
}

std::unique_ptr<Channel> OpenFileChannel(const std::string& path)
{
    if (const std::string folder = platform::FolderOf(path); !folder.empty())
        platform::CreateFolders(folder);
    return std::make_unique<FileChannel>(path);
}

std::string PortName(int number)
{
    return fmt::format("LPT{}", number);
}

std::string PortPath(int number)
{
    const std::string own =
        platform::ResolvePath(platform::StationFolder() + "/ports/" + PortName(number));
    std::error_code ignored;
    return exists(std::filesystem::symlink_status(own, ignored))
               ? own
               : fmt::format("/dev/lp{}", number - 1);
}

std::unique_ptr<Channel> OpenPortChannel(int number)
{
    return std::make_unique<PortChannel>(number);
}

} // namespace graphics
