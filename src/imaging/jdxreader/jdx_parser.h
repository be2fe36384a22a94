// Reads and writes plot-control (JDX) headers: numbered records of two-letter keys and values that
// say how to print. A header stands alone in a file, or in front of a drawing or scanned data.
#pragma once

#include "platform/export.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace imaging {

struct keyValue {
    std::string key;
    /// As written, but for a vector list: "<1 2,3>" becomes "1 2 3 ".
    std::string value;

    bool operator==(const keyValue&) const = default;
};

class JdxScanner;

class SHOPFLOOR_API JdxParser {
public:
    using Callback = std::function<void(std::uint16_t record, std::span<const keyValue> pairs)>;

    /// Made up by the parser, with one pair: "TYPE" ("Header", "Matrix" or "Scan") and "UNIT"
    /// ("Metric" or "Inches") before a header's records, "SIZE" (the position) behind them.
    static constexpr std::uint16_t HeaderRecord = 1111;
    static constexpr std::uint16_t ScanRecord = 106;

    static const std::array<std::string_view, 5> s_JdxKeywords;
    static const std::string_view s_WhiteSpace;

    /// With version "2.3" an application record is reported only when it has TY=0.
    explicit JdxParser(std::string_view version = "2.0") : version_(version) {}

    /// Parses all the headers at the start of the text; having none is no failure. A record with
    /// TY=0, and a last `ScanRecord` that scanned data follows, are reported a second time. What
    /// was reported before a failure stays reported.
    [[nodiscard]] bool ParseJdxHeader(std::string_view text, const Callback& callback);
    [[nodiscard]] bool ParseFromFile(const std::string& path, const Callback& callback);
    /// Parses one header and gives the pairs of its last record.
    [[nodiscard]] bool ParseJdxHeader(std::string_view text, std::vector<keyValue>& pairs);
    /// Parses one header that a device sends back, and moves past its scanned data.
    [[nodiscard]] bool ParseBackJdxHeader(std::string_view text, const Callback& callback);
    [[nodiscard]] bool ParseBackFromFile(const std::string& path, const Callback& callback);

    /// How many bytes, in steps of 5,000, hold a file's headers; 0 when it cannot be read.
    static std::size_t FindBufferSize(const std::string& path);

    bool ScannedDataAvailable() const { return scannedData_; }
    std::size_t GetDataPosition() const { return scannedData_ ? dataPosition_ : 0; }
    /// As the header states it: not checked against the text.
    std::size_t GetDataLength() const { return scannedData_ ? dataLength_ : 0; }
    /// Into the text of the last parse. Null when that has no scanned data or was a file.
    const char* GetDataPointer() const;
    std::size_t GetParsePos() const { return position_; }

    // Each of these appends one record.
    static void WriteCGMHeader(std::string& text, std::string_view name);
    static void WriteCGMVersion(std::string& text, std::uint16_t version);
    static void WriteCGMDesciptor(std::string& text, std::string_view maker,
                                  std::string_view version, std::string_view type,
                                  std::string_view unit);
    static void WriteAppldata(std::uint16_t number, std::string& text, std::string_view parameters);
    static void WriteCGMTrailer(std::string& text);

private:
    using Form = bool (JdxParser::*)(std::string_view, const Callback&);

    bool ParseFile(const std::string& path, Form form, const Callback& callback);
    void InitParse(std::string_view text);
    bool ParseOneHeader(JdxScanner& scanner, bool backChannel, const Callback& onDescriptor,
                        const std::function<void()>& onRecord);
    void NoteScanKeys(const Callback& onTypeZero);

    std::string version_;
    std::string_view text_;
    std::size_t position_ = 0;
    std::uint16_t record_ = 0;
    std::vector<keyValue> pairs_;
    bool scannedData_ = false;
    std::size_t dataPosition_ = 0;
    std::size_t dataLength_ = 0;
};

} // namespace imaging
