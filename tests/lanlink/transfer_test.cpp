#include "fixtures.h"
#include "lanlink/peer_log.h"
#include "lanlink/stored_names.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/text.h"

#include "jobfolders/job_folder.h"
#include "support/full_disk.h"

#include <gtest/gtest.h>

#include <future>
#include <sys/socket.h>
#include <thread>

namespace lanlink::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* SharedFolder = R"(C:\queues\plots)";

class Transfer : public ::testing::Test {
protected:
    Transfer()
    {
        server.link->SetQueueInformation(Queue("Plots", SharedFolder), 1);
        queue = platform::ResolvePath(SharedFolder);
        platform::CreateFolders(queue);
    }

    TransferTarget Target(std::string folder = SharedFolder) const
    {
        return {server.address, TransferPort, std::move(folder), LoopbackAddress(2)};
    }

    int Send(const std::string& path, int job, TransferProgress progress = {})
    {
        return SendJobFile({path, job, true}, Target(), progress, TestPatience());
    }

    /// A request spoken by hand; gives what the server answered before it closed.
    std::string Speak(const std::string& request, std::string_view data = {}) const
    {
        return test::Speak(server.address, TransferPort, Sender(), request, data);
    }

    fs::path JobFolder(int job) const { return fs::path(queue) / jobfolders::JobFolderName(job); }

    static platform::Ipv4 Sender() { return LoopbackAddress(2); }

    /// Whether the station's log holds a line with every one of `parts`.
    static bool Logged(std::initializer_list<std::string_view> parts)
    {
        for (const std::string& line : platform::Lines(::test::Slurp(platform::LogPath()))) {
            if (std::ranges::all_of(parts, [&](std::string_view part) {
                    return line.find(part) != std::string::npos;
                }))
                return true;
        }
        return false;
    }

    Station server{"server", 1};
    std::string queue;
};

