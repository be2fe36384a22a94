// Where the bytes of an output end up: a file, a parallel port or a printer's queue.
//
// Every failure throws a platform::Error that names the output. An output counts as delivered only
// when `Finish` has returned; a channel that is destroyed before leaves no file and no print job.
#pragma once

#include "graphics/output/channel/byte_sink.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace graphics {

class Channel : public ByteSink {
public:
    virtual void Finish() = 0;

    /// Whether bytes that were written can still be changed. Only then may the next two be called.
    [[nodiscard]] virtual bool CanPatch() const { return false; }
    [[nodiscard]] virtual std::uint64_t Size() const;
    virtual void Patch(std::uint64_t offset, platform::ByteView bytes);
};

/// Collects an output in memory.
class MemoryChannel final : public Channel {
public:
    void Write(platform::ByteView bytes) override { data_.Put(bytes); }
    void Finish() override {}
    bool CanPatch() const override { return true; }
    std::uint64_t Size() const override { return data_.Size(); }
    void Patch(std::uint64_t offset, platform::ByteView bytes) override;

    [[nodiscard]] platform::ByteView View() const { return data_.View(); }

private:
    platform::ByteWriter data_;
};

/// A file that appears, or replaces another, once it is whole. A missing folder is made.
[[nodiscard]] std::unique_ptr<Channel> OpenFileChannel(const std::string& path);

/// "LPT1" for 1.
[[nodiscard]] std::string PortName(int number);

/// What stands behind a parallel port: `ports/LPT1` in the station folder if the shop has put a
/// file, pipe or link there, else `/dev/lp0`.
[[nodiscard]] std::string PortPath(int number);

/// A parallel port. It takes the bytes at once, behind those of earlier outputs.
[[nodiscard]] std::unique_ptr<Channel> OpenPortChannel(int number);

/// A raw job for a CUPS queue, submitted when it is whole.
[[nodiscard]] std::unique_ptr<Channel> OpenPrinterChannel(const std::string& printer,
                                                          const std::string& documentName);

/// The options of a CUPS job, by name: "copies", "media"...
using DocumentOptions = std::map<std::string, std::string>;

/// The same for a document, such as a PDF, that the queue's driver is to render.
[[nodiscard]] std::unique_ptr<Channel> OpenDocumentChannel(const std::string& printer,
                                                           const std::string& documentName,
                                                           DocumentOptions options);

} // namespace graphics
