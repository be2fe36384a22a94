#include "netpublish/navigation_data.h"

#include "netpublish/errors.h"
#include "netpublish/rzm_info_access.h"
#include "netpublish/service_values.h"
#include "netpublish/temp_files.h"
#include "platform/error.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "rzm/pictures/plot_prefs.h"

namespace netpublish {
namespace {

/// The pen file of a page whose pen set has no usable name.
constexpr std::string_view DefaultPenFile = "temp.pen";

using platform::Variant;
using qlnsclient::IQLNSDocument;
using qlnsclient::IQLNSDrawing;
using qlnsclient::IQLNSPage;
using qlnsclient::IQLNSThumbnail;

std::optional<std::string> TextField(const Variant& value)
{
    return TextOf(value);
}

platform::Ptr<IQLNSPage> ActivePage(IQLNSDocument& document, const Variant& activePage)
{
    return RequireObject<IQLNSPage>(Property(document, &IQLNSDocument::get_Page, activePage));
}

using qlnsclient::IQLNSPreview;

} // namespace

void GetRZMInfoFromNavData(const PublishContext& context, RzmDirectoryRecord& record)
{
    record.printSequence = context.printSequence;
    record.discipline = context.discipline;
    record.disciplineGuid = context.disciplineGuid;
    // A description left empty keeps the record's "(unsupplied)".
    if (!context.description.empty())
        record.description = context.description;
    record.revisionNumber = context.revision;
    record.sheet = context.sheet;
    record.containerGuid = TextOf(context.containerGuid);
    record.newDocument = !context.republish;
    record.vault = TextOf(context.vaultLabel);
    record.account = TextOf(context.accountLabel);
    record.client = TextOf(context.clientLabel);
    record.project = TextOf(context.projectLabel);
    record.issue = TextOf(context.issueLabel);
    if (!context.republish)
        return;

    if (!context.containerChosen || !context.document)
        RaiseComError(NETPUB_E_BADPTR);
    IQLNSDocument& document = *context.document;
    record.seed = TextField(Property(document, &IQLNSDocument::get_Seed));
    record.cdSerialNum = TextField(Property(document, &IQLNSDocument::get_CDSerialNumber));
    const Variant activePage = Property(document, &IQLNSDocument::get_ActivePage);
    record.activePage = NumberOf<std::int32_t>(activePage);
    record.dbGuid = TextField(Property(document, &IQLNSDocument::get_ID));
    const auto page = ActivePage(document, activePage);
    const auto drawing = RequireObject<IQLNSDrawing>(Property(*page, &IQLNSPage::get_Drawing));
    record.author = TextField(Property(*page, &IQLNSPage::get_Author));
    record.redLineFlag = NumberOf<std::int32_t>(Property(*page, &IQLNSPage::get_RedlineFlag));
    record.digitallyCreated =
        NumberOf<std::int32_t>(Property(*page, &IQLNSPage::get_DigitallyCreated));
    record.stampFlag = NumberOf<std::int32_t>(Property(*page, &IQLNSPage::get_StampFlag));
    record.ploviScan = NumberOf<std::int32_t>(Property(*page, &IQLNSPage::get_PloviScan));
    record.pageGuid = TextField(Property(*page, &IQLNSPage::get_Guid));
    record.infoGuid = TextField(Property(*page, &IQLNSPage::get_InfoGuid));
    record.userBlockName = rzm::PlotPrefsUserBlockName;
    const Variant blockName(std::string(rzm::PlotPrefsUserBlockName));
    const Variant block = Property(document, &IQLNSDocument::get_UserBlock, blockName);
    if (const auto* bytes = block.GetIf<Variant::ByteArray>())
        record.userBlock = *bytes;
    record.userBlockGuid =
        TextField(Property(document, &IQLNSDocument::get_UserBlockGuid, blockName));
    record.penSetName = TextField(Property(*page, &IQLNSPage::get_PensetName));
    record.penSetGuid = TextField(Property(*page, &IQLNSPage::get_PensetGuid));
    record.rotationCode =
        RotationCode(NumberOf<double>(Property(*drawing, &IQLNSDrawing::get_Rotation)));
    record.paperHeight = NumberOf<double>(Property(*drawing, &IQLNSDrawing::get_MediaHeight));
    record.paperWidth = NumberOf<double>(Property(*drawing, &IQLNSDrawing::get_MediaWidth));
    record.horzUnitsPerInch =
        NumberOf<std::int32_t>(Property(*drawing, &IQLNSDrawing::get_HorzDPI));
    record.vertUnitsPerInch =
        NumberOf<std::int32_t>(Property(*drawing, &IQLNSDrawing::get_VertDPI));
    record.alignment = NumberOf<std::int32_t>(Property(*drawing, &IQLNSDrawing::get_Alignment));
    const auto thumbnail =
        RequireObject<IQLNSThumbnail>(Property(*page, &IQLNSPage::get_Thumbnail));
    record.thumbnailHeight =
        NumberOf<std::int32_t>(Property(*thumbnail, &IQLNSThumbnail::get_Height));
    record.thumbnailWidth =
        NumberOf<std::int32_t>(Property(*thumbnail, &IQLNSThumbnail::get_Width));
}

void CreateTempPenSet(RzmDirectoryRecord& record, qlnsclient::IQLNSDocument2& document)
{
    const Variant activePage = Property(document, &IQLNSDocument::get_ActivePage);
    record.activePage = NumberOf<std::int32_t>(activePage);
    const auto page = ActivePage(document, activePage);
    const Variant penSet = Property(*page, &IQLNSPage::get_Penset);
    const auto* bytes = penSet.GetIf<Variant::ByteArray>();
    if (!bytes)
        RaiseComError(NETPUB_S_PENSAFEARRAY);
    if (bytes->empty())
        RaiseComError(NETPUB_S_ZEROSIZEPEN);
    const std::string serviceName = TextOf(Property(*page, &IQLNSPage::get_PensetName));

    // The service names the pen set: only its last component is used, in a file of our own. The
    // document keeps that name even when a leftover file made ours take a tag.
    record.penSetName = TempFileBaseName(serviceName, DefaultPenFile);
    const std::string path = CreateNamedTempFile(serviceName, DefaultPenFile);
    try {
        platform::File file(path, platform::OpenMode::Update);
        file.Write(*bytes);
        file.Close();
    } catch (const platform::Error&) {
        RemoveTempFile(path);
        RaiseComError(NETPUB_E_PENFILEWRITE);
    }
    record.penSetPath = path;
    record.penSetGuid.reset();
}

void CopyQLNSInfoToRZMData(IKzwRZMInfo& info, IQLNSDocument* document)
{
    if (!document)
        RaiseComError(NETPUB_E_BADPTR);
    const Variant activePage = Property(*document, &IQLNSDocument::get_ActivePage);
    const auto page =
        RequireObject<IQLNSPage>(Property(*document, &IQLNSDocument::get_Page, activePage));
    const auto preview = RequireObject<IQLNSPreview>(Property(*page, &IQLNSPage::get_Preview));
    const auto thumbnail =
        RequireObject<IQLNSThumbnail>(Property(*page, &IQLNSPage::get_Thumbnail));
    const auto drawing = RequireObject<IQLNSDrawing>(Property(*page, &IQLNSPage::get_Drawing));
    PutInfo(info, &IKzwRZMInfo::put_ContainerGuid,
            Property(*document, &IQLNSDocument::get_ParentGuid));
    PutInfo(info, &IKzwRZMInfo::put_Discipline,
            Property(*document, &IQLNSDocument::get_Discipline));
    PutInfo(info, &IKzwRZMInfo::put_DrawingGuid, Property(*drawing, &IQLNSDrawing::get_Guid));
    PutInfo(info, &IKzwRZMInfo::put_RzmGuid, Property(*document, &IQLNSDocument::get_ID));
    PutInfo(info, &IKzwRZMInfo::put_PreviewGuid, Property(*preview, &IQLNSPreview::get_Guid));
    PutInfo(info, &IKzwRZMInfo::put_ThumbnailGuid, Property(*thumbnail, &IQLNSThumbnail::get_Guid));
    PutInfo(info, &IKzwRZMInfo::put_PageGuid, Property(*page, &IQLNSPage::get_Guid));
    PutInfo(info, &IKzwRZMInfo::put_PenSetGuid, Property(*page, &IQLNSPage::get_PensetGuid));
}

} // namespace netpublish
