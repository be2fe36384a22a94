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
/// A scratch station for the whole run, made before anything asks for the station folder.
class ScratchStation {
public:
    ScratchStation() : folder_(std::filesystem::temp_directory_path() / "transfer_bench-XXXXXX")
    {
        if (mkdtemp(folder_.data()) == nullptr)
            throw platform::SystemError("create", folder_, errno);
        setenv("SHOPFLOOR_HOME", folder_.c_str(), 1);
    }
    ScratchStation(const ScratchStation&) = delete;
    ScratchStation& operator=(const ScratchStation&) = delete;
    ~ScratchStation() { platform::RemoveTree(folder_); }

    const std::string& Folder() const { return folder_; }

private:
    std::string folder_;
};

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

void GetFileByClient(benchmark::State& state)
{
    Service& service = TheService();
    for ([[maybe_unused]] auto iteration : state) {
        if (service.session->GetFile(Variant("big.bin"), Variant(service.Path("down"))) !=
                platform::S_OK ||
            SizeOf(service.Path("down/big.bin")) != FileSize) {
            state.SkipWithError("GetFile failed");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FileSize));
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

void GetFileByCurl(benchmark::State& state)
{
    Service& service = TheService();
    const std::string body = service.Path("request.bin");
    std::ofstream(body, std::ios::binary)
        << TextField("GetFile") << TextField(service.sessionId) << TextField("big.bin");
    const platform::Command curl{
        .program = "curl",
        .arguments = {"--silent", "--show-error", "--fail", "-H", "Content-Type: qlns/qlns-data",
                      "-H", "Expect:", "--data-binary", "@" + body, "-o",
                      service.Path("down/curl.bin"),
                      fmt::format("http://127.0.0.1:{}{}", service.port, ServicePath)}};
    for ([[maybe_unused]] auto iteration : state) {
        const platform::RunResult run = platform::RunProgram(curl);
        if (!run.Succeeded() || SizeOf(service.Path("down/curl.bin")) < FileSize) {
            state.SkipWithError(("curl failed: " + run.errorOutput).c_str());
            return;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FileSize));
}

} // namespace

BENCHMARK(UpAndBackInClientMemory)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(GetFileByClient)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(GetFileByCurl)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
