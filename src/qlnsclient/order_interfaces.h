// The interfaces of the order pad: the pad holds named order entries, an entry its addresses,
// project, delivery, documents and named order lines, and a line says for each document whether
// it is printed. Items is each collection's default member.
#pragma once

#include "qlnsclient/interfaces.h"
#include "qlnsclient/property_members.h"

namespace qlnsclient {

struct IOrderPad : IDispatch {
    static constexpr Guid Iid = Guid::Of("{19A5C3C3-D8CA-11D3-907A-00105A2724FD}");
    using Base = IDispatch;
    QLNS_INDEXED_PROPERTY(Items);
};

struct IOrderPadInfo : IDispatch {
    static constexpr Guid Iid = Guid::Of("{90E54CD4-9DD9-11D3-9069-00105A2724FD}");
    using Base = IDispatch;
    virtual HRESULT get_ChargeTo(Variant* value) = 0;
    virtual HRESULT get_PrintsTo(Variant* value) = 0;
    virtual HRESULT get_OrderedBy(Variant* value) = 0;
    QLNS_PROPERTY(RequestNumber);
    QLNS_PROPERTY(OrderDate);
    QLNS_PROPERTY(DueDate);
    QLNS_PROPERTY(ArchiveIt);
    QLNS_PROPERTY(PrintIt);
    QLNS_PROPERTY(PONumber);
    QLNS_PROPERTY(Project);
    QLNS_PROPERTY(Delivery);
    QLNS_INDEXED_PROPERTY(Items);
    QLNS_PROPERTY(Documents);
};

struct IOrderPadInfoItem : IDispatch {
    static constexpr Guid Iid = Guid::Of("{880CD7B1-A53F-11D3-A2E6-00C0DF4234CE}");
    using Base = IDispatch;
    QLNS_PROPERTY(Media);
    QLNS_PROPERTY(Edging);
    QLNS_PROPERTY(Output);
    QLNS_PROPERTY(Sets);
    QLNS_PROPERTY(Remarks);
    QLNS_INDEXED_PROPERTY(Items);
};

struct IOrderPadDocument : IDispatch {
    static constexpr Guid Iid = Guid::Of("{DC733934-A792-11D3-A2EB-00C0DF4234CE}");
    using Base = IDispatch;
    QLNS_PROPERTY(PrintIt);
    QLNS_PROPERTY(Document);
};

struct IOrderPadAddress : IDispatch {
    static constexpr Guid Iid = Guid::Of("{90E54CD6-9DD9-11D3-9069-00105A2724FD}");
    using Base = IDispatch;
    QLNS_PROPERTY(Contact);
    QLNS_PROPERTY(Address1);
    QLNS_PROPERTY(Address2);
    QLNS_PROPERTY(City);
    QLNS_PROPERTY(State);
    QLNS_PROPERTY(ZIP);
    QLNS_PROPERTY(Country);
    QLNS_PROPERTY(Company);
    QLNS_PROPERTY(Phone);
    QLNS_PROPERTY(Fax);
    QLNS_PROPERTY(EMail);
    QLNS_PROPERTY(Website);
    QLNS_PROPERTY(Account);
    QLNS_PROPERTY(Department);
};

struct IOrderPadProject : IDispatch {
    static constexpr Guid Iid = Guid::Of("{87240403-BE18-11D3-9071-00105A2724FD}");
    using Base = IDispatch;
    QLNS_PROPERTY(Name);
    QLNS_PROPERTY(Number);
    QLNS_PROPERTY(Vault);
    QLNS_PROPERTY(Account);
    QLNS_PROPERTY(Client);
    QLNS_PROPERTY(Project);
    QLNS_PROPERTY(Issue);
};

struct IOrderPadDelivery : IDispatch {
    static constexpr Guid Iid = Guid::Of("{F061D353-C2F4-11D3-9072-00105A2724FD}");
    using Base = IDispatch;
    QLNS_PROPERTY(Method);
    QLNS_PROPERTY(Customer);
    QLNS_PROPERTY(Company);
    QLNS_PROPERTY(Phone);
    QLNS_PROPERTY(Account);
    QLNS_PROPERTY(ContactedBy);
    QLNS_PROPERTY(Instructions);
};

inline constexpr Guid CLSID_OrderPad = Guid::Of("{19A5C3C4-D8CA-11D3-907A-00105A2724FD}");
inline constexpr Guid CLSID_OrderPadInfo = Guid::Of("{90E54CD5-9DD9-11D3-9069-00105A2724FD}");
inline constexpr Guid CLSID_OrderPadAddress = Guid::Of("{90E54CD7-9DD9-11D3-9069-00105A2724FD}");
inline constexpr Guid CLSID_OrderPadInfoItem = Guid::Of("{880CD7B2-A53F-11D3-A2E6-00C0DF4234CE}");
inline constexpr Guid CLSID_OrderPadDocument = Guid::Of("{DC733935-A792-11D3-A2EB-00C0DF4234CE}");
inline constexpr Guid CLSID_OrderPadProject = Guid::Of("{87240404-BE18-11D3-9071-00105A2724FD}");
inline constexpr Guid CLSID_OrderPadDelivery = Guid::Of("{F061D354-C2F4-11D3-9072-00105A2724FD}");

} // namespace qlnsclient
