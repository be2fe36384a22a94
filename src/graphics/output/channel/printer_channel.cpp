#include "graphics/output/channel/channel.h"
#include "graphics/output/channel/spooler_library.h"

#include "platform/error.h"
#include "platform/file.h"
#include "platform/text.h"

#include <fmt/format.h>

namespace graphics {
namespace {

void RequirePrinter(const std::string& printer)
{
    if (printer.empty())
        throw platform::Error(
            "No printer is chosen for this output. Choose one in its properties.");
    const SpoolerLibrary& spooler = Spooler();
    cups_dest_t* const queue = spooler.getNamedDest(CUPS_HTTP_DEFAULT, printer.c_str(), nullptr);
    if (queue == nullptr)
        throw platform::Error(
            fmt::format("The printer \"{}\" does not exist or cannot be reached.", printer));
    spooler.freeDests(1, queue);
}

// The job is spooled here first: a drawing that fails half way must not put out half a sheet.
class PrinterChannel final : public Channel {
public:
    PrinterChannel(std::string printer, std::string documentName, DocumentOptions options)
        : printer_(std::move(printer)),
          documentName_(std::move(documentName)),
          options_(std::move(options))
    {}

    void Write(platform::ByteView bytes) override
    {
        try {
            file_.Write(bytes);
        } catch (const platform::Error& error) {
            failure_.emplace(
                fmt::format("Cannot spool for the printer \"{}\". {}", printer_, error.what()),
                error.Code());
            throw *failure_;
        }
    }

    bool CanPatch() const override { return true; }
    std::uint64_t Size() const override { return file_.Size(); }
    void Patch(std::uint64_t offset, platform::ByteView bytes) override
    {
        file_.WriteAt(offset, bytes);
    }

    void Finish() override
    {
        if (failure_)
            throw *failure_;
        file_.Close();
        const SpoolerLibrary& spooler = Spooler();
        cups_option_t* options = nullptr;
        int count = 0;
        for (const auto& [name, value] : options_)
            count = spooler.addOption(name.c_str(), value.c_str(), count, &options);
        const int job = spooler.printFile(printer_.c_str(), spool_.Path().c_str(),
                                          documentName_.c_str(), count, options);
        spooler.freeOptions(count, options);
        if (job == 0) {
            const int status = spooler.lastError();
            throw platform::Error(
                fmt::format("Error Writing to Port.  Error Number is 0x{:08x}\nPrinter \"{}\": {}",
                            status, printer_, spooler.lastErrorString()));
        }
    }

private:
    std::string printer_;
    std::string documentName_;
    DocumentOptions options_;
    platform::TemporaryPath spool_ = platform::TemporaryPath::NewFile(".prn");
    platform::File file_{spool_.Path(), platform::OpenMode::Update};
    std::optional<platform::Error> failure_; ///< A job with a gap in it is never submitted.
};

// The queue refuses a job whose name is too long or holds control characters.
std::string JobName(std::string_view documentName)
{
    constexpr std::size_t LongestName = 255;
    const std::string name =
        platform::WithoutControlCharacters(platform::DecodeStoredText(documentName));
    return std::string(platform::CutUtf8(name, LongestName));
}

} // namespace

std::unique_ptr<Channel> OpenPrinterChannel(const std::string& printer,
                                            const std::string& documentName)
{
    return OpenDocumentChannel(printer, documentName, {{"raw", "true"}});
}

std::unique_ptr<Channel> OpenDocumentChannel(const std::string& printer,
                                             const std::string& documentName,
                                             DocumentOptions options)
{
    RequirePrinter(printer);
    return std::make_unique<PrinterChannel>(printer, JobName(documentName), std::move(options));
}

} // namespace graphics
