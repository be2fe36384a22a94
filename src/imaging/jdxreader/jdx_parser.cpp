#include "imaging/jdxreader/jdx_parser.h"

#include "imaging/jdxreader/jdx_scanner.h"
#include "platform/bytes.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/mapped_file.h"
#include "platform/paths.h"
#include "platform/station.h"
#include "platform/text.h"

#include <fmt/format.h>

namespace imaging {
namespace {

using Callback = JdxParser::Callback;

constexpr std::string_view BeginKeyword = "BEGMF";
constexpr std::string_view VersionKeyword = "MFVERSION";
constexpr std::string_view DescriptorKeyword = "MFDESC";
constexpr std::string_view RecordKeyword = "APPLDATA";
constexpr std::string_view EndKeyword = "ENDMF";

constexpr std::size_t MostDigits = 3;
constexpr std::size_t DataAlignment = 4;
constexpr std::size_t BufferStep = 5'000;

/// A word of the descriptor, and the name under which it is reported.
struct Choice {
    std::string_view word;
    const char* name;
};

constexpr Choice Types[] = {{"header", "Header"}, {"matrixprg", "Matrix"}, {"scantofile", "Scan"}};
constexpr Choice Units[] = {{"metric", "Metric"}, {"inches", "Inches"}};

std::size_t RoundUp(std::size_t value, std::size_t step)
{
    return (value + step - 1) / step * step;
}

void Report(const Callback& callback, std::uint16_t record, std::span<const keyValue> pairs)
{
    if (callback)
        callback(record, pairs);
}

void ReportHeaderFact(const Callback& callback, const keyValue& fact)
{
    Report(callback, JdxParser::HeaderRecord, {&fact, 1});
}

bool ParseChoice(JdxScanner& in, const char* key, std::span<const Choice> choices,
                 const Callback& callback)
{
    for (const Choice& choice : choices) {
        if (in.Word(choice.word)) {
            ReportHeaderFact(callback, {key, choice.name});
            return true;
        }
    }
    return false;
}

bool ParseBegin(JdxScanner& in)
{
    if (!in.Keyword(BeginKeyword))
        return false;
    in.Space();
    if (!in.Char('"'))
        return false;
    in.Until("\"");
    return in.Char('"') && in.EndOfRecord();
}

bool ParseVersion(JdxScanner& in)
{
    if (!in.Keyword(VersionKeyword) || !in.Space())
        return false;
    in.Digits(1);
    return in.EndOfRecord();
}

bool ParseDescriptor(JdxScanner& in, bool backChannel, const Callback& callback)
{
    if (!in.Keyword(DescriptorKeyword))
        return false;
    in.Space();
    const bool doubleQuoted = in.Char('"');
    return (doubleQuoted || in.Char('\'')) && in.Word("wuq jdx") && in.Comma() &&
           in.Word("version=") && in.Digits(MostDigits) && in.Char('.') && in.Digits(MostDigits) &&
           in.Comma() && in.Word("type=") &&
           (ParseChoice(in, "TYPE", Types, callback) || (backChannel && in.Word("statusinfo"))) &&
           in.Comma() && in.Word("unit=") && ParseChoice(in, "UNIT", Units, callback) &&
           in.Char(doubleQuoted ? '"' : '\'') && in.EndOfRecord();
}

/// What follows the keyword of an application record, up to its parameters.
std::optional<std::uint16_t> ParseRecordNumber(JdxScanner& in)
{
    in.Space();
    const auto digits = in.Digits(MostDigits);
    in.Space();
    if (!digits || !in.Char('"'))
        return std::nullopt;
    return std::uint16_t(platform::LeadingInteger(*digits));
}

/// An operator turns the log on by creating its file.
void LogUnreadableFile()
{
    platform::Guarded([] {
        const std::string log = platform::JoinPath(platform::ProgramFolder(), "scerror.log");
        if (platform::FileExists(log)) {
            platform::AppendToFile(
                log, "Error: Can't open ParseFile in function JdxParser::FindBufferSize\n");
        }
    });
}

std::optional<platform::MappedFile> MapFile(const std::string& path)
{
    try {
        return platform::MappedFile(path);
    } catch (const platform::Error&) {
        LogUnreadableFile();
        return std::nullopt;
    }
}

} // namespace

const std::array<std::string_view, 5> JdxParser::s_JdxKeywords{
    BeginKeyword, VersionKeyword, DescriptorKeyword, RecordKeyword, EndKeyword};
const std::string_view JdxParser::s_WhiteSpace = " \t\v\r\n\f";

void JdxParser::InitParse(std::string_view text)
{
    *this = JdxParser(version_);
    text_ = text;
}

bool JdxParser::ParseOneHeader(JdxScanner& in, bool backChannel, const Callback& onDescriptor,
                               const std::function<void()>& onRecord)
{
    bool sound =
        ParseBegin(in) && ParseVersion(in) && ParseDescriptor(in, backChannel, onDescriptor);
    while (sound && in.Keyword(RecordKeyword)) {
        const std::optional<std::uint16_t> number = ParseRecordNumber(in);
        sound = number && in.Parameters(pairs_) && in.Char('"');
        if (sound) {
            record_ = *number;
            position_ = in.Position();
            onRecord();
            sound = in.EndOfRecord();
        }
    }
    sound = sound && in.Keyword(EndKeyword) && in.EndOfRecord();
    position_ = in.Position();
    dataPosition_ = RoundUp(position_, DataAlignment);
    return sound;
}

void JdxParser::NoteScanKeys(const Callback& onTypeZero)
{
    for (const auto& [key, value] : pairs_) {
        const int number = platform::LeadingInteger(value);
        if (key == "DL") {
            dataLength_ = std::size_t(std::max(number, 0));
        } else if (key == "TY") {
            scannedData_ = number == 1 || number == 2;
            if (number == 0)
                Report(onTypeZero, record_, pairs_);
        }
    }
}

bool JdxParser::ParseJdxHeader(std::string_view text, const Callback& callback)
{
    InitParse(text);
    JdxScanner in(text);
    if (!in.AtEnd() && !in.Sees(BeginKeyword))
        ReportHeaderFact(callback, {"SIZE", "0"});
    const auto onRecord = [&] {
        if (version_ != "2.3")
            Report(callback, record_, pairs_);
        NoteScanKeys(callback);
    };
    while (in.Sees(BeginKeyword)) {
        if (!ParseOneHeader(in, false, callback, onRecord))
            return false;
        ReportHeaderFact(callback, {"SIZE", std::to_string(position_)});
    }
    if (scannedData_ && record_ == ScanRecord)
        Report(callback, record_, pairs_);
    return true;
}

bool JdxParser::ParseJdxHeader(std::string_view text, std::vector<keyValue>& pairs)
{
    InitParse(text);
    JdxScanner in(text);
    const bool sound = ParseOneHeader(in, false, {}, [this] { NoteScanKeys({}); });
    pairs = pairs_;
    return sound;
}

bool JdxParser::ParseBackJdxHeader(std::string_view text, const Callback& callback)
{
    InitParse(text);
    JdxScanner in(text);
    const bool sound = ParseOneHeader(in, true, {}, [&] {
        if (record_ == ScanRecord)
            NoteScanKeys({});
        Report(callback, record_, pairs_);
    });
    if (sound && scannedData_)
        position_ = dataPosition_ + dataLength_;
    return sound;
}

bool JdxParser::ParseFile(const std::string& path, Form form, const Callback& callback)
{
    const std::optional<platform::MappedFile> file = MapFile(path);
    InitParse({});
    const bool sound = file && (this->*form)(platform::AsText(file->Data()), callback);
    text_ = {};
    return sound;
}

bool JdxParser::ParseFromFile(const std::string& path, const Callback& callback)
{
    return ParseFile(path, &JdxParser::ParseJdxHeader, callback);
}

bool JdxParser::ParseBackFromFile(const std::string& path, const Callback& callback)
{
    return ParseFile(path, &JdxParser::ParseBackJdxHeader, callback);
}

std::size_t JdxParser::FindBufferSize(const std::string& path)
{
    const std::optional<platform::MappedFile> file = MapFile(path);
    if (!file)
        return 0;
    JdxParser parser;
    const bool sound = parser.ParseJdxHeader(platform::AsText(file->Data()), Callback());
    // A broken header needs its first wrong byte too.
    return std::max(BufferStep, RoundUp(parser.position_ + (sound ? 0 : 1), BufferStep));
}

const char* JdxParser::GetDataPointer() const
{
    return scannedData_ && dataPosition_ < text_.size() ? text_.data() + dataPosition_ : nullptr;
}

void JdxParser::WriteCGMHeader(std::string& text, std::string_view name)
{
    text += fmt::format("{} \"{}\";\n", BeginKeyword, name);
}

void JdxParser::WriteCGMVersion(std::string& text, std::uint16_t version)
{
    text += fmt::format("{} {};\n", VersionKeyword, version);
}

void JdxParser::WriteCGMDesciptor(std::string& text, std::string_view maker,
                                  std::string_view version, std::string_view type,
                                  std::string_view unit)
{
    text += fmt::format("{} '{},Version={},Type={},Unit={}';\n", DescriptorKeyword, maker, version,
                        type, unit);
}

void JdxParser::WriteAppldata(std::uint16_t number, std::string& text, std::string_view parameters)
{
    text += fmt::format("{} {:03} \"{}\";\n", RecordKeyword, number, parameters);
}

void JdxParser::WriteCGMTrailer(std::string& text)
{
    text += fmt::format("{};\n", EndKeyword);
}

} // namespace imaging
