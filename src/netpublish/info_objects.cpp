#include "netpublish/info_objects.h"

#include "netpublish/com_boundary.h"

#include <array>
#include <variant>

namespace netpublish {
namespace {

/// A stored value: what a property holds after the conversion of a put.
using Stored = std::variant<std::string, std::int32_t, double>;

/// Converts a value to the kind of `current` and stores it; the old value stays on failure, also
/// when a copy finds no memory.
HRESULT Put(Stored& current, const Variant& value)
{
    return ComMethod("put", [&] {
        return std::visit(
            [&](auto& held) -> HRESULT {
                auto converted = held;
                const HRESULT result = value.ConvertTo(converted);
                if (platform::Succeeded(result))
                    held = std::move(converted);
                return result;
            },
            current);
    });
}

HRESULT Get(const Stored& current, Variant* value)
{
    if (!value)
        return platform::E_POINTER;
    return ComMethod("get", [&] {
        *value = std::visit([](const auto& held) { return Variant(held); }, current);
    });
}

/// The values that are kept as they come. A Variant owns its array, so a copy is independent of
/// the original.
HRESULT Copy(const Variant& from, Variant* to)
{
    if (!to)
        return platform::E_POINTER;
    return ComMethod("copy", [&] {
        Variant copy = from;
        *to = std::move(copy);
    });
}

enum class Kind { Text, Integer, Real };

constexpr Stored Initial(Kind kind)
{
    switch (kind) {
    case Kind::Integer: return std::int32_t{0};
    case Kind::Real: return 0.0;
    case Kind::Text: break;
    }
    return std::string();
}

// The kinds of IKzwRZMInfo's properties, in the interface's order.
constexpr std::array RzmInfoKinds = {
    Kind::Text,    Kind::Text,    Kind::Text,    Kind::Text,    Kind::Text,    Kind::Text,
    Kind::Text,    Kind::Integer, Kind::Real,    Kind::Real,    Kind::Integer, Kind::Text,
    Kind::Text,    Kind::Text,    Kind::Text,    Kind::Integer, Kind::Integer, Kind::Integer,
    Kind::Integer, Kind::Integer, Kind::Integer, Kind::Integer, Kind::Text,    Kind::Integer,
    Kind::Text,    Kind::Text,    Kind::Integer, Kind::Integer, Kind::Integer, Kind::Integer,
    Kind::Integer, Kind::Integer, Kind::Integer, Kind::Integer, Kind::Integer, Kind::Real,
    Kind::Text,
};

#define NETPUB_STORED_PROPERTY(Name, index)                                                        \
    HRESULT get_##Name(Variant* value) override                                                    \
    {                                                                                              \
        return Get(values_[index], value);                                                         \
    }                                                                                              \
    HRESULT put_##Name(const Variant& value) override                                              \
    {                                                                                              \
        return Put(values_[index], value);                                                         \
    }

class KzwRZMInfo final : public platform::Object<IKzwRZMInfo> {
public:
    KzwRZMInfo()
    {
        for (std::size_t at = 0; at < RzmInfoKinds.size(); ++at)
            values_[at] = Initial(RzmInfoKinds[at]);
    }

    NETPUB_STORED_PROPERTY(TransRZMFilename, 0)
    NETPUB_STORED_PROPERTY(PreviewGuid, 1)
    NETPUB_STORED_PROPERTY(ThumbnailGuid, 2)
    NETPUB_STORED_PROPERTY(DrawingGuid, 3)
    NETPUB_STORED_PROPERTY(RzmGuid, 4)
    NETPUB_STORED_PROPERTY(ContainerGuid, 5)
    NETPUB_STORED_PROPERTY(Discipline, 6)
    NETPUB_STORED_PROPERTY(Rotation, 7)
    NETPUB_STORED_PROPERTY(PaperWidth, 8)
    NETPUB_STORED_PROPERTY(PaperHeight, 9)
    NETPUB_STORED_PROPERTY(Alignment, 10)
    NETPUB_STORED_PROPERTY(PenSetFullPath, 11)
    NETPUB_STORED_PROPERTY(PenSetName, 12)
    NETPUB_STORED_PROPERTY(PageGuid, 13)
    NETPUB_STORED_PROPERTY(PenSetGuid, 14)
    NETPUB_STORED_PROPERTY(ThumbnailHeight, 15)
    NETPUB_STORED_PROPERTY(PenSetDelete, 16)
    NETPUB_STORED_PROPERTY(LowDateTime, 17)
    NETPUB_STORED_PROPERTY(HighDateTime, 18)
    NETPUB_STORED_PROPERTY(CreationApp, 19)
    NETPUB_STORED_PROPERTY(CreationAppVerMajor, 20)
    NETPUB_STORED_PROPERTY(CreationAppVerMinor, 21)
    NETPUB_STORED_PROPERTY(RzmPlotPrefsFilename, 22)
    NETPUB_STORED_PROPERTY(IsRepublish, 23)
    NETPUB_STORED_PROPERTY(OrigDrawingFilename, 24)
    NETPUB_STORED_PROPERTY(DisciplineGuid, 25)
    NETPUB_STORED_PROPERTY(BorderRemoval, 26)
    NETPUB_STORED_PROPERTY(PaperUnits, 27)
    NETPUB_STORED_PROPERTY(DrawingXOffset, 28)
    NETPUB_STORED_PROPERTY(DrawingYOffset, 29)
    NETPUB_STORED_PROPERTY(HorzPixels, 30)
    NETPUB_STORED_PROPERTY(VertPixels, 31)
    NETPUB_STORED_PROPERTY(HorzDPI, 32)
    NETPUB_STORED_PROPERTY(VertDPI, 33)
    NETPUB_STORED_PROPERTY(CurrentPage, 34)
    NETPUB_STORED_PROPERTY(BorderSize, 35)
    NETPUB_STORED_PROPERTY(RZMGuidBefore, 36)

private:
    std::array<Stored, RzmInfoKinds.size()> values_;
};

#define NETPUB_KEPT_PROPERTY(Name, member)                                                         \
    HRESULT get_##Name(Variant* value) override                                                    \
    {                                                                                              \
        return Copy(member, value);                                                                \
    }                                                                                              \
    HRESULT put_##Name(const Variant& value) override                                              \
    {                                                                                              \
        return Copy(value, &member);                                                               \
    }

class KzwQLNSInfo final : public platform::Object<IKzwQLNSInfo> {
public:
    NETPUB_STORED_PROPERTY(ContainerGuid, 0)
    NETPUB_STORED_PROPERTY(VaultName, 1)
    NETPUB_STORED_PROPERTY(AccountName, 2)
    NETPUB_STORED_PROPERTY(ClientName, 3)
    NETPUB_STORED_PROPERTY(ProjectName, 4)
    NETPUB_STORED_PROPERTY(IssueName, 5)
    NETPUB_KEPT_PROPERTY(DisciplineNames, disciplineNames_)
    NETPUB_KEPT_PROPERTY(DisciplineGuids, disciplineGuids_)
    NETPUB_KEPT_PROPERTY(Documents, documents_)

private:
    std::array<Stored, 6> values_;
    Variant disciplineNames_;
    Variant disciplineGuids_;
    Variant documents_;
};

#undef NETPUB_STORED_PROPERTY
#undef NETPUB_KEPT_PROPERTY

} // namespace

Ptr<IKzwRZMInfo> NewRzmInfo()
{
    return platform::MakeObject<KzwRZMInfo>();
}

Ptr<IKzwQLNSInfo> NewQlnsInfo()
{
    return platform::MakeObject<KzwQLNSInfo>();
}

} // namespace netpublish
