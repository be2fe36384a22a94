// The shared block through which commands reach the print engine: a head, then command slots.
#pragma once

#include "records/codec.h"

#include <string_view>

namespace records {

class Image;

enum class PRINTING_COMMANDS : std::uint32_t {
    None = 0,
    StartSet = 1,    ///< With a `PRINTING_SET`.
    AddImage = 2,    ///< With the bytes of `PackImage`.
    AttachImage = 3, ///< With a `StoredImage`, a member of the drawing before it.
    EndSet = 4,
    CancelSet = 5,
    StopSpooler = 6,
    STFUpdate = 7, ///< With an `STF_UPDATE`.
    DestroySet = 8,
    ODBCScanAdd = 9,       ///< With an `ODBC_SCAN`.
    ODBCStartPrint = 10,   ///< With an `ODBC_START`.
    ODBCCollectPrint = 11, ///< With an `ODBC_COLLECT`.
    ODBCStopPrint = 12,    ///< With an `ODBC_STOP`.
};

struct PRINTING_COMMAND {
    static constexpr std::size_t StoredSize = 7968;

    static constexpr std::size_t PayloadSize = 7952;

    PRINTING_COMMANDS Code = PRINTING_COMMANDS::None;
    std::uint32_t Id = 0; ///< The set, or the record's own number.
    /// At most `PayloadSize` bytes; decoding gives that many.
    std::vector<std::uint8_t> Payload;

    SpareBytes Spare;
    void Describe(Layout& layout);
    bool operator==(const PRINTING_COMMAND&) const = default;
};

/// The head of the block.
struct PRINTING_QUEUE {
    static constexpr std::size_t StoredSize = 16;

    static constexpr std::string_view BlockName = "YZOPRINTSHARED";
    static constexpr std::string_view MutexName = "YZOPRINTMUTEX";
    static constexpr std::string_view EventName = "YZOPRINTEVENT";
    static constexpr std::uint32_t Capacity = 4000;
    static constexpr std::uint32_t HighestLimit = 100;
    static constexpr std::size_t BlockSize = StoredSize + Capacity * PRINTING_COMMAND::StoredSize;

    std::uint32_t Limit = 0;
    std::uint32_t Size = 0;
    std::uint32_t Count = 0;
    std::uint32_t LastId = 0; ///< The highest that a producer outside the engine has issued.

    /// The bytes of command `index` within the whole block.
    [[nodiscard]] static std::span<std::uint8_t> Slot(std::span<std::uint8_t> block,
                                                      std::size_t index);

    SpareBytes Spare;
    void Describe(Layout& layout);
    bool operator==(const PRINTING_QUEUE&) const = default;
};

/// The payload of `AddImage`: the stored fields, with `MinPenWidth` and `KeepFile` packed into the
/// flag bytes.
[[nodiscard]] std::vector<std::uint8_t> PackImage(const Image& drawing);
[[nodiscard]] Image UnpackImage(std::span<const std::uint8_t> payload);

} // namespace records
