#include "graphics/rolls/band_file.h"
#include "platform/error.h"
#include "platform/file.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/station.h"
#include "plotengine/exports.h"
#include "plotengine/library/configure_build.h"
#include "plotengine/print/lpd_controller_link.h"
#include "plotengine/scan/scan_to_file.h"
#include "plotengine/spool/accounting_records.h"
#include "plotengine/spool/print_engine.h"
#include "plotengine/ui/window_display.h"

namespace plotengine {
namespace {

/// The engine and the scanner call each other from their threads, and either may go at any time.
template <class T>
class Instance {
public:
    std::shared_ptr<T> Get() const
    {
        const std::scoped_lock lock(mutex_);
        return object_;
    }

    template <class Make>
    T* Start(Make make)
    {
        const std::scoped_lock lock(mutex_);
        if (!object_)
            object_ = make();
        return object_.get();
    }

    std::shared_ptr<T> Take()
    {
        const std::scoped_lock lock(mutex_);
        return std::move(object_);
    }

private:
    mutable std::mutex mutex_;
    std::shared_ptr<T> object_;
};

struct Library {
    ~Library()
    {
        EndScanner();
        EndEngine();
    }

    void EndScanner()
    {
        if (const auto ending = scanner.Take())
            ending->Stop();
    }
    void EndEngine()
    {
        if (const auto ending = engine.Take())
            ending->Threads().EndSpooler();
    }

