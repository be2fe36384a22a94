#include "qlnsclient/http_exchange.h"

#include "platform/log.h"
#include "platform/text.h"
#include "qlnsclient/errors.h"
#include "qlnsclient/messages.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace qlnsclient {

namespace {

using Clock = std::chrono::steady_clock;

// A refused connection is tried again for this long from the start of the request, pausing
// between attempts so that a service that is starting up is not flooded.
constexpr auto ConnectRetryLimit = std::chrono::milliseconds(45000);
constexpr auto ConnectRetryPause = std::chrono::milliseconds(250);
constexpr long ConnectTimeoutMs = 60000;
// A reply that delivers nothing for half an hour has failed.
constexpr long ReceiveTimeoutSeconds = 1800;
// Reply bytes held before the transfer is paused until the reader takes them, and the most that
// libcurl reads from the socket at once: large enough that a big file costs few rounds.
constexpr std::size_t InboundLimit = 256 * 1024;
constexpr long ReceiveBufferSize = 256 * 1024;

// Certificates are always verified; a test or a station with its own authority names its file.
constexpr const char* AuthorityFileVariable = "SSL_CERT_FILE";

std::once_flag globalInit;

std::string Lower(std::string_view text)
{
    std::string out(text);
    std::ranges::transform(out, out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' '))
        text.remove_suffix(1);
    return text;
}

std::string_view TrimBlanks(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// What one of the platform's modifier combinations does; the others are refused.
enum class HeaderMode {
    Add,
    AddIfNew,
    Replace,
    AddOrReplace,
    CoalesceWithComma,
    CoalesceWithSemicolon
};

std::optional<HeaderMode> HeaderModeOf(std::uint32_t flags)
{
    using namespace header_flags;
    switch (flags) {
    case 0: // no modifier: the header is added
    case Add: return HeaderMode::Add;
    case AddIfNew: return HeaderMode::AddIfNew;
    case Replace: return HeaderMode::Replace;
    case Add | Replace: return HeaderMode::AddOrReplace;
    case CoalesceWithComma:
    case CoalesceWithComma | Add: return HeaderMode::CoalesceWithComma;
    case CoalesceWithSemicolon:
    case CoalesceWithSemicolon | Add: return HeaderMode::CoalesceWithSemicolon;
    default: return std::nullopt;
    }
}

// A field name is a token (RFC 9110, 5.6.2).
bool IsHeaderName(std::string_view name)
{
    constexpr std::string_view TokenMarks = "!#$%&'*+-.^_`|~";
    return !name.empty() && std::ranges::all_of(name, [&](unsigned char c) {
        return std::isalnum(c) || TokenMarks.find(static_cast<char>(c)) != std::string_view::npos;
    });
}

// A field value holds no control character but the tab: a CR or LF would start another header.
bool IsHeaderValue(std::string_view value)
{
    return std::ranges::none_of(
        value, [](unsigned char c) { return (c < 0x20 && c != '\t') || c == 0x7f; });
}

// The lines of a header text, separated by CR LF; one CR LF may end it. An empty line would end
// the request's head, and an empty text holds no header: either is refused.
std::vector<std::string_view> HeaderLines(std::string_view text)
{
    if (text.ends_with("\r\n"))
        text.remove_suffix(2);
    std::vector<std::string_view> lines;
    for (std::size_t at = 0;;) {
        const std::size_t end = text.find("\r\n", at);
        const std::string_view line =
            text.substr(at, end == std::string_view::npos ? end : end - at);
        if (line.empty())
            ThrowComFailure(platform::E_INVALIDARG);
        lines.push_back(line);
        if (end == std::string_view::npos)
            return lines;
        at = end + 2;
    }
}

// A secure connection whose handshake the peer reset: a service that went, or is going, with the
// connection in its queue. Nothing of the request goes out before the handshake, so the connection
// counts as refused; a certificate or protocol failure does not. libcurl keeps the system's error
// number from earlier attempts, so the attempt's own text tells: the socket's send or receive
// failed, where a failed handshake names the TLS library's reason.
bool HandshakeCut(CURLcode code, std::string_view text)
{
    return code == CURLE_SSL_CONNECT_ERROR &&
           (text.starts_with("Recv failure: ") || text.starts_with("Send failure: "));
}

int NetworkCodeOf(CURLcode code)
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return net::NameNotResolved;
    case CURLE_COULDNT_CONNECT: return net::CannotConnect;
    case CURLE_OPERATION_TIMEDOUT: return net::TimedOut;
    case CURLE_PEER_FAILED_VERIFICATION: return net::InvalidCertificateAuthority;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR: return net::SecurityChannelError;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    // libcurl would send the request again on a fresh connection, as it does when a kept-alive
    // one died under it, but part of the body went out on the dead one: the request may have
    // reached the service, and is not sent twice.
    case CURLE_SEND_FAIL_REWIND:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE: return net::ConnectionAborted;
    case CURLE_URL_MALFORMAT: return net::InvalidUrl;
    default: return net::InternalError;
    }
}

} // namespace

