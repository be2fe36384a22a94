#include "qlnsclient/order_pad.h"

#include "platform/class_table.h"
#include "platform/text.h"
#include "qlnsclient/document_interfaces.h"

namespace qlnsclient {

using namespace platform::results;

namespace {

/// The key of a name: its single-byte form with the ASCII letters in lower case.
std::string NameKey(const std::string& name)
{
    std::string key = platform::ToWindows1252(name);
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return key;
}

/// Runs a collection member: a failure becomes one error record of its HRESULT.
template <class Body>
HRESULT Collection(std::mutex& mutex, Body&& body)
{
    return RunMember(nullptr, [&] {
        std::lock_guard lock(mutex);
        body();
        return S_OK;
    });
}

std::string IndexName(const Variant& index)
{
    std::string name;
    Check(index.ConvertTo(name));
    return name;
}

/// The item of a list at `index`: positions 0 to count - 1.
std::size_t ListPosition(const ObjectList& list, const Variant& index)
{
    std::size_t position = 0;
    Check(PositionIn(list.size(), index, position));
    return position;
}

Ptr<platform::IDispatch> DispatchOf(const Variant& value)
{
    Ptr<platform::IDispatch> object;
    Check(PutObject(object, value));
    return object;
}

Variant::Array ArrayOf(const ObjectList& list)
{
    return Variant::Array(list.begin(), list.end());
}

/// A whole list put: an array whose every element is an object or Nothing.
void ReplaceList(ObjectList& list, const Variant& value)
{
    const auto* elements = value.GetIf<Variant::Array>();
    if (!elements)
        ThrowComFailure(E_INVALIDARG);
    ObjectList converted;
    converted.reserve(elements->size());
    for (const Variant& element : *elements)
        converted.push_back(DispatchOf(element));
    list = std::move(converted);
}

/// Only Empty or Nothing may be put under a name: it removes the entry.
void RemoveNamed(NamedEntries& entries, const Variant& index, const Variant& value)
{
    const auto* object = value.GetIf<Ptr<platform::IDispatch>>();
    if (!value.IsEmpty() && !(object && !*object))
        ThrowComFailure(DISP_E_TYPEMISMATCH);
    if (!entries.Remove(IndexName(index)))
        ThrowComFailure(DISP_E_BADINDEX);
}

/// The entry of that name, made by `create` and kept when there is none yet; all names without
/// an index.
template <class Create>
void GetNamed(NamedEntries& entries, const Variant& index, Variant* out, Create&& create)
{
    if (!out)
        ThrowComFailure(E_POINTER);
    if (IsMissing(index)) {
        *out = Variant(entries.Names());
        return;
    }
    const std::string name = IndexName(index);
    Ptr<platform::IDispatch> object = entries.Find(name);
    if (!object) {
        object = create();
        entries.Insert(name, object);
    }
    *out = Variant(std::move(object));
}

template <class I>
Ptr<platform::IDispatch> Create(const Guid& clsid)
{
    Ptr<I> object;
    Check(platform::CreateInstance(clsid, object));
    return object.template As<platform::IDispatch>();
}

template <class I>
Ptr<I> CreateByName(std::string_view progId)
{
    Ptr<I> object;
    Check(platform::CreateInstance(progId, object));
    return object;
}

} // namespace

Variant::Array NamedEntries::Names() const
{
    Variant::Array names;
    names.reserve(entries_.size());
    for (const auto& [key, entry] : entries_)
        names.emplace_back(entry.name);
    return names;
}

Ptr<platform::IDispatch> NamedEntries::Find(const std::string& name) const
{
    const auto found = entries_.find(NameKey(name));
    return found == entries_.end() ? nullptr : found->second.object;
}

void NamedEntries::Insert(const std::string& name, Ptr<platform::IDispatch> object)
{
    entries_.insert_or_assign(NameKey(name), Entry{name, std::move(object)});
}

bool NamedEntries::Remove(const std::string& name)
{
    return entries_.erase(NameKey(name)) > 0;
}

HRESULT OrderPad::get_Items(const Variant& index, Variant* value)
{
    return Collection(mutex_, [&] {
        GetNamed(entries_, index, value, [] { return Create<IOrderPadInfo>(CLSID_OrderPadInfo); });
    });
}

HRESULT OrderPad::put_Items(const Variant& index, const Variant& value)
{
    return Collection(mutex_, [&] { RemoveNamed(entries_, index, value); });
}

void OrderPadInfo::Construct()
{
    orderedBy_ = CreateByName<platform::IDispatch>("QLNS.OrderPadAddress");
    chargeTo_ = CreateByName<platform::IDispatch>("QLNS.OrderPadAddress");
    printsTo_ = CreateByName<platform::IDispatch>("QLNS.OrderPadAddress");
    project_ = CreateByName<platform::IDispatch>("QLNS.OrderPadProject");
    delivery_ = CreateByName<platform::IDispatch>("QLNS.OrderPadDelivery");
}

Ptr<platform::IDispatch> OrderPadInfo::NewLine()
{
    Ptr<IOrderPadInfoItem> line;
    Check(platform::CreateInstance(CLSID_OrderPadInfoItem, line));
    Variant::Array printed;
    printed.reserve(documents_.size());
    for (const Ptr<platform::IDispatch>& document : documents_) {
        const auto entry = CreateByName<IOrderPadDocument>("QLNS.OrderPadDocument");
        Check(entry->put_Document(Variant(document)));
        printed.emplace_back(entry.As<platform::IDispatch>());
    }
    Check(line->put_Items(Variant::Missing(), Variant(std::move(printed))));
    return line.As<platform::IDispatch>();
}

HRESULT OrderPadInfo::get_Items(const Variant& index, Variant* value)
{
    return Collection(mutex_, [&] { GetNamed(lines_, index, value, [&] { return NewLine(); }); });
}

HRESULT OrderPadInfo::put_Items(const Variant& index, const Variant& value)
{
    return Collection(mutex_, [&] { RemoveNamed(lines_, index, value); });
}

HRESULT OrderPadInfo::get_Documents(Variant* value)
{
    return Collection(mutex_, [&] {
        if (!value)
            ThrowComFailure(E_POINTER);
        *value = Variant(ArrayOf(documents_));
    });
}

HRESULT OrderPadInfo::put_Documents(const Variant& value)
{
    return Collection(mutex_, [&] { ReplaceList(documents_, value); });
}

HRESULT OrderPadInfoItem::get_Items(const Variant& index, Variant* value)
{
    return Collection(mutex_, [&] {
        if (!value)
            ThrowComFailure(E_POINTER);
        *value = IsMissing(index) ? Variant(ArrayOf(documents_))
                                  : Variant(documents_[ListPosition(documents_, index)]);
    });
}

HRESULT OrderPadInfoItem::put_Items(const Variant& index, const Variant& value)
{
    return Collection(mutex_, [&] {
        if (IsMissing(index)) {
            ReplaceList(documents_, value);
            return;
        }
        const std::size_t position = ListPosition(documents_, index);
        documents_[position] = DispatchOf(value);
    });
}

void OrderPadProject::Construct()
{
    for (Ptr<platform::IDispatch>* container : {&vault_, &account_, &client_, &project_, &issue_})
        *container = CreateByName<IQLNSContainer>("QLNS.Container").As<platform::IDispatch>();
}

} // namespace qlnsclient
