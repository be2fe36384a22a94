// The session members whose replies are object records, pictures, order pads or work requests.
// They are built with the document service's value objects; until then they answer E_NOTIMPL
// and send nothing.
#include "qlnsclient/session.h"

namespace qlnsclient {

using platform::E_NOTIMPL;

HRESULT Session::UpdateRzm(const Variant&, Variant*)
{
    return E_NOTIMPL;
}
HRESULT Session::SubmitOrder(const Variant&)
{
    return E_NOTIMPL;
}
HRESULT Session::OpenRequest(const Variant&, Variant*)
{
    return E_NOTIMPL;
}
HRESULT Session::GetContainer(const Variant&, Variant*)
{
    return E_NOTIMPL;
}
HRESULT Session::GetDocument(const Variant&, Variant*)
{
    return E_NOTIMPL;
}
HRESULT Session::GetDocumentList(const Variant&, Variant*)
{
    return E_NOTIMPL;
}
HRESULT Session::GetThumbnail(const Variant&, Variant*, Variant*, Variant*)
{
    return E_NOTIMPL;
}
HRESULT Session::GetPreview(const Variant&, Variant*, Variant*, Variant*)
{
    return E_NOTIMPL;
}
HRESULT Session::GetContainerList(const Variant&, Variant*)
{
    return E_NOTIMPL;
}
HRESULT Session::GetDiscipline(const Variant&, Variant*)
{
    return E_NOTIMPL;
}
HRESULT Session::GetDisciplineList(const Variant&, Variant*)
{
    return E_NOTIMPL;
}
HRESULT Session::SearchRzm(const Variant&, const Variant&, const Variant&, const Variant&,
                           const Variant&, Variant*)
{
    return E_NOTIMPL;
}
HRESULT Session::CreateDiscipline(const Variant&, const Variant&, Variant*)
{
    return E_NOTIMPL;
}
HRESULT Session::GetSfDocumentList(const Variant&, Variant*)
{
    return E_NOTIMPL;
}
HRESULT Session::CreateContainer(const Variant&, const Variant&, Variant*)
{
    return E_NOTIMPL;
}
HRESULT Session::GetSfDocument(const Variant&, Variant*)
{
    return E_NOTIMPL;
}
HRESULT Session::SendWorkRequest(const Variant&, const Variant&, const Variant&)
{
    return E_NOTIMPL;
}
HRESULT Session::SendWorkRequest2(const Variant&, const Variant&, const Variant&, Variant*)
{
    return E_NOTIMPL;
}

} // namespace qlnsclient
