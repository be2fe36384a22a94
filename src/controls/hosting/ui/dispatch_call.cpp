#include "controls/hosting/ui/dispatch_call.h"

#include <QMetaMethod>
#include <QMetaProperty>

#include <array>
#include <variant>

namespace controls {
namespace {

using platform::HRESULT;
using platform::Variant;

const char* TypeName(ArgumentKind kind)
{
    switch (kind) {
    case ArgumentKind::None: return "void";
    case ArgumentKind::Long: return "int";
    case ArgumentKind::Bool: return "bool";
    case ArgumentKind::Text: return "QString";
    case ArgumentKind::Variant: return "platform::Variant";
    case ArgumentKind::LongOut: return "int&";
    case ArgumentKind::VariantOut: return "platform::Variant&";
    }
    return "void";
}

/// The storage of one argument while the call runs.
using Slot = std::variant<int, bool, QString, Variant>;

HRESULT Fill(ArgumentKind kind, const Variant& given, Slot& slot)
{
    switch (kind) {
    case ArgumentKind::Long:
    case ArgumentKind::LongOut: {
        std::int32_t number = 0;
        if (const HRESULT result = given.ConvertTo(number); platform::Failed(result))
            return result;
        slot = int{number};
        return platform::S_OK;
    }
    case ArgumentKind::Bool: {
        bool truth = false;
        if (const HRESULT result = given.ConvertTo(truth); platform::Failed(result))
            return result;
        slot = truth;
        return platform::S_OK;
    }
    case ArgumentKind::Text: {
        std::string text;
        if (const HRESULT result = given.ConvertTo(text); platform::Failed(result))
            return result;
        slot = QString::fromStdString(text);
        return platform::S_OK;
    }
    case ArgumentKind::Variant:
    case ArgumentKind::VariantOut: slot = given; return platform::S_OK;
    case ArgumentKind::None: break;
    }
    return platform::DISP_E_TYPEMISMATCH;
}

void* Address(Slot& slot)
{
    return std::visit([](auto& value) -> void* { return &value; }, slot);
}

Variant ToVariant(const Slot& slot)
{
    return std::visit(
        [](const auto& value) -> Variant {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, QString>)
                return value.toStdString();
            else if constexpr (std::is_same_v<T, int>)
                return std::int32_t{value};
            else
                return value;
        },
        slot);
}

Slot Empty(ArgumentKind kind)
{
    switch (kind) {
    case ArgumentKind::Long:
    case ArgumentKind::LongOut: return 0;
    case ArgumentKind::Bool: return false;
    case ArgumentKind::Text: return QString();
    default: return Variant();
    }
}

QByteArray Signature(const DispatchMember& member)
{
    QByteArray signature = QByteArray(member.name.data(), qsizetype(member.name.size())) + '(';
    for (std::size_t i = 0; i < member.arguments.size(); ++i)
        signature += (i ? "," : "") + QByteArray(TypeName(member.arguments[i]));
    return QMetaObject::normalizedSignature(signature + ')');
}

} // namespace

HRESULT Invoke(QObject& control, const DispatchTable& table, int id,
               std::vector<Variant>& arguments, Variant* result)
{
    const DispatchMember* member = table.ById(id);
    if (!member || member->kind != MemberKind::Method)
        return platform::DISP_E_MEMBERNOTFOUND;
    constexpr std::size_t MostArguments = 9;
    if (arguments.size() != member->arguments.size() || arguments.size() > MostArguments)
        return platform::DISP_E_BADPARAMCOUNT;
    const QMetaObject& meta = *control.metaObject();
    const int index = meta.indexOfMethod(Signature(*member));
    if (index < 0)
        return platform::DISP_E_MEMBERNOTFOUND;

    std::array<Slot, MostArguments> storage;
    std::array<QGenericArgument, MostArguments> passed;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (const HRESULT filled = Fill(member->arguments[i], arguments[i], storage[i]);
            platform::Failed(filled))
            return filled;
        passed[i] = QGenericArgument(TypeName(member->arguments[i]), Address(storage[i]));
    }
    Slot returned = Empty(member->result);
    const QGenericReturnArgument answer =
        member->result == ArgumentKind::None
            ? QGenericReturnArgument()
            : QGenericReturnArgument(TypeName(member->result), Address(returned));
    if (!meta.method(index).invoke(&control, Qt::DirectConnection, answer, passed[0], passed[1],
                                   passed[2], passed[3], passed[4], passed[5], passed[6], passed[7],
                                   passed[8]))
        return platform::E_FAIL;
    for (std::size_t i = 0; i < arguments.size(); ++i)
        if (member->arguments[i] == ArgumentKind::LongOut ||
            member->arguments[i] == ArgumentKind::VariantOut)
            arguments[i] = ToVariant(storage[i]);
    if (result)
        *result = member->result == ArgumentKind::None ? Variant() : ToVariant(returned);
    return platform::S_OK;
}

HRESULT GetProperty(QObject& control, const DispatchTable& table, int id, Variant& value)
{
    const DispatchMember* member = table.ById(id);
    if (!member || member->kind == MemberKind::Method)
        return platform::DISP_E_MEMBERNOTFOUND;
    const QVariant read = control.property(std::string(member->name).c_str());
    if (!read.isValid())
        return platform::DISP_E_MEMBERNOTFOUND;
    value = member->result == ArgumentKind::Bool ? Variant(read.toBool())
                                                 : Variant(std::int32_t{read.toInt()});
    return platform::S_OK;
}

HRESULT PutProperty(QObject& control, const DispatchTable& table, int id, const Variant& value)
{
    const DispatchMember* member = table.ById(id);
    if (!member || member->kind == MemberKind::Method)
        return platform::DISP_E_MEMBERNOTFOUND;
    if (member->kind == MemberKind::ReadOnlyProperty)
        return SetNotSupported;
    Slot slot;
    if (const HRESULT filled = Fill(member->result, value, slot); platform::Failed(filled))
        return filled;
    const QVariant written = std::holds_alternative<bool>(slot) ? QVariant(std::get<bool>(slot))
                                                                : QVariant(std::get<int>(slot));
    return control.setProperty(std::string(member->name).c_str(), written)
               ? platform::S_OK
               : platform::DISP_E_MEMBERNOTFOUND;
}

} // namespace controls