    Instance<PrintEngine> engine;
    Instance<CScanToFile> scanner;
    ScanStatus scanStatus;
    ScannerStatusTable scanTable;
};

Library& TheLibrary()
{
    static Library library;
    return library;
}

/// Without an engine scans are neither accounted nor copied.
class ToEngine final : public ScanConsumer {
public:
    void Account(const records::ODBC_SCAN& scan) override
    {
        if (const auto engine = Engine(); engine && !engine->Queue().ODBCScanAdd(scan))
            platform::LogError("The queue is full; this scan is not accounted: " + scan.FileName);
    }
    void Copy(const std::string& path, const records::SCAN_DEVICE_STATUS& panel, int width,
              int length) override
    {
        if (const auto engine = Engine())
            engine->Copies().Add(path, panel, width, length);
    }
    void EndCopySet() override
    {
        if (const auto engine = Engine())
            engine->Copies().EndCopySet();
    }
    void CancelCopySet() override
    {
        if (const auto engine = Engine())
            engine->Copies().CancelCopySet();
    }

private:
    static std::shared_ptr<PrintEngine> Engine() { return TheLibrary().engine.Get(); }
};

EngineOptions OptionsOf(const PrinterStartRecord& start, std::uint32_t accounting)
{
    EngineOptions options;
    records::PRINTING_SET& settings = options.settings;
    settings.AllowRotation = start.allowRotation;
    settings.DrawContents = start.drawContents;
    settings.FullScale = start.fullScale;
    settings.FirstFillSwitch = start.firstFillSwitch;
    settings.SecondFillSwitch = start.secondFillSwitch;
    settings.NoRotationWhenFolding = start.noRotationWhenFolding;
    settings.Invert = start.invert;
    settings.DitherMode = start.ditherMode;
    settings.XShift = start.xShift;
    settings.BandMemory = start.bandMemory;
    settings.Unattended = true;

    options.swapFolder = start.swapFolder;
    options.patternFile = start.patternFile;
    options.device = start.device ? start.device : PlotterDevice::Open();
    options.deviceInterface = start.deviceInterface;
    options.hostWindow = start.windowId;
    options.display = MakeWindowDisplay(start.window, start.pictureFolder);
    options.accounting = {(accounting & Accounting::On) != 0, (accounting & Accounting::Sets) != 0,
                          (accounting & Accounting::Drawings) != 0};
    options.controller = std::make_shared<LpdControllerLink>();
    ConfigureBuild(options);
    return options;
}

void UpdateScanner(const records::STF_UPDATE& files)
{
    if (const auto scanner = TheLibrary().scanner.Get())
        scanner->Update(files);
}

} // namespace

PrintEngine* PrinterStart(const PrinterStartRecord* start, std::uint32_t accounting)
{
    return platform::Guarded<PrintEngine*>(nullptr, [&] {
        return TheLibrary().engine.Start([&] {
            return std::make_shared<PrintEngine>(OptionsOf(*start, accounting), UpdateScanner);
        });
    });
}

int PrinterExit(void*)
{
    platform::Guarded([] { TheLibrary().EndEngine(); });
    return 1;
}

int PrinterIdle(void*)
{
    if (const auto engine = TheLibrary().engine.Get())
        engine->Threads().Wake();
    return 1;
}

int Print8845(const char* path, void*, void*)
{
    if (const auto engine = TheLibrary().engine.Get(); engine && path != nullptr)
        platform::Guarded([&] { engine->Print8845(path); });
    return -1;
}

int GetMasterList(void*, const MasterList** list, platform::NamedMutex** mutex)
{
    const auto engine = TheLibrary().engine.Get();
    if (!engine)
        return 0;
    *list = &engine->Threads().Sets();
    *mutex = &engine->Queue().Queue().Mutex();
    return 1;
}

int DestroySet(void*, std::uint32_t setId)
{
    const auto engine = TheLibrary().engine.Get();
    return platform::Guarded(0,
                             [&] { return engine && engine->Queue().DestroyPrintingSet(setId); });
}

int ODBCPaperFormatScan(int width, int length)
{
    return PaperFormatOf(width, length);
}

CScanToFile* ScannerStart(const SCANNER_CONTEXT* context, std::uint32_t)
{
    return platform::Guarded<CScanToFile*>(nullptr, [&] {
        const auto engine = TheLibrary().engine.Get();
        return TheLibrary().scanner.Start([&] {
            return std::make_shared<CScanToFile>(
                ScanOptions{*context, std::make_shared<ToEngine>(),
                            engine ? engine->Options().swapFolder : ""});
        });
    });
}

int ScannerExit(void*)
{
    platform::Guarded([] { TheLibrary().EndScanner(); });
    return 1;
}

const ScannerStatusTable* ScannerRefresh(int, int left, int top, QPainter* painter)
{
    Library& library = TheLibrary();
    platform::Guarded([&] {
        if (const auto scanner = library.scanner.Get()) {
            if (painter != nullptr)
                scanner->DrawPreview(left, top, *painter);
            library.scanStatus = scanner->GetStatusTable();
        }
    });
    std::ranges::transform(library.scanStatus.texts, library.scanTable.texts.begin(),
                           &std::string::c_str);
    library.scanTable.resolution = library.scanStatus.resolution;
    library.scanTable.previewLine = library.scanStatus.previewLine;
    return &library.scanTable;
}

int GetScanSettings(std::uint8_t* settings)
{
    const auto scanner = TheLibrary().scanner.Get();
    return platform::Guarded(0, [&] {
        if (scanner) {
            platform::ByteWriter bytes;
            std::ranges::copy(
                bytes.Put(Encode(scanner->Files())).U32(scanner->AddFilesWord()).View(), settings);
        }
        return scanner != nullptr;
    });
}

namespace {

std::string BandFilePath(int number)
{
    const auto engine = TheLibrary().engine.Get();
    const std::string folder = engine && !engine->Options().swapFolder.empty()
                                   ? engine->Options().swapFolder
                                   : platform::TempFolder();
    return platform::JoinPath(folder, fmt::format("~BAND{}.JUV", number));
}

int WriteBandFile(const records::BitmapHead* band, int number, graphics::BandUnit unit)
{
    const std::string path = BandFilePath(number);
    return platform::Guarded(1, [&] {
        platform::File file(path, platform::OpenMode::CreateAlways);
        try {
            file.Write(graphics::PackBand(*band, unit));
            file.Close();
        } catch (const platform::Error& failure) {
            platform::LogError(failure.what());
            platform::RemoveFile(path);
            return 2;
        }
        return 0;
    });
}

int ReadBandFile(records::BitmapHead* band, int number, graphics::BandUnit unit)
{
    const std::string path = BandFilePath(number);
    return platform::Guarded(1, [&] {
        const platform::Bytes file = platform::ReadFile(path);
        try {
            band->height = graphics::UnpackBand(file, *band, unit).height;
        } catch (const platform::FormatError& failure) {
            platform::LogError(fmt::format("{}: {}", path, failure.what()));
            return 2;
        }
        platform::RemoveFile(path);
        return 0;
    });
}

} // namespace

int WriteBandToDisk(const records::BitmapHead* band, void*, int number)
{
    return WriteBandFile(band, number, graphics::BandUnit::Byte);
}

int WriteBandToDisk2(const records::BitmapHead* band, void*, int number)
{
    return WriteBandFile(band, number, graphics::BandUnit::Word);
}

int ReadBandFromDisk(records::BitmapHead* band, int number)
{
    return ReadBandFile(band, number, graphics::BandUnit::Byte);
}

int ReadBandFromDisk2(records::BitmapHead* band, int number)
{
    return ReadBandFile(band, number, graphics::BandUnit::Word);
}

} // namespace plotengine