struct ConnectionPool::Locks {
    std::array<std::mutex, CURL_LOCK_DATA_LAST> mutexes;
};

ConnectionPool::ConnectionPool() : locks_(std::make_unique<Locks>())
{
    std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURLSH* share = curl_share_init();
    if (!share)
        throw std::bad_alloc();
    curl_share_setopt(
        share, CURLSHOPT_LOCKFUNC, +[](CURL*, curl_lock_data data, curl_lock_access, void* locks) {
            static_cast<Locks*>(locks)->mutexes.at(data).lock();
        });
    curl_share_setopt(
        share, CURLSHOPT_UNLOCKFUNC, +[](CURL*, curl_lock_data data, void* locks) {
            static_cast<Locks*>(locks)->mutexes.at(data).unlock();
        });
    curl_share_setopt(share, CURLSHOPT_USERDATA, locks_.get());
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    share_ = share;
}

ConnectionPool::~ConnectionPool()
{
    curl_share_cleanup(static_cast<CURLSH*>(share_));
}

struct HttpExchange::Transfer {
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    bool added = false;
    std::array<char, CURL_ERROR_SIZE> errorText{};

    // The body bytes that the caller is handing over.
    const std::uint8_t* pending = nullptr;
    std::size_t pendingSize = 0;
    bool bodyAsked = false;
    // Body bytes handed to libcurl since the request was last begun.
    std::uint64_t handed = 0;

    int status = 0;
    bool headersDone = false;
    std::map<std::string, std::string> replyHeaders; // names in lower case
    std::vector<std::uint8_t> inbound;
    std::size_t inboundStart = 0;
    bool cut = false;

    bool done = false;
    CURLcode result = CURLE_OK;

    std::size_t Buffered() const { return inbound.size() - inboundStart; }

    static std::size_t OnRead(char* buffer, std::size_t size, std::size_t count, void* self)
    {
        auto& t = *static_cast<Transfer*>(self);
        t.bodyAsked = true;
        if (t.pendingSize == 0)
            return CURL_READFUNC_PAUSE;
        const std::size_t n = std::min(size * count, t.pendingSize);
        std::memcpy(buffer, t.pending, n);
        t.pending += n;
        t.pendingSize -= n;
        t.handed += n;
        return n;
    }

    static std::size_t OnWrite(char* data, std::size_t size, std::size_t count, void* self)
    {
        auto& t = *static_cast<Transfer*>(self);
        if (t.Buffered() >= InboundLimit)
            return CURL_WRITEFUNC_PAUSE;
        if (t.inboundStart > 0 && t.inboundStart * 2 >= t.inbound.size()) {
            t.inbound.erase(t.inbound.begin(),
                            t.inbound.begin() + static_cast<long>(t.inboundStart));
            t.inboundStart = 0;
        }
        const std::size_t n = size * count;
        const std::size_t at = t.inbound.size();
        t.inbound.resize(at + n);
        std::memcpy(t.inbound.data() + at, data, n);
        return n;
    }

    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self)
    {
        auto& t = *static_cast<Transfer*>(self);
        const std::string_view line(data, size * count);
        if (line.starts_with("HTTP/")) {
            const std::size_t space = line.find(' ');
            t.status = space == std::string_view::npos ? 0 : std::atoi(line.data() + space + 1);
            t.replyHeaders.clear();
        } else if (Trim(line).empty()) {
            // Interim replies (100 Continue) are followed by the real one.
            if (t.status >= 200)
                t.headersDone = true;
        } else if (const std::size_t colon = line.find(':'); colon != std::string_view::npos) {
            t.replyHeaders[Lower(Trim(line.substr(0, colon)))] =
                std::string(Trim(line.substr(colon + 1)));
        }
        return size * count;
    }
};

