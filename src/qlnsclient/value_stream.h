// One exchange with the document service: the request body is built in memory in the service's
// field format and posted, then the reply is decoded field by field as it arrives.
//
//     QlnsValueStream stream(state);
//     stream.Call([&](QlnsValueStream& s) { s.WriteString("GetTimeout"); s.WriteString(id); });
//     const std::int32_t timeout = stream.ReadInt32();
//     stream.ReadClosingInt32();
#pragma once

#include "qlnsclient/errors.h"
#include "qlnsclient/gzip_reader.h"
#include "qlnsclient/http_exchange.h"
#include "qlnsclient/reply_reader.h"
#include "qlnsclient/session_info.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace qlnsclient {

inline constexpr const char* AcceptGzip = "Accept-Encoding: gzip";

class QlnsValueStream {
public:
    /// Reads the settings and opens the first request; nothing is sent yet.
    explicit QlnsValueStream(Ptr<IQlnsSessionState> state);
    ~QlnsValueStream();
    QlnsValueStream(const QlnsValueStream&) = delete;
    QlnsValueStream& operator=(const QlnsValueStream&) = delete;

    /// Adds header lines as HttpExchange::AddHeader does; every request of this exchange, a
    /// repeat too, carries them.
    void AddHeader(std::string_view header, std::uint32_t flags = header_flags::AddOrReplace);
    /// A new request with the settings in force now; the chunked upload opens one per part.
    void OpenPostRequest();
    void ResetRepeatCount() { repeats_ = 0; }
    void SetStreamedLength(std::uint64_t length) { streamed_ = length; }
    std::uint64_t StreamedLength() const { return streamed_; }
    void SendRequest();
    void FlushBody();
    void EndRequest();
    void Exchange()
    {
        SendRequest();
        EndRequest();
    }
    /// Inside a catch of a network failure: true when a proxy challenge asks for the request to
    /// be written again (at most four times); otherwise throws.
    bool RetryAfterProxyChallenge(const cmnlib::wininet_error& error);
    /// The frame of a call: writes the request, exchanges it and repeats after proxy challenges.
    void Call(const std::function<void(QlnsValueStream&)>& writeRequest);
    /// The same for a request that streams data after its buffered fields and ends it itself.
    void CallStreamed(const std::function<void(QlnsValueStream&)>& sendRequest);

    // Request fields. Texts go out in the single-byte code page.
    void WriteString(std::string_view text);
    void WriteInt32(std::int32_t value);
    void WriteBytes(platform::ByteView bytes);
    void WriteBlob(platform::ByteView bytes);
    void WriteRaw(platform::ByteView bytes);
    /// Sends bytes after SendRequest, past the buffer, as the announced streamed length.
    void WriteStreamed(platform::ByteView bytes);

    // Reply fields.
    std::int32_t ReadInt32() { return reader_.ReadInt32(); }
    platform::Bytes ReadBytes(std::size_t count) { return reader_.ReadBytes(count); }
    double ReadDouble() { return reader_.ReadDouble(); }
    std::string ReadString() { return reader_.ReadString(); }
    platform::Bytes ReadBlob() { return reader_.ReadBlob(); }
    void ReadRaw(platform::ByteSpan buffer) { reader_.ReadRaw(buffer); }
    /// The reply's last field; then a gzip reply must end with a good trailer, and the rest of
    /// the body is read so that the connection can be used again.
    void ReadClosingInt32();
    QlnsReplyReader& Reply() { return reader_; }
    /// Up to `buffer.size()` bytes of the rest of the body; 0 at its end.
    std::size_t ReadRest(platform::ByteSpan buffer) { return reader_.ReadSome(buffer); }
    /// After the rest was read to its end: fails if the body was cut or its trailer is wrong.
    void FinishRest();
    /// The request, for a reply stream that outlives this exchange.
    std::unique_ptr<HttpExchange> TakeRequest();

private:
    void NewRequest();

    Ptr<IQlnsSessionState> state_;
    std::unique_ptr<HttpExchange> request_;
    std::unique_ptr<QlnsGzipReader> gzip_;
    /// The header calls that succeeded, in order, for the requests that follow.
    std::vector<std::pair<std::string, std::uint32_t>> headers_;
    platform::Bytes body_;
    std::uint64_t streamed_ = 0;
    int repeats_ = 0;
    int lastStatus_ = 0;
    bool sent_ = false;
    QlnsReplyReader reader_;
};

} // namespace qlnsclient
