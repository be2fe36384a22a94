#include "basekit/error_classes.h"

#include "basekit/error_records.h"
#include "platform/accessors.h"

#include <deque>

namespace basekit {
namespace {

using namespace platform::accessors;
using namespace platform::results;
using platform::Failed;
using platform::IUnknown;

template <class... More>
class Record : public platform::Object<IErrorInfoEx, ICreateErrorInfoEx, More...> {
public:
    HRESULT GetGUID(Guid* out) override { return Give(out, guid_); }
    HRESULT GetSource(std::string* out) override { return Give(out, source_); }
    HRESULT GetDescription(std::string* out) override { return Give(out, description_); }
    HRESULT GetHelpFile(std::string* out) override { return Give(out, helpFile_); }
    HRESULT GetHelpContext(std::uint32_t* out) override { return Give(out, helpContext_); }
    HRESULT GetError(HRESULT* out) override { return Give(out, error_); }
    HRESULT GetPrivilegeLevel(std::uint32_t* out) override { return Give(out, privilegeLevel_); }
    HRESULT GetCustomError(IUnknown** out) override { return customError_.CopyTo(out); }

    HRESULT SetGUID(const Guid& guid) override { return Store(guid_, guid); }
    HRESULT SetSource(std::string_view text) override { return Store(source_, text); }
    HRESULT SetDescription(std::string_view text) override { return Store(description_, text); }
    HRESULT SetHelpFile(std::string_view text) override { return Store(helpFile_, text); }
    HRESULT SetHelpContext(std::uint32_t context) override { return Store(helpContext_, context); }
    HRESULT SetError(HRESULT error) override { return Store(error_, error); }
    HRESULT SetPrivilegeLevel(std::uint32_t level) override
    {
        return Store(privilegeLevel_, level);
    }
    HRESULT SetCustomError(IUnknown* object) override { return Store(customError_, object); }

private:
    Guid guid_;
    std::string source_;
    std::string description_;
    std::string helpFile_;
    std::uint32_t helpContext_ = 0;
    HRESULT error_ = S_OK;
    std::uint32_t privilegeLevel_ = 0;
    Ptr<IUnknown> customError_;
};

template <class... More>
class RecordList : public platform::Object<IErrorExRecords, More...> {
public:
    HRESULT GetCount(std::uint32_t* out) override
    {
        return Give(out, static_cast<std::uint32_t>(records_.size()));
    }

    HRESULT AddErrorInfo(IErrorInfo* info) override
    {
        // A collection inside itself would forward its getters for ever.
        if (info == static_cast<IErrorExRecords*>(this))
            return E_INVALIDARG;
        Ptr<IErrorInfoEx> record;
        if (const HRESULT result = ToExtended(info, record); Failed(result))
            return result;
        BeforeAdding();
        records_.push_front(std::move(record));
        return S_OK;
    }

    HRESULT GetGUID(Guid* out) override { return Forward(&IErrorInfoEx::GetGUID, out); }
    HRESULT GetSource(std::string* out) override { return Forward(&IErrorInfoEx::GetSource, out); }
    HRESULT GetDescription(std::string* out) override
    {
        return Forward(&IErrorInfoEx::GetDescription, out);
    }
    HRESULT GetHelpFile(std::string* out) override
    {
        return Forward(&IErrorInfoEx::GetHelpFile, out);
    }
    HRESULT GetHelpContext(std::uint32_t* out) override
    {
        return Forward(&IErrorInfoEx::GetHelpContext, out, NoHelpContext);
    }
    HRESULT GetError(HRESULT* out) override { return Forward(&IErrorInfoEx::GetError, out); }
    HRESULT GetPrivilegeLevel(std::uint32_t* out) override
    {
        return Forward(&IErrorInfoEx::GetPrivilegeLevel, out);
    }
    HRESULT GetCustomError(IUnknown** out) override
    {
        return Forward(&IErrorInfoEx::GetCustomError, out);
    }

protected:
    virtual void BeforeAdding() {}

    HRESULT GetRecord(std::uint32_t index, IErrorInfoEx** out) const
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        return index < records_.size() ? records_[index].CopyTo(out) : DISP_E_BADINDEX;
    }

    std::deque<Ptr<IErrorInfoEx>> records_;

private:
    static constexpr std::uint32_t NoHelpContext = 0xFFFFFFFF;

