#include "qlnsclient/classes.h"

#include "qlnsclient/connection.h"
#include "qlnsclient/document_objects.h"
#include "qlnsclient/interfaces.h"
#include "qlnsclient/order_pad.h"
#include "qlnsclient/request.h"
#include "qlnsclient/sequential_file_stream.h"
#include "qlnsclient/session.h"
#include "qlnsclient/session_info.h"

namespace qlnsclient {

std::vector<platform::ClassInfo> ServedClasses()
{
    using platform::CreateObject;
    using platform::MakePartOf;
    using Unknown = platform::Ptr<platform::IUnknown>;
    const auto entry = [](platform::Guid clsid, const char* progId, const char* independent,
                          const char* description, Unknown (*create)(),
                          Unknown (*createPart)(platform::IUnknown*), const char* model) {
        return platform::ClassInfo{.clsid = clsid,
                                   .progId = progId,
                                   .versionIndependentProgId = independent,
                                   .description = description,
                                   .create = create,
                                   .threadingModel = model,
                                   .programmable = true,
                                   .typeLib = LIBID_QLNSCLIENTLib,
                                   .createPart = createPart};
    };
    return {
        entry(CLSID_QLNSConnection, "QLNS.Connection.1", "QLNS.Connection", "QLNSConnection",
              &CreateObject<Connection>, &MakePartOf<Connection>, "Free"),
        entry(CLSID_QLNSConnection2, "QLNS.Connection.2", "QLNS.Connection2", "QLNSConnection2",
              &CreateObject<Connection>, &MakePartOf<Connection>, "Free"),
        entry(CLSID_QLNSConnection3, "QLNS.Connection.3", "QLNS.Connection3", "QLNSConnection3",
              &CreateObject<Connection>, &MakePartOf<Connection>, "Free"),
        entry(CLSID_QLNSSession, "QLNS.Session.1", "QLNS.Session", "QLNSSession",
              &CreateObject<Session>, &MakePartOf<Session>, "Both"),
        entry(CLSID_QLNSSession2, "QLNS.Session.2", "QLNS.Session2", "QLNSSession2",
              &CreateObject<Session>, &MakePartOf<Session>, "Both"),
        entry(CLSID_QLNSSessionInfo, "QLNS.SessionInfo.1", "QLNS.SessionInfo",
              "QLNSSessionInfo Class", &CreateObject<SessionInfo>, &MakePartOf<SessionInfo>,
              "Free"),
        entry(CLSID_QLNSSessionInfo2, "QLNS.SessionInfo.2", "QLNS.SessionInfo2",
              "QLNSSessionInfo2 Class", &CreateObject<SessionInfo>, &MakePartOf<SessionInfo>,
              "Free"),
        entry(CLSID_QLNSSequentialFileStream, "QLNS.SequentialFileStream.1",
              "QLNS.SequentialFileStream", "QLNSSequentialFileStream Class",
              &CreateObject<SequentialFileStream>, &MakePartOf<SequentialFileStream>, "Both"),
        entry(CLSID_QLNSContainer, "QLNS.Container.1", "QLNS.Container", "QLNSContainer Class",
              &CreateObject<Container>, &MakePartOf<Container>, "Free"),
        entry(CLSID_QLNSContainer2, "QLNS.Container.2", "QLNS.Container2", "QLNSContainer2 Class",
              &CreateObject<Container>, &MakePartOf<Container>, "Free"),
        entry(CLSID_QLNSDocument, "QLNS.Document.1", "QLNS.Document", "QLNSDocument Class",
              &CreateObject<Document>, &MakePartOf<Document>, "Free"),
        entry(CLSID_QLNSDocument2, "QLNS.Document.2", "QLNS.Document2", "QLNSDocument2 Class",
              &CreateObject<Document>, &MakePartOf<Document>, "Free"),
        entry(CLSID_QLNSPage, "QLNS.Page.1", "QLNS.Page", "QLNSPage", &CreateObject<Page>,
              &MakePartOf<Page>, "Free"),
        entry(CLSID_QLNSDrawing, "QLNS.Drawing.1", "QLNS.Drawing", "QLNSDrawing Class",
              &CreateObject<Drawing>, &MakePartOf<Drawing>, "Free"),
        entry(CLSID_QLNSDrawing2, "QLNS.Drawing.2", "QLNS.Drawing2", "QLNSDrawing2 Class",
              &CreateObject<Drawing>, &MakePartOf<Drawing>, "Free"),
        entry(CLSID_QLNSPreview, "QLNS.Preview.1", "QLNS.Preview", "QLNSPreview Class",
              &CreateObject<Preview>, &MakePartOf<Preview>, "Free"),
        entry(CLSID_QLNSThumbnail, "QLNS.Thumbnail.1", "QLNS.Thumbnail", "QLNSThumbnail Class",
              &CreateObject<Thumbnail>, &MakePartOf<Thumbnail>, "Free"),
        entry(CLSID_QLNSStamp, "QLNS.Stamp.1", "QLNS.Stamp", "QLNSStamp Class",
              &CreateObject<Stamp>, &MakePartOf<Stamp>, "Free"),
        entry(CLSID_QLNSStampPreview, "QLNS.StampPreview.1", "QLNS.StampPreview",
              "QLNSStampPreview", &CreateObject<StampPreview>, &MakePartOf<StampPreview>, "Free"),
        entry(CLSID_QLNSSfDocument, "QLNS.SfDocument.1", "QLNS.SfDocument", "QLNSSfDocument Class",
              &CreateObject<SfDocument>, &MakePartOf<SfDocument>, "Free"),
        entry(CLSID_QLNSPayment, "QLNS.Payment.1", "QLNS.Payment", "QLNSPayment Class",
              &CreateObject<Payment>, &MakePartOf<Payment>, "Free"),
        entry(CLSID_QLNSRequest, "QLNS.Request.1", "QLNS.Request", "QLNSRequest Class",
              &CreateObject<Request>, &MakePartOf<Request>, "Free"),
        entry(CLSID_OrderPadInfo, "QLNS.OrderPadInfo.1", "QLNS.OrderPadInfo", "OrderPadInfo Class",
              &CreateConstructed<OrderPadInfo>, &MakeConstructedPartOf<OrderPadInfo>, "Free"),
        entry(CLSID_OrderPadAddress, "QLNS.OrderPadAddress.1", "QLNS.OrderPadAddress",
              "OrderPadAddress Class", &CreateObject<OrderPadAddress>, &MakePartOf<OrderPadAddress>,
              "Free"),
        entry(CLSID_OrderPadInfoItem, "QLNS.OrderPadInfoItem.1", "QLNS.OrderPadInfoItem",
              "OrderPadInfoItem Class", &CreateObject<OrderPadInfoItem>,
              &MakePartOf<OrderPadInfoItem>, "Free"),
        entry(CLSID_OrderPadDocument, "QLNS.OrderPadDocument.1", "QLNS.OrderPadDocument",
              "OrderPadDocument Class", &CreateObject<OrderPadDocument>,
              &MakePartOf<OrderPadDocument>, "Free"),
        entry(CLSID_OrderPadProject, "QLNS.OrderPadProject.1", "QLNS.OrderPadProject",
              "OrderPadProject Class", &CreateConstructed<OrderPadProject>,
              &MakeConstructedPartOf<OrderPadProject>, "Free"),
        entry(CLSID_OrderPadDelivery, "QLNS.OrderPadDelivery.1", "QLNS.OrderPadDelivery",
              "OrderPadDelivery Class", &CreateObject<OrderPadDelivery>,
              &MakePartOf<OrderPadDelivery>, "Free"),
        entry(CLSID_OrderPad, "QLNS.OrderPad.1", "QLNS.OrderPad", "OrderPad Class",
              &CreateObject<OrderPad>, &MakePartOf<OrderPad>, "Free"),
    };
}

} // namespace qlnsclient
