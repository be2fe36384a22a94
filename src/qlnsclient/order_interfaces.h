// The interfaces of the order pad: the pad holds named order entries, an entry its addresses,
// project, delivery, documents and named order lines, and a line says for each document whether
// it is printed. Items is each collection's default member.
#pragma once

#include "qlnsclient/interfaces.h"

namespace qlnsclient {

#define QLNS_ORDER_PROPERTY(Name)                                                                  \
    virtual HRESULT get_##Name(Variant* value) = 0;                                                \
    virtual HRESULT put_##Name(const Variant& value) = 0
#define QLNS_ORDER_COLLECTION()                                                                    \
    virtual HRESULT get_Items(const Variant& index, Variant* value) = 0;                           \
    virtual HRESULT put_Items(const Variant& index, const Variant& value) = 0

struct IOrderPad : IDispatch {
    static constexpr Guid Iid = Guid::Of("{19A5C3C3-D8CA-11D3-907A-00105A2724FD}");
    using Base = IDispatch;
    QLNS_ORDER_COLLECTION();
};

struct IOrderPadInfo : IDispatch {
    static constexpr Guid Iid = Guid::Of("{90E54CD4-9DD9-11D3-9069-00105A2724FD}");
    using Base = IDispatch;
    virtual HRESULT get_ChargeTo(Variant* value) = 0;
    virtual HRESULT get_PrintsTo(Variant* value) = 0;
    virtual HRESULT get_OrderedBy(Variant* value) = 0;
    QLNS_ORDER_PROPERTY(RequestNumber);
    QLNS_ORDER_PROPERTY(OrderDate);
    QLNS_ORDER_PROPERTY(DueDate);
    QLNS_ORDER_PROPERTY(ArchiveIt);
    QLNS_ORDER_PROPERTY(PrintIt);
    QLNS_ORDER_PROPERTY(PONumber);
    QLNS_ORDER_PROPERTY(Project);
    QLNS_ORDER_PROPERTY(Delivery);
    QLNS_ORDER_COLLECTION();
    QLNS_ORDER_PROPERTY(Documents);
};

struct IOrderPadInfoItem : IDispatch {
    static constexpr Guid Iid = Guid::Of("{880CD7B1-A53F-11D3-A2E6-00C0DF4234CE}");
    using Base = IDispatch;
    QLNS_ORDER_PROPERTY(Media);
    QLNS_ORDER_PROPERTY(Edging);
    QLNS_ORDER_PROPERTY(Output);
    QLNS_ORDER_PROPERTY(Sets);
    QLNS_ORDER_PROPERTY(Remarks);
    QLNS_ORDER_COLLECTION();
};

struct IOrderPadDocument : IDispatch {
    static constexpr Guid Iid = Guid::Of("{DC733934-A792-11D3-A2EB-00C0DF4234CE}");
    using Base = IDispatch;
    QLNS_ORDER_PROPERTY(PrintIt);
    QLNS_ORDER_PROPERTY(Document);
};

struct IOrderPadAddress : IDispatch {
    static constexpr Guid Iid = Guid::Of("{90E54CD6-9DD9-11D3-9069-00105A2724FD}");
    using Base = IDispatch;
    QLNS_ORDER_PROPERTY(Contact);
    QLNS_ORDER_PROPERTY(Address1);
    QLNS_ORDER_PROPERTY(Address2);
    QLNS_ORDER_PROPERTY(City);
    QLNS_ORDER_PROPERTY(State);
    QLNS_ORDER_PROPERTY(ZIP);
    QLNS_ORDER_PROPERTY(Country);
    QLNS_ORDER_PROPERTY(Company);
    QLNS_ORDER_PROPERTY(Phone);
    QLNS_ORDER_PROPERTY(Fax);
    QLNS_ORDER_PROPERTY(EMail);
    QLNS_ORDER_PROPERTY(Website);
    QLNS_ORDER_PROPERTY(Account);
    QLNS_ORDER_PROPERTY(Department);
};

struct IOrderPadProject : IDispatch {
    static constexpr Guid Iid = Guid::Of("{87240403-BE18-11D3-9071-00105A2724FD}");
    using Base = IDispatch;
    QLNS_ORDER_PROPERTY(Name);
    QLNS_ORDER_PROPERTY(Number);
    QLNS_ORDER_PROPERTY(Vault);
    QLNS_ORDER_PROPERTY(Account);
    QLNS_ORDER_PROPERTY(Client);
    QLNS_ORDER_PROPERTY(Project);
    QLNS_ORDER_PROPERTY(Issue);
};

struct IOrderPadDelivery : IDispatch {
    static constexpr Guid Iid = Guid::Of("{F061D353-C2F4-11D3-9072-00105A2724FD}");
    using Base = IDispatch;
    QLNS_ORDER_PROPERTY(Method);
    QLNS_ORDER_PROPERTY(Customer);
    QLNS_ORDER_PROPERTY(Company);
    QLNS_ORDER_PROPERTY(Phone);
    QLNS_ORDER_PROPERTY(Account);
    QLNS_ORDER_PROPERTY(ContactedBy);
    QLNS_ORDER_PROPERTY(Instructions);
};

#undef QLNS_ORDER_PROPERTY
#undef QLNS_ORDER_COLLECTION

inline constexpr Guid CLSID_OrderPad = Guid::Of("{19A5C3C4-D8CA-11D3-907A-00105A2724FD}");
inline constexpr Guid CLSID_OrderPadInfo = Guid::Of("{90E54CD5-9DD9-11D3-9069-00105A2724FD}");
inline constexpr Guid CLSID_OrderPadAddress = Guid::Of("{90E54CD7-9DD9-11D3-9069-00105A2724FD}");
inline constexpr Guid CLSID_OrderPadInfoItem = Guid::Of("{880CD7B2-A53F-11D3-A2E6-00C0DF4234CE}");
inline constexpr Guid CLSID_OrderPadDocument = Guid::Of("{DC733935-A792-11D3-A2EB-00C0DF4234CE}");
inline constexpr Guid CLSID_OrderPadProject = Guid::Of("{87240404-BE18-11D3-9071-00105A2724FD}");
inline constexpr Guid CLSID_OrderPadDelivery = Guid::Of("{F061D354-C2F4-11D3-9072-00105A2724FD}");

} // namespace qlnsclient
