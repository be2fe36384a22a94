// A file of 256 MB through the document service stand-in on loopback: fetched by GetFile beside
// curl posting the same request to the same server, and sent up and back (whole, and in the parts
// of a chunked upload) with the client's peak memory measured. The server is the slower side, so
// the ratio shows how much the client adds to it.
#include "platform/error.h"
#include "platform/file.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "qlnsclient/connection.h"
#include "qlnsclient/interfaces.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

using platform::Variant;

namespace {

constexpr std::uint64_t FileSize = 256ull << 20;
constexpr const char* ServicePath = "/qlns/service.dll";

/// The stand-in, with a 256 MB file in its store, and a session on it.
/// A folder of the run's own in `base`, removed with what it holds at the end.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::filesystem::path& base)
        : folder_(base / "transfer_bench-XXXXXX")
    {
        if (mkdtemp(folder_.data()) == nullptr)
            throw platform::SystemError("create", folder_, errno);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() { platform::RemoveTree(folder_); }

    const std::string& Folder() const { return folder_; }

private:
    std::string folder_;
};

/// The scratch station, made before anything asks for the station folder.
struct ScratchStation : ScratchFolder {
    ScratchStation() : ScratchFolder(std::filesystem::temp_directory_path())
    {
        setenv("SHOPFLOOR_HOME", Folder().c_str(), 1);
    }
};

/// Where the timed downloads land: in memory where the machine has such a folder, so that a disk
/// that the machine's other work keeps busy decides neither side's figure.
std::filesystem::path TimedFolderBase()
{
    std::error_code error;
    return std::filesystem::is_directory("/dev/shm", error)
               ? "/dev/shm"
               : std::filesystem::temp_directory_path();
}

class Service {
public:
    Service()
        : server_({.program = "python3", .arguments = {DOCSERVICE, "--state", Path("service")}})
    {
        while (server_.Output().find('\n') == std::string::npos) {
            if (!server_.IsRunning())
                throw std::runtime_error("the stand-in did not start: " + server_.ErrorOutput());
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        port = std::stoi(server_.Output().substr(server_.Output().find(' ') + 1));
        platform::CreateFolders(Path("service/files"));
        platform::CreateFolders(Path("down"));
        WriteFile(Path("service/files/big.bin"));
        WriteFile(Path("big.bin"));

        connection_ = platform::MakeObject<qlnsclient::Connection>();
        connection_->SetProxyInfo(Variant(0), Variant::Missing(), Variant::Missing(),
                                  Variant::Missing(), Variant::Missing());
        Variant opened;
        if (connection_->Open(Variant("127.0.0.1"), Variant(ServicePath), Variant("alice"),
                              Variant("secret"), Variant(port), Variant(0),
                              &opened) != platform::S_OK)
            throw std::runtime_error("cannot log on to the stand-in");
        session =
            opened.GetIf<platform::Ptr<platform::IDispatch>>()->As<qlnsclient::IQLNSSession4>();
        Variant id;
        session->get_SessionID(&id);
        sessionId = *id.GetIf<std::string>();
    }

    std::string Path(std::string_view name) const
    {
        return platform::JoinPath(station_.Folder(), name);
    }

    /// The folder of the timed downloads, and a file in it.
    const std::string& TimedFolder() const { return timed_.Folder(); }
    std::string Timed(std::string_view name) const
    {
        return platform::JoinPath(timed_.Folder(), name);
    }

    int port = 0;
    platform::Ptr<qlnsclient::IQLNSSession4> session;
    std::string sessionId;

private:
    static void WriteFile(const std::string& path)
    {
        std::mt19937_64 generator(256);
        platform::Bytes piece(1 << 20);
        platform::File file(path, platform::OpenMode::CreateAlways);
        for (std::uint64_t done = 0; done < FileSize; done += piece.size()) {
            for (std::size_t i = 0; i < piece.size(); i += 8) {
                const std::uint64_t value = generator();
                std::memcpy(piece.data() + i, &value, 8);
            }
            file.Write(piece);
        }
    }

    ScratchStation station_;
    ScratchFolder timed_{TimedFolderBase()};
    platform::Process server_;
    platform::Ptr<qlnsclient::Connection> connection_;
};

Service& TheService()
{
    static Service service;
    return service;
}

std::uint64_t SizeOf(const std::string& path)
{
    return platform::File(path, platform::OpenMode::Read).Size();
}

/// The process's peak resident memory since the last ResetPeakMemory, in MB.
double PeakMemory()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:"))
            return std::stod(line.substr(6)) / 1024;
    return 0;
}

void ResetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// First, so that nothing before it raised the peak.
void UpAndBackInClientMemory(benchmark::State& state)
{
    Service& service = TheService();
    for ([[maybe_unused]] auto iteration : state) {
        ResetPeakMemory();
        const std::string local = service.Path("big.bin");
        Variant time, id;
        if (service.session->PutFile(Variant(local)) != platform::S_OK ||
            service.session->GetFile(Variant("big.bin"), Variant(service.Path("down"))) !=
                platform::S_OK ||
            service.session->SyncPutRzm(Variant("C1"), Variant("D1"), Variant(local), &time, &id) !=
                platform::S_OK ||
            service.session->SyncGetRzm(id, Variant(service.Path("down/back.bin")), &time) !=
                platform::S_OK ||
            SizeOf(service.Path("down/back.bin")) != FileSize) {
            state.SkipWithError("a transfer failed");
            return;
        }
        state.counters["peak_MB"] = PeakMemory();
    }
}

/// A text field of the body format: its tag, its length, a tag, its bytes.
std::string TextField(std::string_view text)
{
    const auto length = static_cast<std::uint32_t>(text.size());
    std::string out(1, '\0');
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>(length >> shift);
    return out + '\0' + std::string(text);
}

/// Seconds that `work` takes.
template <class Work>
double Timed(Work&& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The client and curl take turns, so that both see the same load on the machine; each side's
// figure is its best of the rounds. On a disk the client would also wait for its flush before the
// file takes its name, which curl does not do.
void GetFileBesideCurl(benchmark::State& state)
{
    Service& service = TheService();
    const std::string body = service.Path("request.bin");
    std::ofstream(body, std::ios::binary)
        << TextField("GetFile") << TextField(service.sessionId) << TextField("big.bin");
    const platform::Command curl{
        .program = "curl",
        .arguments = {"--silent", "--show-error", "--fail", "-H", "Content-Type: qlns/qlns-data",
                      "-H", "Expect:", "--data-binary", "@" + body, "-o", service.Timed("curl.bin"),
                      fmt::format("http://127.0.0.1:{}{}", service.port, ServicePath)}};
    double client = 1e9, peer = 1e9;
    for ([[maybe_unused]] auto iteration : state) {
        platform::HRESULT result = platform::S_OK;
        client = std::min(client, Timed([&] {
                              result = service.session->GetFile(Variant("big.bin"),
                                                                Variant(service.TimedFolder()));
                          }));
        if (result != platform::S_OK || SizeOf(service.Timed("big.bin")) != FileSize) {
            state.SkipWithError("GetFile failed");
            return;
        }
        platform::RunResult run;
        peer = std::min(peer, Timed([&] { run = platform::RunProgram(curl); }));
        if (!run.Succeeded() || SizeOf(service.Timed("curl.bin")) < FileSize) {
            state.SkipWithError(("curl failed: " + run.errorOutput).c_str());
            return;
        }
    }
    state.counters["client_ms"] = client * 1000;
    state.counters["curl_ms"] = peer * 1000;
    state.counters["ratio"] = client / peer;
}

} // namespace

BENCHMARK(UpAndBackInClientMemory)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(GetFileBesideCurl)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