    template <class Getter, class T>
    HRESULT Forward(Getter getter, T* out, T whenEmpty = {})
    {
        return records_.empty() ? Give(out, whenEmpty) : ((*records_.front()).*getter)(out);
    }
};

/// Adds the automation properties, which read through the object's own getters.
template <class Fields>
class WithProperties : public Fields {
public:
    HRESULT get_Source(Variant* out) override { return Get(&IErrorInfoEx::GetSource, out); }
    HRESULT get_Description(Variant* out) override
    {
        return Get(&IErrorInfoEx::GetDescription, out);
    }
    HRESULT get_HelpFile(Variant* out) override { return Get(&IErrorInfoEx::GetHelpFile, out); }
    HRESULT get_HelpContext(Variant* out) override
    {
        return Get(&IErrorInfoEx::GetHelpContext, out);
    }
    HRESULT get_Error(Variant* out) override { return Get(&IErrorInfoEx::GetError, out); }
    HRESULT get_PrivilegeLevel(Variant* out) override
    {
        return Get(&IErrorInfoEx::GetPrivilegeLevel, out);
    }

private:
    template <class Interface, class T>
    HRESULT Get(HRESULT (Interface::*getter)(T*), Variant* out)
    {
        T value{};
        if (const HRESULT result = (this->*getter)(&value); Failed(result))
            return result;
        if constexpr (std::is_integral_v<T>)
            return Give(out, static_cast<std::int32_t>(value));
        else
            return Give(out, std::move(value));
    }
};

using CreateErrorInfoEx = Record<>;
using DispCreateErrorInfoEx = WithProperties<Record<IDispCreateErrorInfoEx>>;

class ErrorExRecords final : public RecordList<> {
public:
    HRESULT GetErrorInfo(std::uint32_t index, IErrorInfoEx** out) override
    {
        return GetRecord(index, out);
    }
};

class DispErrorExRecords final
    : public WithProperties<
          RecordList<IDispErrorExRecords, ICreateErrorInfoEx, IDispCreateErrorInfoEx>> {
public:
    DispErrorExRecords() { records_.push_back(platform::MakeObject<DispCreateErrorInfoEx>()); }

    HRESULT get_Count(Variant* out) override
    {
        return Give(out, static_cast<std::int32_t>(records_.size()));
    }

    HRESULT GetErrorInfo(std::uint32_t index, IErrorInfoEx** out) override
    {
        return GetRecord(index, out);
    }

    HRESULT GetErrorInfo(const Variant& index, Variant* out) override
    {
        std::uint32_t number = 0;
        if (const HRESULT result = index.ConvertTo(number); Failed(result))
            return result;
        if (number >= records_.size())
            return DISP_E_BADINDEX;
        return Give(out, Ptr<platform::IDispatch>(records_[number].As<IDispCreateErrorInfoEx>()));
    }

    HRESULT SetGUID(const Guid& guid) override { return Set(&Setters::SetGUID, guid); }
    HRESULT SetSource(std::string_view text) override { return Set(&Setters::SetSource, text); }
    HRESULT SetDescription(std::string_view text) override
    {
        return Set(&Setters::SetDescription, text);
    }
    HRESULT SetHelpFile(std::string_view text) override { return Set(&Setters::SetHelpFile, text); }
    HRESULT SetHelpContext(std::uint32_t context) override
    {
        return Set(&Setters::SetHelpContext, context);
    }
    HRESULT SetError(HRESULT error) override { return Set(&Setters::SetError, error); }
    HRESULT SetPrivilegeLevel(std::uint32_t level) override
    {
        return Set(&Setters::SetPrivilegeLevel, level);
    }
    HRESULT SetCustomError(IUnknown* object) override
    {
        return Set(&Setters::SetCustomError, object);
    }

private:
    using Setters = ICreateErrorInfoEx;

    void BeforeAdding() override
    {
        if (!std::exchange(seedUsed_, true))
            records_.clear();
    }

    template <class Setter, class Value>
    HRESULT Set(Setter setter, const Value& value)
    {
        const Ptr<Setters> newest = records_.front().As<Setters>();
        if (!newest)
            return E_NOINTERFACE;
        seedUsed_ = true;
        return ((*newest).*setter)(value);
    }

    bool seedUsed_ = false;
};

template <class Class>
Ptr<IUnknown> New()
{
    return platform::MakeObject<Class>().template As<IUnknown>();
}

} // namespace

Ptr<IUnknown> NewCreateErrorInfoEx()
{
    return New<CreateErrorInfoEx>();
}

Ptr<IUnknown> NewDispCreateErrorInfoEx()
{
    return New<DispCreateErrorInfoEx>();
}

Ptr<IUnknown> NewErrorExRecords()
{
    return New<ErrorExRecords>();
}

Ptr<IUnknown> NewDispErrorExRecords()
{
    return New<DispErrorExRecords>();
}

} // namespace basekit