TEST_F(Transfer, AJobArrivesWholeAndIsReleasedOnlyByItsLastFile)
{
    const auto a = ::test::WriteScratch("job/a.plt", std::string(300'000, 'a'));
    const auto b = ::test::WriteScratch("job/b.tif", "II*\0 tiff");
    const auto c = ::test::WriteScratch("job/c.job", "job");

    const int job = Send(a, -1);
    ASSERT_GE(job, 2); // job 1 is never issued: -1 would not name it
    EXPECT_TRUE(jobfolders::IsLocked(JobFolder(job)));
    // One counter with the main program, which holds the number of the last folder made.
    EXPECT_EQ(::test::Slurp(fs::path(queue) / "LATEST.NUM"),
              jobfolders::JobFolderName(job) + "\r\n");
    EXPECT_FALSE(fs::exists(fs::path(queue) / "latest.num"));
    EXPECT_TRUE(Logged({"opened", JobFolder(job).string(), Sender().Dotted()}));
    // The server holds the job, though not its lock file open.
    EXPECT_EQ(jobfolders::DiscardStaleJobFolders(
                  queue, {},
                  [&](const std::string& folder) { return server.link->Jobs().Holds(folder); }),
              0);
    // Half a job that this server had when the program was killed: nobody holds its lock.
    fs::create_directory(JobFolder(77));
    platform::ReplaceFile((JobFolder(77) / "a.plt").string(), "IN;PU");
    platform::ReplaceFile((JobFolder(77) / "lock.lck").string(), "");
    // The queue is saved, and announced again, while its job arrives.
    EXPECT_EQ(server.link->SetQueueInformation(Queue("Plots", SharedFolder), 1), 1);
    EXPECT_TRUE(jobfolders::IsLocked(JobFolder(job)));
    EXPECT_FALSE(fs::exists(JobFolder(77)));
    EXPECT_TRUE(Logged({"removed", JobFolder(77).string(), "half filled"}));
    EXPECT_EQ(Send(b, job), job);
    EXPECT_TRUE(jobfolders::IsLocked(JobFolder(job)));
    EXPECT_EQ(Send(c, -job), job);
    EXPECT_FALSE(jobfolders::IsLocked(JobFolder(job)));
    for (const auto& file : {a, b, c})
        EXPECT_EQ(::test::Slurp(JobFolder(job) / file.filename()), ::test::Slurp(file));
    EXPECT_EQ(std::distance(fs::directory_iterator(JobFolder(job)), {}), 3);

    // A job that the station makes itself gets the next number.
    const jobfolders::NewJobFolder local(queue);
    EXPECT_EQ(local.Path(), JobFolder(job + 1));
}

TEST_F(Transfer, EveryJobIsLoggedWithItsSenderHoweverManyItSends)
{
    // More jobs in a row than the lines of a kind that the log writes of one peer before it only
    // counts them: those are for what a stranger can repeat at will.
    const auto a = ::test::WriteScratch("a.plt", "IN;");
    for (std::size_t i = 0; i <= PeerLogLimits{}.linesPerWindow + 2; ++i) {
        const int job = Send(a, -1);
        ASSERT_GE(job, 2);
        ASSERT_EQ(Send(a, -job), job);
        const std::string folder = JobFolder(job).string();
        EXPECT_TRUE(Logged({"opened", folder, Sender().Dotted()})) << folder;
        EXPECT_TRUE(Logged({"is whole", folder, Sender().Dotted()})) << folder;
    }
}

TEST_F(Transfer, JobsOpenedAndDroppedAtWillAreCountedNotEachLogged)
{
    const std::size_t perWindow = PeerLogLimits{}.linesPerWindow;
    const std::string sender = Sender().Dotted();
    const auto lines = [&](std::string_view part) {
        return std::ranges::count_if(platform::Lines(::test::Slurp(platform::LogPath())),
                                     [&](const std::string& line) {
                                         return line.find(sender) != std::string::npos &&
                                                line.find(part) != std::string::npos;
                                     });
    };
    const auto a = ::test::WriteScratch("a.plt", "IN;");
    const std::size_t dropped = 4 * perWindow;
    for (std::size_t i = 0; i < dropped; ++i) {
        const int job = Send(a, -1);
        ASSERT_GE(job, 2);
        Speak(fmt::format("DELETE|{}|0|0|{}\n", jobfolders::JobFolderName(job), SharedFolder));
        ASSERT_TRUE(Eventually([&] { return !fs::exists(JobFolder(job)); }));
    }
    EXPECT_EQ(lines("was opened"), perWindow);
    EXPECT_EQ(lines("as its sender"), perWindow);
    // A job that its sender closes is logged with it, whatever came before.
    const int job = Send(a, -1);
    ASSERT_EQ(Send(a, -job), job);
    EXPECT_TRUE(Logged({"opened", JobFolder(job).string(), sender}));
    EXPECT_TRUE(Logged({"is whole", JobFolder(job).string(), sender}));
    // What was left out is counted, by sender, as the station ends.
    server.link.reset();
    EXPECT_TRUE(Logged({fmt::format("{} more times from {}", dropped - perWindow + 1, sender),
                        "a job was opened"}));
    EXPECT_TRUE(Logged({fmt::format("{} more times from {}", dropped - perWindow, sender),
                        "before it was whole"}));
}

TEST_F(Transfer, ParallelSendersGetFoldersOfTheirOwn)
{
    const auto file = ::test::WriteScratch("a.plt", "IN;");
    std::vector<std::future<int>> senders;
    for (int i = 0; i < 6; ++i)
        senders.push_back(std::async(std::launch::async, [&] { return Send(file, -1); }));
    std::set<int> jobs;
    for (auto& sender : senders)
        jobs.insert(sender.get());
    EXPECT_EQ(jobs.size(), 6u);
    EXPECT_GE(*jobs.begin(), 2);
}

TEST_F(Transfer, AStrangerChangesNothingOutsideTheJobsTheServerOpened)
{
    const auto foreign = ::test::WriteScratch("foreign/keep.txt", "keep");
    const auto unopened = ::test::WriteScratch("c-queue/00000042/keep.plt", "IN;");
    platform::CreateFolders(JobFolder(42).string());
    const auto queued = JobFolder(42) / "keep.plt";
    fs::copy_file(unopened, queued);
    // What the queue and the station read as their own, which only a file for the folder itself
    // could reach.
    const auto settings = fs::path(queue) / "PER_Q.INI";
    platform::ReplaceFile(settings.string(), "[QADMIN]\r\nSENDPASSWORD=secret\r\n");
    const std::string base = server.folder + "/base";
    const std::string other = foreign.parent_path().string();
    const std::string shared = SharedFolder;
    const std::string requests[] = {
        "LOCK|-1|x.plt|3|" + other + "\n",
        "START||x.plt|3|" + other + "\n",
        "START||PER_Q.INI|3|" + shared + "\n",
        "START||PLOTS.Q|3|" + shared + "\n",
        "START||order.INI|3|" + shared + "\n",
        "START||x.plt|3|\n",
        "START||INCOMING.Q|3|" + base + "\n",
        std::string("START||\x1b[2J\0.plt|3|\x1b]0;x\x07\0|\n", 28),
        "LOCK|-1|..|3|\n",
        "LOCK|-1|.|3|\n",
        "LOCK|-1|lock.lck|3|\n",
        "LOCK|-1|LATEST.NUM|3|\n",
        "LOCK|-1|C:x.plt|3|\n", // a drive-relative name, refused before its job is made
        "DELETE||0|0|" + std::string(SharedFolder) + "\n",
        "DELETE||0|0|" + other + "\n",
        "DELETE|00000042|0|0|" + std::string(SharedFolder) + "\n",
        "START|00000042|x.plt|3|" + std::string(SharedFolder) + "\n",
        "UNLOCK|00000042|x.plt|3|" + std::string(SharedFolder) + "\n",
        "LOCK|-1|x.plt|3|" + std::string(SharedFolder) + "\\..\\..\n",
        "LOCK|-1|x.plt|" + std::string(300, '9') + "|\n",
        "LOCK|-1|x.plt\n",
    };
    for (const std::string& request : requests) {
        const std::string reply = Speak(request, "abc");
        EXPECT_FALSE(reply.starts_with("OK ")) << request;
        if (request.starts_with("DELETE|")) {
            EXPECT_EQ(reply, "") << request; // no reply ever follows a DELETE
            continue;
        }
        // The refusal quotes the request, but none of its control bytes.
        ASSERT_TRUE(reply.ends_with('\n')) << request;
        EXPECT_FALSE(std::ranges::any_of(reply.substr(0, reply.size() - 1), [](unsigned char c) {
            return c < ' ' || c == 0x7F;
        })) << reply;
    }
    EXPECT_EQ(::test::Slurp(settings), "[QADMIN]\r\nSENDPASSWORD=secret\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(base), {}), 0);
    EXPECT_EQ(::test::Slurp(foreign), "keep");
    EXPECT_EQ(std::distance(fs::directory_iterator(foreign.parent_path()), {}), 1);
    EXPECT_EQ(::test::Slurp(queued), "IN;");
    EXPECT_FALSE(fs::exists(JobFolder(42) / "x.plt"));
    EXPECT_EQ(std::distance(fs::directory_iterator(queue), {}), 2); // nothing new in the queue
    EXPECT_GE(Send(unopened, -1), 2);                               // and it still answers
}

TEST_F(Transfer, ACutOffLastFileReleasesNothingAndTheSilentJobIsDroppedWhole)
{
    const auto a = ::test::WriteScratch("a.plt", "IN;PA0,0;");
    const int job = Send(a, -1);
    ASSERT_GE(job, 2);
    const std::string unlock = fmt::format("UNLOCK|{:08}|c.job|100|{}\n", job, SharedFolder);
    EXPECT_TRUE(Speak(unlock, "only ten b").starts_with("OK "));
    EXPECT_TRUE(Eventually([&] { return server.link->Jobs().Holds(JobFolder(job).string()); }));
    EXPECT_FALSE(fs::exists(JobFolder(job) / "c.job"));
    EXPECT_TRUE(jobfolders::IsLocked(JobFolder(job)));
    // The log says which transfer broke, from whom, and what became of the job.
    const std::string folder = JobFolder(job).string();
    EXPECT_TRUE(Eventually([&] {
        return Logged({"c.job", Sender().Dotted(), folder, "at 10 of 100 bytes", "stays locked"});
    }));

    for (int cycle = 1; cycle < LockPatience::Cycles; ++cycle)
        server.link->Jobs().Age();
    EXPECT_TRUE(jobfolders::IsLocked(JobFolder(job)));
    server.link->Jobs().Age();
    EXPECT_FALSE(fs::exists(JobFolder(job))); // neither printed nor left behind
    EXPECT_TRUE(Logged({"removed", folder, Sender().Dotted(), "sent nothing more"}));
}

// The link's server waits for a file's next piece as long as its data patience, which a slow link
// needs longer than the wait for a reply, and a job is dead after as long a silence.
TEST(TransferLink, TheServerWaitsForAFilesDataAsLongAsTheDataPatience)
{
    const TransferPatience patience{.connect = std::chrono::seconds(5),
                                    .reply = std::chrono::seconds(30),
                                    .data = std::chrono::seconds(1)};
    Station server{"patient", 1, "MaxJobsAll=1\n", patience};
    server.link->SetQueueInformation(Queue("Plots", SharedFolder), 1);
    auto stalling =
        platform::TcpSocket::Connect(server.address.Dotted(), TransferPort, std::chrono::seconds(5),
                                     0, LoopbackAddress(2).Dotted());
    stalling.Send(fmt::format("LOCK|-1|stalls.plt|100|{}\n", SharedFolder));
    std::array<std::uint8_t, 100> reply{};
    ASSERT_GT(stalling.Receive(reply), 0u);
    stalling.Send("IN;");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(stalling.WaitReadable(std::chrono::seconds(10)));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    const std::string ended = "broke off at 3 of 100 bytes (nothing came for 1 s)";
    EXPECT_TRUE(Eventually(
        [&] { return ::test::Slurp(platform::LogPath()).find(ended) != std::string::npos; }));
    // Silent for longer than the data patience, and for far less than the reply's, the job gives
    // its only place to another sender.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    EXPECT_TRUE(Speak(server.address, TransferPort, LoopbackAddress(3),
                      fmt::format("LOCK|-1|a.plt|3|{}\n", SharedFolder), "IN;")
                    .starts_with("OK "));
    EXPECT_NE(::test::Slurp(platform::LogPath())
                  .find(fmt::format("from {} was removed with all it held: it gave way to {}",
                                    LoopbackAddress(2).Dotted(), LoopbackAddress(3).Dotted())),
              std::string::npos);
}

TEST_F(Transfer, AJobStillArrivingWhenTheLinkStopsLeavesWithIt)
{
    const int job = Send(::test::WriteScratch("a.plt", "IN;PA0,0;"), -1);
    ASSERT_GE(job, 2);
    const std::string unlock = fmt::format("UNLOCK|{:08}|c.job|100|{}\n", job, SharedFolder);
    EXPECT_TRUE(Speak(unlock, "only ten b").starts_with("OK "));
    EXPECT_TRUE(Eventually([&] { return server.link->Jobs().Holds(JobFolder(job).string()); }));

    server.link->Stop();
    EXPECT_FALSE(fs::exists(JobFolder(job)));
    EXPECT_TRUE(Logged({"removed", JobFolder(job).string(), Sender().Dotted(), "station ended"}));
}

TEST_F(Transfer, AFileMayCarryMoreThanItsSizeSaid)
{
    const int job = Send(::test::WriteScratch("a.plt", "IN;"), -1);
    const std::string start = fmt::format("START|{:08}|more.plt|3|{}\n", job, SharedFolder);
    EXPECT_TRUE(Speak(start, "IN;PU;").starts_with("OK "));
    EXPECT_TRUE(Eventually([&] { return fs::exists(JobFolder(job) / "more.plt"); }));
    EXPECT_EQ(::test::Slurp(JobFolder(job) / "more.plt"), "IN;PU;");
}

TEST_F(Transfer, TheSenderLearnsOfEveryFailure)
{
    const auto file = ::test::WriteScratch("a.plt", std::string(200'000, 'x'));
    EXPECT_EQ(Send((::test::Scratch() / "missing.plt").string(), -1), FileNotOpened);
    EXPECT_EQ(Send(::test::WriteScratch("a|b.plt", "IN;"), -1), FileNotOpened);
    EXPECT_EQ(SendJobFile({file.string(), -1, true}, Target("elsewhere"), {}, TestPatience()),
              Refused);
    EXPECT_EQ(SendJobFile({file.string(), -1, true}, {LoopbackAddress(9), TransferPort, {}}, {},
                          TestPatience()),
              NotConnected);

    int calls = 0;
    EXPECT_EQ(Send(file, -1,
                   [&](const std::string&, std::uint64_t, std::uint64_t) { return ++calls < 2; }),
              Cancelled);
    {
        const ::test::FullDisk full(4096); // the server's write fails
        EXPECT_EQ(Send(file, -1), SendFailed);
    }
    // Neither left a file behind in the jobs it opened. The server may still be removing a job
    // that it dropped, which ends a walk of the queue early: only a whole walk counts.
    std::vector<fs::path> left;
    bool whole = false;
    for (int walks = 0; !whole && walks < 100; ++walks) {
        left.clear();
        std::error_code error;
        for (fs::recursive_directory_iterator entry(queue, error), end; !error && entry != end;
             entry.increment(error)) {
            if (entry->path().filename() == "a.plt")
                left.push_back(entry->path());
        }
        whole = !error;
    }
    EXPECT_TRUE(whole);
    EXPECT_THAT(left, testing::IsEmpty());
}

// One rule of names for both ends: what the server would refuse is never sent, so that no job is
// refused after its first files went.
TEST_F(Transfer, TheSenderSendsOnlyWhatTheServerStores)
{
    struct Case {
        std::string name;
        bool stored;
    };
    const Case cases[] = {
        {"plan.plt", true},
        {"PLAN 2.PLT", true},
        {"pl\xC3\xA4n.plt", true},
        {"lock.lck.plt", true},
        {"latest.num.old", true},
        {"plan:2.plt", true},
        {"~plan.", true},
        {".plotrc", false},
        {"..", false},
        {"lock.lck", false},
        {"Latest.Num", false},
        {"C:plan.plt", false},
        {"tab\t.plt", false},
        {"del\x7F.plt", false},
        {"a|b.plt", false},
        {"", false},
    };
    const auto jobFolders = [&] { return std::distance(fs::directory_iterator(queue), {}); };
    for (const auto& [name, stored] : cases) {
        EXPECT_EQ(WhyNotStored(name).has_value(), !stored) << name;
        const std::string reply =
            Speak(fmt::format("LOCK|-1|{}|3|{}\n", name, SharedFolder), "IN;");
        EXPECT_EQ(reply.starts_with("OK "), stored) << name << ": " << reply;

        // The sender checks before it connects: a refused name costs the server nothing.
        if (name != "" && name != "..")
            ::test::WriteScratch("names/" + name, "IN;");
        const auto before = jobFolders();
        const int sent = Send(::test::Scratch("names").string() + "/" + name, -1);
        if (stored) {
            ASSERT_GE(sent, 2) << name;
            EXPECT_EQ(::test::Slurp(JobFolder(sent) / name), "IN;");
        } else {
            EXPECT_EQ(sent, FileNotOpened) << name;
            EXPECT_EQ(jobFolders(), before) << name;
        }
    }
    // A server stores a file under the part of its name after a "\", which is a folder's end to
    // a station of another system: a file whose own name holds one is not sent, for it would
    // arrive under another name than the one its job file gives it.
    const auto backslash = ::test::WriteScratch("names/a\\b.plt", "IN;");
    const auto before = jobFolders();
    EXPECT_EQ(Send(backslash.string(), -1), FileNotOpened);
    EXPECT_EQ(jobFolders(), before);
}

// A request line of 255 characters is read; a longer one is refused by the server, and the sender
// does not send it: a name too long for the folder is stopped before it costs the server anything.
TEST_F(Transfer, TheSenderSendsNoLineLongerThanTheServerReads)
{
    const std::string fits = fmt::format("LOCK|-1||3|{}", SharedFolder);
    for (const std::size_t length : {std::size_t{255}, std::size_t{256}}) {
        const std::string name = std::string(length - fits.size() - 4, 'n') + ".plt";
        const bool read = length == 255;
        const std::string line = fmt::format("LOCK|-1|{}|3|{}", name, SharedFolder);
        ASSERT_EQ(line.size(), length);
        EXPECT_EQ(WhyLineNotRead(line).has_value(), !read) << length;
        EXPECT_EQ(Speak(line + "\n", "IN;").starts_with("OK "), read) << length;

        const auto path = ::test::WriteScratch("long/" + name, "IN;");
        const auto before = std::distance(fs::directory_iterator(queue), {});
        const int sent = Send(path, -1);
        if (read) {
            ASSERT_GE(sent, 2);
            EXPECT_EQ(::test::Slurp(JobFolder(sent) / name), "IN;");
        } else {
            EXPECT_EQ(sent, FileNotOpened);
            EXPECT_EQ(std::distance(fs::directory_iterator(queue), {}), before);
        }
    }
}

// First files that do not arrive cost their sender no open job: each is dropped at once.
TEST_F(Transfer, FirstFilesThatBreakOffLeaveTheirSenderItsJobs)
{
    JobLimits limits;
    limits.jobsPerSender = 2;
    server.link->Jobs().SetLimits(limits);
    const auto file = ::test::WriteScratch("a.plt", std::string(200'000, 'x'));
    // The server drops each once it has seen the file end, which the sender does not wait for:
    // only the counter stays.
    const auto dropped = [&] {
        return Eventually([&] { return std::distance(fs::directory_iterator(queue), {}) == 1; });
    };
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Asked first once the OK came, then once bytes went.
        int calls = 0;
        const auto stops = [&](const std::string&, std::uint64_t, std::uint64_t) {
            return ++calls < 2;
        };
        EXPECT_EQ(Send(file, -1, stops), Cancelled) << attempt;
        EXPECT_TRUE(dropped()) << attempt;
    }
    {
        const ::test::FullDisk full(4096); // the server's write breaks off
        EXPECT_EQ(Send(file, -1), SendFailed);
    }
    EXPECT_TRUE(dropped());
    const int job = Send(file, -1);
    EXPECT_GE(job, 2);
    EXPECT_EQ(Send(::test::WriteScratch("a.job", "job"), -job), job);
    EXPECT_EQ(::test::Slurp(JobFolder(job) / "a.plt"), ::test::Slurp(file));
}

TEST(TransferClientAlone, GivesUpASilentServerAsSoonAsItsSenderSaysSo)
{
    // A server that takes the connection and never answers.
    const platform::TcpListener silent(0, LoopbackAddress(1).Dotted());
    const auto file = ::test::WriteScratch("a.plt", "IN;");
    const TransferPatience patient{std::chrono::seconds(5), std::chrono::seconds(30),
                                   std::chrono::seconds(30)};
    int asked = 0;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(SendJobFile(
                  {file.string(), -1, true}, {LoopbackAddress(1), silent.Port(), {}},
                  [&](const std::string&, std::uint64_t sent, std::uint64_t) {
                      EXPECT_EQ(sent, 0u);
                      return ++asked < 3;
                  },
                  patient),
              Cancelled);
    EXPECT_EQ(asked, 3);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
}

TEST(TransferClientAlone, LetsGoOfAFileStuckOnADeadLinkAsSoonAsItsSenderSaysSo)
{
    // A server that says OK and then reads nothing, as when the link dies under a file: the
    // client's buffers fill, and no byte moves again.
    platform::TcpListener stuck(0, LoopbackAddress(1).Dotted());
    std::promise<void> finished;
    std::thread server([&] {
        auto accepted = stuck.Accept(std::chrono::seconds(10));
        if (!accepted)
            return;
        accepted->Send("OK to send file!(jobid=00000002)\n");
        finished.get_future().wait_for(std::chrono::seconds(30));
    });
    const auto file = ::test::WriteScratch("big.plt", std::string(64 << 20, 'x'));
    const TransferPatience patient{std::chrono::seconds(5), std::chrono::seconds(30),
                                   std::chrono::seconds(30)};
    std::atomic<bool> stop = false;
    const auto started = std::chrono::steady_clock::now();
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        stop = true;
    });
    const int result = SendJobFile(
        {file.string(), -1, true}, {LoopbackAddress(1), stuck.Port(), {}},
        [&](const std::string&, std::uint64_t, std::uint64_t) { return !stop.load(); }, patient);
    const auto took = std::chrono::steady_clock::now() - started;
    finished.set_value();
    stopper.join();
    server.join();
    EXPECT_EQ(result, Cancelled);
    EXPECT_LT(took, std::chrono::seconds(15)); // far from the 30 s of the data patience
}

/// A server of the client's tests, which takes one connection with a receive buffer of a few
/// kilobytes, so that what it has not read is soon what the client holds unacknowledged too; it
/// reads the request line and says OK.
class SmallWindowServer {
public:
    SmallWindowServer() : listener_(0, LoopbackAddress(1).Dotted())
    {
        const int bytes = 4096; // taken as twice that
        ::setsockopt(listener_.NativeHandle(), SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
    }

    /// Runs `serve` with the connection, once it has said OK to the request.
    void Serve(std::function<void(platform::TcpSocket&)> serve)
    {
        thread_ = std::thread([this, serve = std::move(serve)] {
            auto accepted = listener_.Accept(std::chrono::seconds(10));
            if (!accepted)
                return;
            accepted->SetTimeout(std::chrono::seconds(10));
            platform::Guarded([&] {
                std::uint8_t byte = 0;
                while (accepted->Receive({&byte, 1}) == 1 && byte != '\n') {
                }
                accepted->Send("OK to send file!(jobid=00000002)\n");
                serve(*accepted);
            });
        });
    }
    ~SmallWindowServer()
    {
        if (thread_.joinable())
            thread_.join();
    }

    TransferTarget Target() const { return {LoopbackAddress(1), listener_.Port(), "Q"}; }

private:
    platform::TcpListener listener_;
    std::thread thread_;
};

// Over a slow link, the end of a server that cut the file may come while the client's bytes are
// still on their way: only an end after every byte is a file received whole.
TEST(TransferClientAlone, CallsAFileSentOnlyOnAnEndThatFollowsItsLastByte)
{
    SmallWindowServer server;
    // Set before the end goes out: the client may see the end and return before this thread runs
    // again, and a failure with it still unset is one that came before the end.
    std::atomic<bool> ending = false;
    server.Serve([&](platform::TcpSocket& socket) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the client has sent all
        ending = true;
        socket.FinishSending();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    });
    const auto file = ::test::WriteScratch("cut.plt", std::string(256 << 10, 'c'));
    EXPECT_EQ(SendJobFile({file.string(), 2, true}, server.Target(), {}), SendFailed);
    EXPECT_TRUE(ending);
}

// The progress is what the server has taken, often enough that a slow one is seen to move, and the
// whole only once it has taken the whole.
TEST(TransferClientAlone, CountsWhatTheServerHasTakenAsItTakesIt)
{
    constexpr std::uint64_t Size = 512 << 10;
    SmallWindowServer server;
    std::atomic<std::uint64_t> read = 0;
    server.Serve([&](platform::TcpSocket& socket) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500)); // taking nothing a while
        std::vector<std::uint8_t> piece(8 << 10);
        while (const std::size_t count = socket.Receive(piece)) {
            read += count;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    const auto file = ::test::WriteScratch("slow.plt", std::string(Size, 's'));
    // What the server's buffers hold beyond what it has read.
    constexpr std::uint64_t Buffered = 64 << 10;
    std::vector<std::uint64_t> seen;
    bool ahead = false;
    EXPECT_EQ(SendJobFile({file.string(), 2, true}, server.Target(),
                          [&](const std::string&, std::uint64_t sent, std::uint64_t size) {
                              EXPECT_EQ(size, Size);
                              ahead |= sent > read + Buffered;
                              if (seen.empty() || seen.back() != sent)
                                  seen.push_back(sent);
                              return true;
                          }),
              2);
    EXPECT_FALSE(ahead);
    EXPECT_GT(seen.size(), 8u);
    // The whole once, as it arrived.
    EXPECT_EQ(std::ranges::count(seen, Size), 1);
    EXPECT_EQ(seen.back(), Size);
}

// The sender learns the number of a job that its first file opens only when that file arrives: had
// it not arrived, the job would be left open on the server.
TEST(TransferClientAlone, DropsTheJobThatItsFirstFileOpenedWhenTheFileDoesNotArrive)
{
    enum class Server { Refuses, BreaksOff, TakesAll };
    struct Case {
        const char* what;
        Server server;
        bool senderStops;
        std::string after; ///< The next request that the server hears, if any.
    };
    const std::string drop = "DELETE|00000007|0|0|Q\n";
    const Case cases[] = {{"the file broke off", Server::BreaksOff, false, drop},
                          {"its sender stopped", Server::TakesAll, true, drop},
                          {"the file arrived", Server::TakesAll, false, ""},
                          {"the job was refused", Server::Refuses, false, ""}};
    const auto file = ::test::WriteScratch("big.plt", std::string(32 << 20, 'x'));
    for (const Case& test : cases) {
        platform::TcpListener listener(0, LoopbackAddress(1).Dotted());
        const auto line = [](platform::TcpSocket& socket) {
            std::string text;
            std::uint8_t byte = 0;
            while (text.empty() || text.back() != '\n') {
                if (socket.Receive({&byte, 1}) == 0)
                    break;
                text.push_back(static_cast<char>(byte));
            }
            return text;
        };
        std::string heard;
        std::thread server([&] {
            auto first = listener.Accept(std::chrono::seconds(10));
            if (!first)
                return;
            (void)line(*first);
            if (test.server == Server::Refuses) {
                first->Send("No.\n");
                first.reset();
            } else {
                first->Send("OK to send file!(jobid=00000007)\n");
                std::vector<std::uint8_t> piece(64 << 10);
                try {
                    if (test.server == Server::BreaksOff) {
                        (void)first->ReceiveExactly(piece);
                        first->ResetOnClose(true);
                    } else {
                        while (first->Receive(piece) != 0) {
                        }
                    }
                } catch (const platform::Error&) {
                }
                first.reset();
            }
            if (auto next = listener.Accept(std::chrono::seconds(30)))
                heard = line(*next);
        });
        const int result = SendJobFile(
            {file.string(), -1, true}, {LoopbackAddress(1), listener.Port(), "Q"},
            [&](const std::string&, std::uint64_t sent, std::uint64_t) {
                return !test.senderStops || sent == 0;
            },
            {std::chrono::seconds(5), std::chrono::seconds(5), std::chrono::seconds(5)});
        // The client has connected for what it sends after the file before it returns: a
        // connection that says nothing, made now, comes after that, and ends the server's wait.
        (void)platform::TcpSocket::Connect(LoopbackAddress(1).Dotted(), listener.Port(),
                                           std::chrono::seconds(5));
        server.join();
        EXPECT_EQ(result < 0, test.server != Server::TakesAll || test.senderStops) << test.what;
        EXPECT_EQ(heard, test.after) << test.what;
    }
}

TEST(TransferServerAlone, GivesUpOnASilentPeerAndKeepsServing)
{
    QueueShares shares;
    const std::string base = ::test::Scratch("base").string();
    Destinations destinations(base, shares);
    OpenJobs jobs;
    ServerOptions options;
    options.address = LoopbackAddress(1);
    options.requestPatience = std::chrono::milliseconds(200);
    options.dataPatience = std::chrono::milliseconds(200);
    TransferServer server(options, destinations, jobs);

    auto silent = platform::TcpSocket::Connect(options.address.Dotted(), server.Port(),
                                               std::chrono::seconds(5));
    silent.SetTimeout(ReplyPatience);
    std::array<std::uint8_t, 16> buffer{};
    EXPECT_EQ(silent.Receive(buffer), 0u); // closed by the server

    // A byte at a time, each within the patience: the line as a whole is not. It would take
    // seconds to send, far longer than the patience, however slowly this thread runs.
    auto trickling = platform::TcpSocket::Connect(options.address.Dotted(), server.Port(),
                                                  std::chrono::seconds(5));
    const auto started = std::chrono::steady_clock::now();
    bool ended = false;
    for (const char byte : "LOCK|-1|" + std::string(60, 's') + ".plt|4|") {
        if (trickling.WaitReadable(std::chrono::milliseconds(100))) {
            ended = true;
            break;
        }
        platform::Guarded([&] { trickling.Send(std::string_view(&byte, 1)); });
    }
    EXPECT_TRUE(ended);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));

    // The remote sites list that this station asked of a keeper, which stalls, and then sends.
    const platform::Ipv4 keeper = LoopbackAddress(2);
    destinations.ExpectDelivery({}, keeper);
    auto stalled = platform::TcpSocket::Connect(options.address.Dotted(), server.Port(),
                                                std::chrono::seconds(5), 0, keeper.Dotted());
    stalled.SetTimeout(ReplyPatience);
    stalled.Send("START||ploviweb.ini|10|\n");
    EXPECT_THROW(while (stalled.Receive(buffer) != 0){}, platform::Error); // reset
    EXPECT_FALSE(fs::exists(::test::Scratch("base/ploviweb.ini")));

    // Under any other name than the list's, the delivery would replace a file of the station's.
    const auto other = ::test::WriteScratch("job.xml", "<x/>");
    destinations.ExpectDelivery({}, keeper);
    EXPECT_NE(
        SendJobFile({other.string(), 0, false}, {options.address, server.Port(), {}, keeper}, {}),
        0);
    EXPECT_FALSE(fs::exists(::test::Scratch("base/job.xml")));

    const auto file = ::test::WriteScratch("PLOVIWEB.INI", "[Site]");
    EXPECT_EQ(
        SendJobFile({file.string(), 0, false}, {options.address, server.Port(), {}, keeper}, {}),
        0);
    EXPECT_EQ(::test::Slurp(::test::Scratch("base/PLOVIWEB.INI")), "[Site]");
}