HttpExchange::HttpExchange(std::shared_ptr<ConnectionPool> pool, RequestTarget target)
    : pool_(std::move(pool)), target_(std::move(target)), transfer_(std::make_unique<Transfer>())
{
    headers_ = {{"Accept", "*/*"},
                {"User-Agent", fmt::format("{} ({})", QlnsAgent, QlnsOsName)},
                {"Content-Type", "qlns/qlns-data"},
                {"Pragma", "no-cache"},
                {"Cache-Control", "no-cache"}};
}

HttpExchange::~HttpExchange()
{
    auto& t = *transfer_;
    if (t.added)
        curl_multi_remove_handle(t.multi, t.easy);
    if (t.easy)
        curl_easy_cleanup(t.easy);
    if (t.multi)
        curl_multi_cleanup(t.multi);
    curl_slist_free_all(t.headers);
}

void HttpExchange::AddHeader(std::string_view text, std::uint32_t flags)
{
    const std::optional<HeaderMode> mode = HeaderModeOf(flags);
    if (!mode)
        ThrowComFailure(platform::E_INVALIDARG);
    std::vector<Header> headers = headers_;
    for (const std::string_view line : HeaderLines(text)) {
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || !IsHeaderName(line.substr(0, colon)) ||
            !IsHeaderValue(line.substr(colon + 1)))
            ThrowComFailure(platform::E_INVALIDARG);
        Header header{std::string(line.substr(0, colon)),
                      std::string(TrimBlanks(line.substr(colon + 1)))};
        const auto found = std::ranges::find_if(
            headers, [&](const Header& h) { return platform::EqualsNoCase(h.name, header.name); });
        const bool present = found != headers.end();
        switch (*mode) {
        case HeaderMode::AddIfNew:
            if (present)
                ThrowWinInet(net::HeaderAlreadyExists);
            [[fallthrough]];
        case HeaderMode::Add: headers.push_back(std::move(header)); break;
        case HeaderMode::Replace:
        case HeaderMode::AddOrReplace:
            if (!present && *mode == HeaderMode::Replace)
                ThrowWinInet(net::HeaderNotFound);
            if (present && header.value.empty())
                headers.erase(found);
            else if (present)
                *found = std::move(header);
            else if (!header.value.empty())
                headers.push_back(std::move(header));
            break;
        case HeaderMode::CoalesceWithComma:
        case HeaderMode::CoalesceWithSemicolon:
            if (header.value.empty())
                break;
            if (!present)
                headers.push_back(std::move(header));
            else if (found->value.empty())
                found->value = std::move(header.value);
            else
                found->value +=
                    (*mode == HeaderMode::CoalesceWithComma ? ", " : "; ") + header.value;
            break;
        }
    }
    headers_ = std::move(headers);
}

