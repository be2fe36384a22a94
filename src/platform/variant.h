// A value of any of the types that automation interfaces pass.
#pragma once

#include "platform/bytes.h"
#include "platform/object.h"

#include <string>
#include <variant>
#include <vector>

namespace platform {

/// The numbers are the stored type codes.
enum class VariantType : std::uint16_t {
    Empty = 0,
    Null = 1,
    I2 = 2,
    I4 = 3,
    R8 = 5,
    Date = 7,
    String = 8,
    Dispatch = 9,
    Error = 10,
    Bool = 11,
    Unknown = 13,
    UI1 = 17,
    UI4 = 19,
    VariantArray = 0x200C,
    ByteArray = 0x2011,
};

class Variant {
public:
    struct Null {
        bool operator==(const Null&) const = default;
    };
    /// An OLE date (clock.h).
    struct Date {
        double days = 0;
        bool operator==(const Date&) const = default;
    };
    /// With DISP_E_PARAMNOTFOUND, an optional argument that was left out.
    struct ErrorCode {
        HRESULT code = S_OK;
        bool operator==(const ErrorCode&) const = default;
    };
    using Array = std::vector<Variant>;
    using ByteArray = Bytes;

    Variant() = default;
    Variant(Null value) : value_(value) {}
    Variant(std::int16_t value) : value_(value) {}
    Variant(std::int32_t value) : value_(value) {}
    Variant(double value) : value_(value) {}
    Variant(Date value) : value_(value) {}
    Variant(std::string value) : value_(std::move(value)) {}
    Variant(const char* value) : value_(std::string(value)) {}
    Variant(Ptr<IDispatch> value) : value_(std::move(value)) {}
    Variant(ErrorCode value) : value_(value) {}
    Variant(bool value) : value_(value) {}
    Variant(Ptr<IUnknown> value) : value_(std::move(value)) {}
    Variant(std::uint8_t value) : value_(value) {}
    Variant(std::uint32_t value) : value_(value) {}
    Variant(Array value) : value_(std::move(value)) {}
    Variant(ByteArray value) : value_(std::move(value)) {}
    /// Any other pointer would turn into a bool.
    Variant(const void*) = delete;

    static Variant Missing() { return ErrorCode{DISP_E_PARAMNOTFOUND}; }

    VariantType Type() const;
    bool IsEmpty() const { return Type() == VariantType::Empty; }

    /// The value when it has exactly that type, else null.
    template <class T>
    const T* GetIf() const
    {
        return std::get_if<T>(&value_);
    }

    /// Convert between numbers, truth values and texts; DISP_E_TYPEMISMATCH or DISP_E_OVERFLOW
    /// leave `out` alone. Empty is 0 or "", true is -1, and a half rounds to the even number.
    [[nodiscard]] HRESULT ConvertTo(std::int32_t& out) const;
    [[nodiscard]] HRESULT ConvertTo(std::uint32_t& out) const;
    [[nodiscard]] HRESULT ConvertTo(double& out) const;
    [[nodiscard]] HRESULT ConvertTo(bool& out) const;
    [[nodiscard]] HRESULT ConvertTo(std::string& out) const;

    bool operator==(const Variant& other) const;

private:
    std::variant<std::monostate, Null, std::int16_t, std::int32_t, double, Date, std::string,
                 Ptr<IDispatch>, ErrorCode, bool, Ptr<IUnknown>, std::uint8_t, std::uint32_t, Array,
                 ByteArray>
        value_;
};

} // namespace platform