TEST(TransferServerAlone, OnePeerCannotLockTheOthersOut)
{
    QueueShares shares;
    Destinations destinations(::test::Scratch("base").string(), shares, true);
    OpenJobs jobs;
    ServerOptions options;
    options.address = LoopbackAddress(1);
    options.mostConnections = 6;
    options.mostPerPeer = 3;
    TransferServer server(options, destinations, jobs);

    // A flood of silent connections from one address, each kept for the whole request patience.
    const platform::Ipv4 flooder = LoopbackAddress(2);
    std::vector<platform::TcpSocket> flood;
    for (int i = 0; i < 10; ++i) {
        flood.push_back(platform::TcpSocket::Connect(options.address.Dotted(), server.Port(),
                                                     std::chrono::seconds(5), 0, flooder.Dotted()));
        flood.back().Send("L");
    }
    // Its oldest are closed, its newest kept.
    std::array<std::uint8_t, 16> buffer{};
    for (std::size_t i = 0; i < flood.size(); ++i) {
        const bool closed = flood[i].WaitReadable(std::chrono::seconds(i < 7 ? 30 : 0));
        EXPECT_EQ(closed, i < 7) << i;
        if (closed) {
            flood[i].SetTimeout(std::chrono::seconds(5));
            EXPECT_EQ(platform::Guarded<std::size_t>(0, [&] { return flood[i].Receive(buffer); }),
                      0u);
        }
    }
    // While it goes on, a sender from another address gets through.
    const auto file = ::test::WriteScratch("plan.plt", "IN;");
    EXPECT_GE(SendJobFile({file.string(), -1, true},
                          {options.address, server.Port(), {}, LoopbackAddress(3)}, {}),
              2);
}

