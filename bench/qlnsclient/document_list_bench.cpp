// Document lists of 2,000 and of 20,000 documents, three pages each, read from the document
// service stand-in on loopback. The larger one may take at most twelve times as long, and the
// client's memory grows only by the finished objects.
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "qlnsclient/connection.h"
#include "qlnsclient/interfaces.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

using platform::Variant;

namespace {

/// The stand-in with two containers of documents, and a session on it.
class Service {
public:
    Service()
        : folder_((std::filesystem::temp_directory_path() / "document_list_bench-XXXXXX").string())
    {
        if (!mkdtemp(folder_.data()))
            throw std::runtime_error("cannot make the scratch folder");
        setenv("SHOPFLOOR_HOME", folder_.c_str(), 1);
        platform::CreateFolders(Path("service"));
        WriteStore();
        server_.emplace(platform::Command{.program = "python3",
                                          .arguments = {DOCSERVICE, "--state", Path("service")}});
        while (server_->Output().find('\n') == std::string::npos) {
            if (!server_->IsRunning())
                throw std::runtime_error("the stand-in did not start: " + server_->ErrorOutput());
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        const int port = std::stoi(server_->Output().substr(server_->Output().find(' ') + 1));
        connection_ = platform::MakeObject<qlnsclient::Connection>();
        connection_->SetProxyInfo(Variant(0), Variant::Missing(), Variant::Missing(),
                                  Variant::Missing(), Variant::Missing());
        Variant opened;
        if (connection_->Open(Variant("127.0.0.1"), Variant("/qlns/service.dll"), Variant("alice"),
                              Variant("secret"), Variant(port), Variant(0),
                              &opened) != platform::S_OK)
            throw std::runtime_error("cannot log on to the stand-in");
        session =
            opened.GetIf<platform::Ptr<platform::IDispatch>>()->As<qlnsclient::IQLNSSession4>();
    }
    ~Service() { platform::RemoveTree(folder_); }

    std::string Path(std::string_view name) const { return platform::JoinPath(folder_, name); }

    platform::Ptr<qlnsclient::IQLNSSession4> session;

private:
    /// Container "small" holds 2,000 documents and "large" 20,000.
    void WriteStore() const
    {
        std::ofstream store(Path("service/store.json"));
        store << R"({"containers": {}, "documents": {)";
        const std::string pages =
            R"([{"Name": 1, "Page": 1, "Guid": "g1", "thumbnail": {"Width": 64},
                 "drawing": {"Width": 3000}, "stamps": [{"Index": 1, "Name": "ok"}]},
                {"Name": 2, "Page": 2, "Guid": "g2"}, {"Name": 3, "Page": 3, "Guid": "g3"}])";
        bool first = true;
        for (const auto& [parent, count] : {std::pair{"small", 2'000}, {"large", 20'000}})
            for (int i = 0; i < count; ++i, first = false)
                store << fmt::format(
                    R"({}"{}{}": {{"ID": "{}{}", "Name": "Drawing {}", "PrintSequence": {},
                        "Description": "Sheet of the bridge", "parent": "{}", "pages": {}}})",
                    first ? "" : ",", parent, i, parent, i, i, count - i, parent, pages);
        store << "}}";
    }

    std::string folder_;
    std::optional<platform::Process> server_;
    platform::Ptr<qlnsclient::Connection> connection_;
};

Service& TheService()
{
    static Service service;
    return service;
}

double ResidentMegabytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:"))
            return std::stod(line.substr(6)) / 1024;
    return 0;
}

double SecondsToList(const char* container, std::size_t expected, double* megabytes)
{
    Service& service = TheService();
    const double before = ResidentMegabytes();
    const auto start = std::chrono::steady_clock::now();
    Variant documents;
    if (service.session->GetDocumentList(Variant(container), &documents) != platform::S_OK ||
        documents.GetIf<Variant::Array>()->size() != expected)
        throw std::runtime_error("the document list failed");
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    *megabytes = ResidentMegabytes() - before;
    return seconds;
}

void TenTimesTheDocuments(benchmark::State& state)
{
    for ([[maybe_unused]] auto iteration : state) {
        double smallMemory = 0, largeMemory = 0;
        const double small = SecondsToList("small", 2'000, &smallMemory);
        const double large = SecondsToList("large", 20'000, &largeMemory);
        state.counters["small_s"] = small;
        state.counters["large_s"] = large;
        state.counters["ratio"] = large / small;
        state.counters["large_MB"] = largeMemory;
        if (large > 12 * small)
            state.SkipWithError("the larger list took more than twelve times as long");
    }
}
BENCHMARK(TenTimesTheDocuments)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