void HttpExchange::Start(std::uint64_t length)
{
    auto& t = *transfer_;
    length_ = length;
    written_ = 0;
    t.multi = curl_multi_init();
    t.easy = curl_easy_init();
    if (!t.multi || !t.easy)
        throw std::bad_alloc();
    const auto append = [&](const std::string& line) {
        curl_slist* appended = curl_slist_append(t.headers, line.c_str());
        if (!appended)
            throw std::bad_alloc();
        t.headers = appended;
    };
    for (const Header& header : headers_) {
        // libcurl's form of a header without a value; "Name:" would remove the header instead.
        append(header.value.empty() ? header.name + ";"
                                    : fmt::format("{}: {}", header.name, header.value));
    }
    // libcurl adds these by itself; the request carries only the headers that it holds.
    for (const char* own : {"Accept", "Content-Type", "Expect"}) {
        if (std::ranges::none_of(
                headers_, [&](const Header& h) { return platform::EqualsNoCase(h.name, own); }))
            append(fmt::format("{}:", own));
    }

    CURL* e = t.easy;
    std::string path = target_.path;
    if (!path.starts_with('/'))
        path.insert(path.begin(), '/');
    const std::string url = fmt::format("{}://{}:{}{}", target_.secure ? "https" : "http",
                                        target_.host, target_.port, path);
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_SHARE, pool_->Handle());
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(length));
    curl_easy_setopt(e, CURLOPT_READFUNCTION, &Transfer::OnRead);
    curl_easy_setopt(e, CURLOPT_READDATA, &t);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::OnWrite);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
    curl_easy_setopt(e, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
    curl_easy_setopt(e, CURLOPT_BUFFERSIZE, ReceiveBufferSize);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText.data());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, ConnectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, ReceiveTimeoutSeconds);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (const char* authorities = std::getenv(AuthorityFileVariable); authorities && *authorities)
        curl_easy_setopt(e, CURLOPT_CAINFO, authorities);
    switch (target_.proxy) {
    case ProxyKind::Direct: curl_easy_setopt(e, CURLOPT_PROXY, ""); break;
    case ProxyKind::Named: {
        const std::string proxy =
            fmt::format("http://{}:{}", target_.proxyServer, target_.proxyPort);
        curl_easy_setopt(e, CURLOPT_PROXY, proxy.c_str());
        curl_easy_setopt(e, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC));
        if (!target_.proxyUsername.empty()) {
            curl_easy_setopt(e, CURLOPT_PROXYUSERNAME, target_.proxyUsername.c_str());
            curl_easy_setopt(e, CURLOPT_PROXYPASSWORD, target_.proxyPassword.c_str());
        }
        break;
    }
    case ProxyKind::Environment: break; // libcurl reads the proxy variables of the environment
    }

    connectDeadline_ = Clock::now() + ConnectRetryLimit;
    curl_multi_add_handle(t.multi, t.easy);
    t.added = true;
    do
        Pump([](const Transfer& x) { return x.bodyAsked || x.headersDone; });
    while (BeginAgainIfRefused());
    if (t.done && t.result != CURLE_OK && !t.headersDone)
        ThrowTransferFailure();
}

// libcurl reports a refused connection both for the request's own first connection and for the
// fresh one that it makes when it finds a kept-alive connection dead under the request (a service
// killed while the connection waited in the pool) before any byte of the body went out on it.
// Either way nothing of the request reached the service, so it is begun again, until the retry
// time is over; the body bytes that the caller is handing over are all still there. So is a request
// whose secure connection was reset in its handshake.
bool HttpExchange::BeginAgainIfRefused()
{
    auto& t = *transfer_;
    if (!t.done || t.handed > 0 || Clock::now() >= connectDeadline_ ||
        (t.result != CURLE_COULDNT_CONNECT && !HandshakeCut(t.result, t.errorText.data())))
        return false;
    std::this_thread::sleep_for(ConnectRetryPause);
    curl_multi_remove_handle(t.multi, t.easy);
    t.done = false;
    t.result = CURLE_OK;
    t.bodyAsked = false;
    t.status = 0;
    t.headersDone = false;
    t.replyHeaders.clear();
    t.inbound.clear();
    t.inboundStart = 0;
    t.errorText[0] = '\0';
    curl_multi_add_handle(t.multi, t.easy);
    return true;
}

void HttpExchange::Pump(bool (*done)(const Transfer&))
{
    auto& t = *transfer_;
    while (!done(t) && !t.done) {
        int running = 0;
        if (curl_multi_perform(t.multi, &running) != CURLM_OK)
            ThrowWinInet(net::InternalError);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(t.multi, &left)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == t.easy) {
                t.done = true;
                t.result = message->data.result;
            }
        }
        if (done(t) || t.done)
            break;
        curl_multi_poll(t.multi, nullptr, 0, 100, nullptr);
    }
}