TEST(TransferServerAlone, ACrowdOfAddressesMakesRoomForANewcomerAndSaysSo)
{
    QueueShares shares;
    Destinations destinations(::test::Scratch("base").string(), shares, true);
    OpenJobs jobs;
    ServerOptions options;
    options.address = LoopbackAddress(1);
    options.mostConnections = 6;
    options.mostPerPeer = 2;
    TransferServer server(options, destinations, jobs);
    const auto logged = [] {
        return fs::exists(platform::LogPath()) ? ::test::Slurp(platform::LogPath()) : "";
    };
    const std::size_t logStart = logged().size();

    // Three addresses take every connection, each within its share, and keep them quiet.
    std::vector<platform::TcpSocket> crowd;
    for (std::uint8_t n = 2; n <= 4; ++n) {
        for (int i = 0; i < 2; ++i) {
            crowd.push_back(platform::TcpSocket::Connect(options.address.Dotted(), server.Port(),
                                                         std::chrono::seconds(5), 0,
                                                         LoopbackAddress(n).Dotted()));
            crowd.back().Send("L");
        }
    }
    // The one that sent last is not the one that makes room.
    crowd[0].Send("L");
    for (const auto& socket : crowd)
        ASSERT_TRUE(Eventually([&] { return socket.Unacknowledged() == 0u; })) << "received";
    // A sender from a fifth address gets through, twice, while they hold on.
    const auto file = ::test::WriteScratch("plan.plt", "IN;");
    for (int i = 0; i < 2; ++i)
        EXPECT_GE(SendJobFile({file.string(), -1, true},
                              {options.address, server.Port(), {}, LoopbackAddress(5)}, {}),
                  2);
    const std::size_t closed = std::ranges::count_if(
        crowd, [](const auto& socket) { return socket.WaitReadable(std::chrono::seconds(0)); });
    EXPECT_GE(closed, 1u);
    EXPECT_FALSE(crowd[0].WaitReadable(std::chrono::seconds(0)));
    const std::string log = logged().substr(logStart);
    EXPECT_NE(log.find("was closed to make room: all 6 connections were taken"), std::string::npos)
        << log;

    // Two peers whose shares differ by one close none of each other's connections, so that they
    // cannot take them from each other in turn: the newcomer holding two, the other three.
    options.mostPerPeer = 4;
    options.mostConnections = 5;
    TransferServer even(options, destinations, jobs);
    std::vector<platform::TcpSocket> pair;
    for (int i = 0; i < 6; ++i) {
        pair.push_back(platform::TcpSocket::Connect(options.address.Dotted(), even.Port(),
                                                    std::chrono::seconds(5), 0,
                                                    LoopbackAddress(2 + i % 2).Dotted()));
        pair.back().Send("L");
    }
    EXPECT_TRUE(pair[5].WaitReadable(std::chrono::seconds(30))); // the sixth, unserved
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(pair[i].WaitReadable(std::chrono::seconds(0))) << i;
    EXPECT_NE(logged().find("closed unserved: all 5"), std::string::npos);
}

