#include "qlnsclient/value_stream.h"

#include "platform/text.h"
#include "qlnsclient/messages.h"

namespace qlnsclient {

namespace {

constexpr int ProxyChallengeRepeats = 4;
constexpr int StatusOk = 200;
constexpr int StatusProxyAuthentication = 407;

void AppendInt32(platform::Bytes& body, std::int32_t value)
{
    const auto u = static_cast<std::uint32_t>(value);
    body.insert(body.end(),
                {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
                 static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)});
}

std::int32_t CheckedCount(std::size_t count)
{
    if (count > static_cast<std::size_t>(INT32_MAX))
        ThrowComFailure(platform::E_INVALIDARG);
    return static_cast<std::int32_t>(count);
}

} // namespace

QlnsValueStream::QlnsValueStream(Ptr<IQlnsSessionState> state) : state_(std::move(state))
{
    if (!state_)
        ThrowComFailure(platform::E_UNEXPECTED);
    OpenPostRequest();
}

QlnsValueStream::~QlnsValueStream() = default;

void QlnsValueStream::NewRequest()
{
    reader_.SetSource(nullptr);
    gzip_.reset();
    request_ = std::make_unique<HttpExchange>(state_->Connections(), state_->Target());
    for (const auto& [header, flags] : headers_)
        request_->AddHeader(header, flags);
    body_.clear();
    sent_ = false;
}

void QlnsValueStream::OpenPostRequest()
{
    headers_.clear();
    NewRequest();
}

void QlnsValueStream::AddHeader(std::string_view header, std::uint32_t flags)
{
    request_->AddHeader(header, flags);
    headers_.emplace_back(header, flags);
}

void QlnsValueStream::SendRequest()
{
    if (sent_)
        NewRequest(); // a repeat goes out as a request of its own
    request_->Start(body_.size() + streamed_);
    sent_ = true;
    FlushBody();
}

void QlnsValueStream::FlushBody()
{
    if (!body_.empty())
        request_->Write(body_);
    body_.clear();
}

void QlnsValueStream::WriteStreamed(platform::ByteView bytes)
{
    FlushBody();
    request_->Write(bytes);
}

void QlnsValueStream::EndRequest()
{
    FlushBody();
    streamed_ = 0;
    lastStatus_ = request_->Finish();
    if (lastStatus_ == StatusOk) {
        if (platform::EqualsNoCase(request_->ReplyHeader("Content-Encoding"), "gzip")) {
            gzip_ = std::make_unique<QlnsGzipReader>(*request_);
            reader_.SetSource(gzip_.get());
        } else {
            reader_.SetSource(request_.get());
        }
        return;
    }
    if (lastStatus_ == StatusProxyAuthentication)
        ThrowWinInet(net::ForceRetry);
    ThrowHttpStatus(lastStatus_);
}

bool QlnsValueStream::RetryAfterProxyChallenge(const cmnlib::wininet_error& error)
{
    if (error.Count() == 0 || error.Entry(0).code != net::ForceRetry || lastStatus_ == 0)
        throw error;
    if (lastStatus_ == StatusProxyAuthentication && repeats_ < ProxyChallengeRepeats) {
        ++repeats_;
        NewRequest();
        return true;
    }
    ThrowHttpStatus(lastStatus_);
}

void QlnsValueStream::Call(const std::function<void(QlnsValueStream&)>& writeRequest)
{
    CallStreamed([&](QlnsValueStream& stream) {
        writeRequest(stream);
        stream.Exchange();
    });
}

void QlnsValueStream::CallStreamed(const std::function<void(QlnsValueStream&)>& sendRequest)
{
    for (;;) {
        try {
            // A request that failed half-way leaves neither fields nor a streamed length behind.
            body_.clear();
            streamed_ = 0;
            sendRequest(*this);
            return;
        } catch (const cmnlib::wininet_error& error) {
            if (!RetryAfterProxyChallenge(error))
                throw;
        }
    }
}

void QlnsValueStream::WriteString(std::string_view text)
{
    const std::string bytes = platform::ToWindows1252(text);
    body_.push_back(0);
    AppendInt32(body_, CheckedCount(bytes.size()));
    body_.push_back(0);
    body_.insert(body_.end(), bytes.begin(), bytes.end());
}

void QlnsValueStream::WriteInt32(std::int32_t value)
{
    body_.push_back(0);
    AppendInt32(body_, value);
}

void QlnsValueStream::WriteBytes(platform::ByteView bytes)
{
    body_.push_back(0);
    body_.insert(body_.end(), bytes.begin(), bytes.end());
}

void QlnsValueStream::WriteBlob(platform::ByteView bytes)
{
    body_.push_back(0);
    AppendInt32(body_, CheckedCount(bytes.size()));
    body_.insert(body_.end(), bytes.begin(), bytes.end());
}

void QlnsValueStream::WriteRaw(platform::ByteView bytes)
{
    body_.insert(body_.end(), bytes.begin(), bytes.end());
}

void QlnsValueStream::ReadClosingInt32()
{
    static_cast<void>(reader_.ReadInt32());
    FinishRest();
}

void QlnsValueStream::FinishRest()
{
    if (gzip_)
        gzip_->Finish();
    request_->Drain();
}

std::unique_ptr<HttpExchange> QlnsValueStream::TakeRequest()
{
    reader_.SetSource(nullptr);
    gzip_.reset();
    auto taken = std::move(request_);
    NewRequest();
    return taken;
}

} // namespace qlnsclient