void HttpExchange::Write(platform::ByteView bytes)
{
    auto& t = *transfer_;
    if (written_ + bytes.size() > length_)
        ThrowMessage(msg::WriteFailed);
    written_ += bytes.size();
    // A server that has answered already reads no more; Finish reports what it said.
    if (t.done || bytes.empty())
        return;
    t.pending = bytes.data();
    t.pendingSize = bytes.size();
    while (t.pendingSize > 0 && (!t.done || BeginAgainIfRefused())) {
        curl_easy_pause(t.easy, CURLPAUSE_CONT);
        Pump([](const Transfer& x) { return x.pendingSize == 0; });
    }
    t.pending = nullptr;
    t.pendingSize = 0;
    if (t.done && t.result != CURLE_OK && !t.headersDone)
        ThrowTransferFailure();
}

int HttpExchange::Finish()
{
    auto& t = *transfer_;
    if (!t.easy)
        ThrowMessage(msg::WriteFailed); // never started
    if (written_ != length_)
        ThrowMessage(msg::WriteFailed);
    while (!t.headersDone && (!t.done || BeginAgainIfRefused())) {
        curl_easy_pause(t.easy, CURLPAUSE_CONT);
        Pump([](const Transfer& x) { return x.headersDone; });
    }
    if (!t.headersDone) {
        long connectCode = 0;
        curl_easy_getinfo(t.easy, CURLINFO_HTTP_CONNECTCODE, &connectCode);
        if (connectCode == 407)
            return 407;
        ThrowTransferFailure();
    }
    return t.status;
}

std::string HttpExchange::ReplyHeader(const std::string& name) const
{
    const auto found = transfer_->replyHeaders.find(Lower(name));
    return found == transfer_->replyHeaders.end() ? std::string() : found->second;
}

std::size_t HttpExchange::ReadSome(platform::ByteSpan buffer)
{
    auto& t = *transfer_;
    if (buffer.empty())
        return 0;
    while (t.Buffered() == 0) {
        if (t.done) {
            if (t.result == CURLE_OK)
                return 0;
            if (t.result == CURLE_PARTIAL_FILE || t.result == CURLE_GOT_NOTHING) {
                t.cut = true;
                return 0;
            }
            ThrowTransferFailure();
        }
        curl_easy_pause(t.easy, CURLPAUSE_CONT);
        Pump([](const Transfer& x) { return x.Buffered() > 0; });
    }
    const std::size_t n = std::min(buffer.size(), t.Buffered());
    std::memcpy(buffer.data(), t.inbound.data() + t.inboundStart, n);
    t.inboundStart += n;
    return n;
}

void HttpExchange::Drain()
{
    std::array<std::uint8_t, 16384> scratch;
    std::size_t surplus = 0;
    while (const std::size_t n = ReadSome(scratch)) {
        // Nothing follows a reply's last field; a service that goes on without end is broken.
        surplus += n;
        if (surplus > InboundLimit)
            ThrowMessage(msg::ReadFailed);
    }
    if (transfer_->cut)
        ThrowMessage(msg::ReadFailed);
}

void HttpExchange::ThrowTransferFailure() const
{
    const auto& t = *transfer_;
    // The address and the libcurl text, never the credentials, which libcurl keeps out of both.
    platform::LogDebug(
        fmt::format("Document service {}:{}: {}", target_.host, target_.port,
                    t.errorText[0] ? t.errorText.data() : curl_easy_strerror(t.result)));
    // A refused connection once body bytes have gone out is the fresh one that libcurl made for a
    // request whose kept-alive connection died under it: the request was cut, not refused.
    ThrowWinInet(t.result == CURLE_COULDNT_CONNECT && t.handed > 0 ? net::ConnectionAborted
                                                                   : NetworkCodeOf(t.result));
}

} // namespace qlnsclient