TEST(TransferServerAlone, ANewcomerAlwaysGetsRoomAndAFastTransferNeverGivesWayToATrickle)
{
    QueueShares shares;
    Destinations destinations(::test::Scratch("base").string(), shares, true);
    OpenJobs jobs;
    ServerOptions options;
    options.address = LoopbackAddress(1);
    options.mostConnections = 4;
    options.mostPerPeer = 2;
    TransferServer server(options, destinations, jobs);

    // Four addresses hold one transfer each: the first sends at the speed of the LAN, the others
    // a little now and then.
    std::vector<platform::TcpSocket> held;
    for (std::uint8_t n = 2; n <= 5; ++n) {
        held.push_back(platform::TcpSocket::Connect(options.address.Dotted(), server.Port(),
                                                    std::chrono::seconds(5), 0,
                                                    LoopbackAddress(n).Dotted()));
        held.back().Send(fmt::format("LOCK|-1|held{}.plt|10000000|\n", n));
        std::array<std::uint8_t, 100> reply{};
        ASSERT_GT(held.back().Receive(reply), 0u);
        held.back().Send(n == 2 ? std::string(1 << 20, 'f') : std::string("IN;"));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1200)); // each has shown its pace
    // A newcomer from a sixth address, which holds none, gets through, and again once the first
    // has ended.
    const auto file = ::test::WriteScratch("plan.plt", "IN;");
    for (int i = 0; i < 2; ++i)
        EXPECT_GE(SendJobFile({file.string(), -1, true},
                              {options.address, server.Port(), {}, LoopbackAddress(6)}, {}),
                  2);
    EXPECT_FALSE(held[0].WaitReadable(std::chrono::seconds(0)));
    const std::size_t closed = std::ranges::count_if(
        held, [](const auto& socket) { return socket.WaitReadable(std::chrono::seconds(0)); });
    EXPECT_EQ(closed, 1u);
}

