// Turns any record of this library into its stored bytes and back.
//
//     auto options = records::Decode<PrinterOptions>(bytes);
//     std::vector<std::uint8_t> same = records::Encode(options);
//
// A record that is decoded and encoded again comes out byte for byte as it went in.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace records {

class Layout;

/// The bytes that a record was decoded from. Encoding writes the changed fields over them, so
/// whatever no field describes is kept. They take no part in comparing records.
class SpareBytes {
public:
    SpareBytes() = default;
    explicit SpareBytes(std::span<const std::uint8_t> stored);

    /// Fills `target` with the remembered bytes, and with zeros where there are none.
    void CopyTo(std::span<std::uint8_t> target) const;

    bool operator==(const SpareBytes&) const { return true; }

private:
    std::shared_ptr<const std::vector<std::uint8_t>> bytes_;
};

/// A value type with a fixed stored size, whose `Describe` lists its fields (see layout.h).
template <class T>
concept StoredRecord = requires(T record, Layout& layout)
{
    {
        T::StoredSize
        } -> std::convertible_to<std::size_t>;
    {
        record.Spare
        } -> std::same_as<SpareBytes&>;
    record.Describe(layout);
};

namespace detail {

/// One record's `Describe`, bound to the record.
class FieldList {
public:
    virtual void Describe(Layout& layout) const = 0;

protected:
    ~FieldList() = default;
};

template <class T>
class FieldsOf final : public FieldList {
public:
    explicit FieldsOf(T& record) : record_(record) {}
    void Describe(Layout& layout) const override { record_.Describe(layout); }

private:
    T& record_;
};

void ReadFields(const FieldList& fields, std::span<const std::uint8_t> stored);
void WriteFields(const FieldList& fields, std::span<std::uint8_t> stored);
void RequireSize(std::size_t present, std::size_t needed);

} // namespace detail

/// Reads a record from the start of `bytes`. Throws platform::FormatError when there are too few.
template <StoredRecord T>
[[nodiscard]] T Decode(std::span<const std::uint8_t> bytes)
{
    detail::RequireSize(bytes.size(), T::StoredSize);
    T record;
    record.Spare = SpareBytes(bytes.first(T::StoredSize));
    detail::ReadFields(detail::FieldsOf<T>(record), bytes.first(T::StoredSize));
    return record;
}

/// Reads an older, shorter form of a record: the bytes that are missing count as zero.
template <StoredRecord T>
[[nodiscard]] T DecodePadded(std::span<const std::uint8_t> bytes)
{
    std::vector<std::uint8_t> padded(bytes.begin(), bytes.end());
    padded.resize(T::StoredSize);
    return Decode<T>(padded);
}

/// The record's `StoredSize` bytes. A text that is too long is cut; a path that is too long is
/// refused with platform::Error.
template <StoredRecord T>
[[nodiscard]] std::vector<std::uint8_t> Encode(T record)
{
    std::vector<std::uint8_t> stored(T::StoredSize);
    record.Spare.CopyTo(stored);
    detail::WriteFields(detail::FieldsOf<T>(record), stored);
    return stored;
}

} // namespace records