/// Carries a sender's connection to the server as a slow link does: what the sender sends is taken
/// at once, as the link's queue takes it, and goes on only as far as `passed` bytes until Release;
/// what the server says is held back while HoldReply holds. The server's end comes back as it
/// came: its orderly end as one, its reset as a reset.
class SlowLink {
public:
    SlowLink(platform::Ipv4 server, std::uint16_t port, platform::Ipv4 from, std::size_t passed)
        : listener_(0, LoopbackAddress(7).Dotted()), passed_(passed)
    {
        thread_ = std::thread([=, this] { platform::Guarded([&] { Carry(server, port, from); }); });
    }
    ~SlowLink()
    {
        stop_ = true;
        thread_.join();
    }

    TransferTarget Target(std::string folder) const
    {
        return {LoopbackAddress(7), listener_.Port(), std::move(folder)};
    }
    std::size_t Forwarded() const { return forwarded_; }
    void Release() { passed_ = SIZE_MAX; }
    void HoldReply(bool held) { replyHeld_ = held; }
    /// Whether the server has said anything.
    bool Replied() const { return replied_; }

private:
    void Carry(platform::Ipv4 server, std::uint16_t port, platform::Ipv4 from)
    {
        auto near = listener_.Accept(std::chrono::seconds(10));
        if (!near)
            return;
        auto far = platform::TcpSocket::Connect(server.Dotted(), port, std::chrono::seconds(5), 0,
                                                from.Dotted());
        far.SetTimeout(std::chrono::seconds(5));
        near->SetTimeout(std::chrono::seconds(5));
        std::vector<std::uint8_t> piece(64 << 10);
        std::string held;
        bool senderDone = false;
        bool farDone = false;
        while (!stop_) {
            if (!replyHeld_ && far.WaitReadable(std::chrono::milliseconds(5))) {
                std::size_t count = 0;
                try {
                    count = far.Receive(piece);
                } catch (const platform::Error&) {
                    near->Reset();
                    return;
                }
                if (count == 0) {
                    near->FinishSending();
                    return;
                }
                near->Send(platform::ByteView(piece).first(count));
            }
            replied_ = replied_ || far.WaitReadable(std::chrono::milliseconds(0));
            if (!senderDone && near->WaitReadable(std::chrono::milliseconds(0))) {
                const std::size_t count = near->Receive(piece);
                senderDone = count == 0;
                held.append(reinterpret_cast<const char*>(piece.data()), count);
            }
            const std::size_t going = std::min(held.size(), passed_ - forwarded_);
            if (going > 0) {
                platform::Guarded([&] { far.Send(std::string_view(held).substr(0, going)); });
                held.erase(0, going);
                forwarded_ += going;
            }
            if (senderDone && held.empty() && !farDone) {
                platform::Guarded([&] { far.FinishSending(); });
                farDone = true;
            }
        }
    }

    platform::TcpListener listener_;
    std::atomic<std::size_t> passed_;
    std::atomic<std::size_t> forwarded_ = 0;
    std::atomic<bool> replyHeld_ = false;
    std::atomic<bool> replied_ = false;
    std::atomic<bool> stop_ = false;
    std::thread thread_;
};

// However the server ends a file before it is whole, its sender, our client, learns it as a failure
// even when the file has left the client whole and is still on its way.
TEST(TransferServerAlone, EveryEndOfAFileBeforeItIsWholeFailsItsSender)
{
    enum class End { ForRoom, Stop, Reserve, Patience, FailedWrite, OwnBound };
    const std::pair<End, const char*> ends[] = {
        {End::ForRoom, "its connection was closed to make room"},
        {End::Stop, "the station stopped"},
        {End::Reserve, "the disk reached its reserve"},
        {End::Patience, "nothing came for the patience"},
        {End::FailedWrite, "the file could not be written"},
        {End::OwnBound, "the file grew past what its sender's open jobs may hold"}};
    const platform::Ipv4 sender = LoopbackAddress(2);
    for (const auto& [end, what] : ends) {
        QueueShares shares;
        const std::string base = ::test::Scratch("base").string();
        platform::RemoveTree(base);
        Destinations destinations(base, shares, true);
        OpenJobs jobs;
        JobLimits limits;
        limits.bytesPerSender = 25'000;
        jobs.SetLimits(limits);
        ServerOptions options;
        options.address = LoopbackAddress(1);
        if (end == End::ForRoom)
            options.mostConnections = 1;
        if (end == End::Patience)
            options.dataPatience = std::chrono::milliseconds(300);
        std::atomic<bool> filling = false;
        options.room = [&](const std::string&) {
            return filling ? DiskRoom{limits.reserveBytes - 1, 1 << 20}
                           : DiskRoom{1ull << 40, 1 << 20};
        };
        std::optional<TransferServer> server(std::in_place, options, destinations, jobs);
        const auto job = ReplyJobNumber(
            Speak(options.address, server->Port(), sender, "LOCK|-1|a.plt|3|\n", "IN;"));
        ASSERT_TRUE(job) << what;

        const auto file = ::test::WriteScratch("cut.plt", std::string(20'000, 'c'));
        SlowLink link(options.address, server->Port(), sender, 3000);
        // The sender's file grows between its request, which announced its size, and its bytes:
        // past what it announced, its bytes must keep within its sender's bounds and leave the
        // disk its reserve, where within it their room was set aside at the request.
        const bool grows = end == End::OwnBound || end == End::Reserve;
        link.HoldReply(grows);
        auto sending = std::async(std::launch::async, [&] {
            return SendJobFile({file.string(), *job, true}, link.Target({}), {});
        });
        if (grows) {
            ASSERT_TRUE(Eventually([&] { return link.Replied(); })) << what;
            platform::File grown(file.string(), platform::OpenMode::Append);
            grown.Write(platform::AsBytes(std::string(10'000, 'g')));
            if (end == End::OwnBound)
                link.Release();
            link.HoldReply(false);
        }
        ASSERT_TRUE(Eventually([&] { return link.Forwarded() >= 3000; })) << what;
        std::this_thread::sleep_for(std::chrono::milliseconds(100)); // the server has read it
        std::optional<::test::FullDisk> full;
        switch (end) {
        case End::ForRoom: {
            const auto plan = ::test::WriteScratch("plan.plt", "IN;");
            EXPECT_GE(SendJobFile({plan.string(), -1, true},
                                  {options.address, server->Port(), {}, LoopbackAddress(5)}, {}),
                      2);
            break;
        }
        case End::Stop: server.reset(); break;
        case End::Reserve:
            filling = true;
            link.Release();
            break;
        case End::Patience: break;
        case End::FailedWrite:
            full.emplace(3500);
            link.Release();
            break;
        case End::OwnBound: break;
        }
        ASSERT_EQ(sending.wait_for(std::chrono::seconds(30)), std::future_status::ready) << what;
        EXPECT_LT(sending.get(), 0) << what;
        full.reset();
        EXPECT_FALSE(fs::exists(fs::path(base) / jobfolders::JobFolderName(*job) / "cut.plt"))
            << what;
    }
}

/// Sends `size` bytes at 2 KB/s, in pieces of 200 bytes every 100 ms, pausing once half-way for
/// `stall`; false once the station has ended the connection.
bool SendSlowly(platform::TcpSocket& socket, std::size_t size, std::chrono::milliseconds stall)
{
    constexpr std::size_t Piece = 200;
    return platform::Guarded(false, [&] {
        for (std::size_t sent = 0; sent < size; sent += Piece) {
            if (sent == size / 2 / Piece * Piece)
                std::this_thread::sleep_for(stall);
            socket.Send(std::string(std::min(Piece, size - sent), 's'));
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        socket.FinishSending();
        return true;
    });
}

/// A server whose peers have `dataPatience` between two pieces, and the job requests spoken to it.
/// The patience is seconds longer than the senders' pauses within it, which a loaded machine may
/// stretch.
class SlowSenders : public ::testing::Test {
protected:
    SlowSenders()
    {
        options.address = LoopbackAddress(1);
        options.dataPatience = std::chrono::seconds(3);
        options.mostConnections = 2;
        options.sitesList = {.mostBytes = 1000};
        server.emplace(options, destinations, jobs);
        platform::LogInfo("Slow senders follow.");
        logStart = ::test::Slurp(platform::LogPath()).size();
    }

    /// A connection from `sender` past the OK of its request.
    platform::TcpSocket Open(const std::string& line, platform::Ipv4 sender) const
    {
        auto socket = platform::TcpSocket::Connect(options.address.Dotted(), server->Port(),
                                                   std::chrono::seconds(5), 0, sender.Dotted());
        socket.SetTimeout(std::chrono::seconds(5));
        socket.Send(line);
        std::array<std::uint8_t, 64> reply{};
        const std::size_t replied = socket.Receive(reply);
        EXPECT_TRUE(std::string_view(reinterpret_cast<const char*>(reply.data()), replied)
                        .starts_with("OK "));
        return socket;
    }

    /// The size of each file of that name in the base folder.
    static std::vector<std::uintmax_t> Stored(std::string_view name)
    {
        std::vector<std::uintmax_t> sizes;
        for (const auto& entry : fs::recursive_directory_iterator(::test::Scratch("base"))) {
            if (entry.path().filename() == name)
                sizes.push_back(entry.file_size());
        }
        return sizes;
    }

    /// The line of the log, since the test began, on the end of the transfer of `name`; waits for
    /// it.
    std::string EndOf(std::string_view name) const
    {
        const std::string wanted = fmt::format("The transfer of {} ", name);
        std::string end;
        (void)Eventually([&] {
            const std::string log = ::test::Slurp(platform::LogPath());
            const auto line = log.find(wanted, logStart);
            if (line != std::string::npos)
                end = log.substr(line, log.find('\n', line) - line);
            return line != std::string::npos;
        });
        return end;
    }

    QueueShares shares;
    Destinations destinations{::test::Scratch("base").string(), shares, true};
    OpenJobs jobs;
    ServerOptions options;
    std::optional<TransferServer> server;
    std::size_t logStart = 0;
};

TEST_F(SlowSenders, ASlowLinkThatStallsIsServedWhileThereIsRoomAndGivesWayOnlyToANewcomer)
{
    const platform::Ipv4 slow = LoopbackAddress(2), fast = LoopbackAddress(3);

    // 2 KB a second, and a pause of half the patience inside the file: its whole takes
    // more than the patience, and comes.
    auto stalling = Open("LOCK|-1|stalls.plt|4000|\n", slow);
    EXPECT_TRUE(SendSlowly(stalling, 4000, std::chrono::milliseconds(1500)));
    stalling.SetTimeout(std::chrono::seconds(5));
    std::array<std::uint8_t, 16> buffer{};
    EXPECT_EQ(platform::Guarded<std::size_t>(1, [&] { return stalling.Receive(buffer); }), 0u);
    EXPECT_EQ(Stored("stalls.plt"), std::vector<std::uintmax_t>{4000});

    // When all connections are taken, the slow one gives way to a newcomer, and a sender at the
    // speed of the LAN, quiet since, keeps its own.
    auto trickling = Open("LOCK|-1|trickles.plt|20000|\n", slow);
    auto bursting = Open("LOCK|-1|bursts.plt|2000000|\n", fast);
    auto slowly = std::async(std::launch::async, [&] {
        return SendSlowly(trickling, 20000, std::chrono::milliseconds(0));
    });
    bursting.Send(std::string(1 << 20, 'f'));
    std::this_thread::sleep_for(std::chrono::milliseconds(1200)); // each has shown its pace
    const auto file = ::test::WriteScratch("plan.plt", "IN;");
    EXPECT_GE(SendJobFile({file.string(), -1, true},
                          {options.address, server->Port(), {}, LoopbackAddress(4)}, {}),
              2);
    EXPECT_FALSE(slowly.get());
    EXPECT_FALSE(bursting.WaitReadable(std::chrono::seconds(0)));
    EXPECT_TRUE(Stored("trickles.plt").empty());
    const std::string log = ::test::Slurp(platform::LogPath()).substr(logStart);
    EXPECT_NE(log.find(fmt::format("A connection from {} to the job transfer server was closed to "
                                   "make room",
                                   slow.Dotted())),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find(fmt::format("A connection from {}", fast.Dotted())), std::string::npos);
}

TEST_F(SlowSenders, ABurstThatTricklesSinceGivesWayBeforeASteadySlowSenderAndIsLoggedSo)
{
    const platform::Ipv4 burster = LoopbackAddress(2), steady = LoopbackAddress(3);
    // A quarter of a megabyte at once, then a byte a second, within the patience, until the
    // station ends it, for as long as the test may take on a loaded machine.
    auto bursting = Open("LOCK|-1|bursts.plt|524288|\n", burster);
    bursting.Send(std::string(256 << 10, 'b'));
    auto trickle = std::async(std::launch::async, [&] {
        platform::Guarded([&] {
            for (int i = 0; i < 60 && !bursting.WaitReadable(std::chrono::seconds(1)); ++i)
                bursting.Send("x");
        });
    });
    auto sending = Open("LOCK|-1|steady.plt|16000|\n", steady);
    auto slowly = std::async(std::launch::async, [&] {
        return SendSlowly(sending, 16000, std::chrono::milliseconds(0));
    });
    // Long enough that the burst is older than the pace's span even where the note of the paces
    // after it comes a second late; the steady file is still on its way then.
    std::this_thread::sleep_for(PaceSpan + 2 * PaceSampleEvery + std::chrono::milliseconds(500));

    // A newcomer takes the burst's connection, and the steady file comes whole.
    const auto file = ::test::WriteScratch("plan.plt", "IN;");
    EXPECT_GE(SendJobFile({file.string(), -1, true},
                          {options.address, server->Port(), {}, LoopbackAddress(4)}, {}),
              2);
    trickle.get();
    EXPECT_TRUE(slowly.get());
    std::array<std::uint8_t, 16> buffer{};
    EXPECT_EQ(platform::Guarded<std::size_t>(1, [&] { return sending.Receive(buffer); }), 0u);
    EXPECT_EQ(Stored("steady.plt"), std::vector<std::uintmax_t>{16000});
    EXPECT_TRUE(Stored("bursts.plt").empty());
    EXPECT_NE(EndOf("bursts.plt").find("(the connection was closed to make room)"),
              std::string::npos)
        << EndOf("bursts.plt");
    EXPECT_EQ(::test::Slurp(platform::LogPath())
                  .substr(logStart)
                  .find(fmt::format("A connection from {}", steady.Dotted())),
              std::string::npos);
}

TEST_F(SlowSenders, OnlyAWaitLongerThanThePatienceEndsAFileAndTheSitesListIsBounded)
{
    const platform::Ipv4 sender = LoopbackAddress(2);
    auto stopping = Open("LOCK|-1|stops.plt|100|\n", sender);
    stopping.Send("IN;");
    EXPECT_TRUE(stopping.WaitReadable(std::chrono::seconds(30)));
    EXPECT_NE(EndOf("stops.plt").find("broke off at 3 of 100 bytes (nothing came for 3 s)"),
              std::string::npos)
        << EndOf("stops.plt");
    EXPECT_TRUE(Stored("stops.plt").empty());

    // The sites list that was asked for, but far larger than any: refused, and the old copy stays.
    ::test::WriteScratch("base/ploviweb.ini", "[Old]");
    destinations.ExpectDelivery({}, sender);
    const auto large = ::test::WriteScratch("big/ploviweb.ini", std::string(5000, 'x'));
    EXPECT_LT(
        SendJobFile({large.string(), 0, false}, {options.address, server->Port(), {}, sender}, {}),
        0);
    EXPECT_EQ(::test::Slurp(::test::Scratch("base/ploviweb.ini")), "[Old]");
    destinations.ExpectDelivery({}, sender);
    const auto small = ::test::WriteScratch("small/ploviweb.ini", std::string(1000, 's'));
    EXPECT_EQ(
        SendJobFile({small.string(), 0, false}, {options.address, server->Port(), {}, sender}, {}),
        0);
    EXPECT_EQ(::test::Slurp(::test::Scratch("base/ploviweb.ini")), std::string(1000, 's'));
}

TEST(PeerLog, RepeatedLinesOfOneSenderAreCountedOnceTheFirstFewAreWritten)
{
    auto now = std::chrono::steady_clock::time_point{};
    platform::LogInfo("The lines of one sender's flood follow.");
    const std::size_t logStart = ::test::Slurp(platform::LogPath()).size();
    {
        PeerLog log({.linesPerWindow = 2, .window = std::chrono::seconds(60)}, [&] { return now; });
        for (int i = 0; i < 50; ++i)
            log.Info("10.0.0.9", "a transfer request was refused", fmt::format("flood line {}", i));
        log.Info("10.0.0.8", "a transfer request was refused", "neighbour line");
        now += std::chrono::seconds(61);
        log.Info("10.0.0.9", "a transfer request was refused", "flood line after");
    }
    const std::string log = ::test::Slurp(platform::LogPath()).substr(logStart);
    EXPECT_NE(log.find("flood line 1\n"), std::string::npos);
    EXPECT_EQ(log.find("flood line 2\n"), std::string::npos);
    EXPECT_NE(log.find("neighbour line"), std::string::npos);
    EXPECT_NE(log.find("flood line after"), std::string::npos);
    EXPECT_NE(log.find("48 more times from 10.0.0.9 within a minute of the first: a transfer "
                       "request was refused"),
              std::string::npos)
        << log;
    EXPECT_EQ(std::ranges::count(log, '\n'), 5) << log; // two, one, the count, one after
}

TEST(PeerLog, AFloodThatStopsIsCountedWhenItsWindowEnds)
{
    platform::LogInfo("A flood that stops follows.");
    const std::size_t logStart = ::test::Slurp(platform::LogPath()).size();
    PeerLog log({.linesPerWindow = 1, .window = std::chrono::milliseconds(200)});
    for (int i = 0; i < 4; ++i)
        log.Warning("10.0.0.7", "a transfer request was refused", "refused");
    // No other line comes, and the log lives on: the count is written all the same.
    std::string written;
    (void)Eventually([&] {
        written = ::test::Slurp(platform::LogPath()).substr(logStart);
        return written.find("3 more times from 10.0.0.7") != std::string::npos;
    });
    EXPECT_NE(written.find("3 more times from 10.0.0.7 within a minute of the first: a transfer "
                           "request was refused"),
              std::string::npos)
        << written;
}

} // namespace
} // namespace lanlink::test
