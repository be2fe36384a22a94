#include "netpublish/rzm_metadata.h"

#include "netpublish/com_boundary.h"
#include "netpublish/errors.h"
#include "netpublish/rzm_info_access.h"
#include "netpublish/text_helpers.h"
#include "platform/clock.h"
#include "platform/text.h"
#include "rzm/pictures/module_defaults.h"

#include <functional>

namespace netpublish {
namespace {

using platform::Variant;

constexpr double InchesPerMillimetre = 0.03937007874015748;
constexpr std::uint32_t DrawingPage = 0;
constexpr int LibraryPreviewHeight = 438;
constexpr int LibraryThumbnailHeight = 100;

/// Writes one field after another and remembers whether any was refused.
class FieldWriter {
public:
    void Stored(bool stored) { refused_ = refused_ || !stored; }

    void Text(const std::optional<std::string>& value, const std::function<int(const char*)>& set)
    {
        if (value)
            Stored(set(value->c_str()) != 0);
    }
    template <class Number>
    void Integer(const std::optional<Number>& value, const std::function<int(Number)>& set)
    {
        if (value)
            Stored(set(*value) != 0);
    }
    /// A text that is no GUID is skipped: it was never a usable identity.
    void Guid(const std::optional<std::string>& value,
              const std::function<int(const platform::Guid&)>& set)
    {
        if (!value)
            return;
        if (const auto guid = GuidFromVariant(Variant(*value)))
            Stored(set(*guid) != 0);
    }

    HRESULT Result() const { return refused_ ? NETPUB_E_RZM_ERROR : platform::S_OK; }

private:
    bool refused_ = false;
};

void StoreText(std::optional<std::string>& field, const char* text)
{
    if (text && *text)
        field = std::string(text);
}

void StoreGuid(std::optional<std::string>& field, int found, const platform::Guid& guid)
{
    if (found == 1)
        field = guid.ToString();
}

/// A GUID of the description that the document must take.
void WriteGuid(const Variant& value, const std::function<int(const platform::Guid&)>& set)
{
    const auto guid = GuidFromVariant(value);
    if (!guid || set(*guid) == 0)
        RaiseComError(NETPUB_E_RZM_ERROR);
}

} // namespace

void SetPaperDefaults(const PaperRecord& paper)
{
    const double scale = paper.metric ? InchesPerMillimetre : 1.0;
    rzm::Defaults().job.PaperWidth = paper.width * scale;
    rzm::Defaults().job.PaperHeight = paper.height * scale;
}

HRESULT WritePlotPrefsBlock(CRZM& document, const rzm::CRZMPlotPrefs& prefs)
{
    const platform::Bytes block = prefs.GetPlotPrefs();
    if (block.empty())
        return NETPUB_E_RZM_ERROR;
    const int stored = document.SetUserBlock(rzm::PlotPrefsUserBlockName, nullptr, block.data(),
                                             static_cast<std::uint32_t>(block.size()), 1, 1);
    return stored ? platform::S_OK : NETPUB_E_RZM_ERROR;
}

HRESULT CopyIntoRZM(CRZM& document, const RzmDirectoryRecord& record)
{
    using u32 = std::uint32_t;
    using i32 = std::int32_t;
    CRZM& d = document;
    FieldWriter w;
    w.Text(record.account, [&](const char* t) { return d.SetDirAccount(t); });
    // Whatever page the record names, the published document opens at its first.
    if (record.activePage)
        w.Stored(d.SetDirActivePage(0) != 0);
    w.Text(record.cdSerialNum, [&](const char* t) { return d.SetDirCDSerialNum(t); });
    w.Text(record.client, [&](const char* t) { return d.SetDirClient(t); });
    w.Text(record.description, [&](const char* t) { return d.SetDirDescription(t); });
    w.Text(record.discipline, [&](const char* t) { return d.SetDirDiscipline(t); });
    w.Text(record.disciplineGuid, [&](const char* t) { return d.SetDisciplineGUID(t); });
    w.Text(record.issue, [&](const char* t) { return d.SetDirIssue(t); });
    w.Integer<i32>(record.keepRevisionHistory,
                   [&](i32 v) { return d.SetDirKeepRevisionHistory(v); });
    w.Integer<u32>(record.printSequence, [&](u32 v) { return d.SetDirPrintSequence(v); });
    w.Text(record.project, [&](const char* t) { return d.SetDirProject(t); });
    w.Text(record.release, [&](const char* t) { return d.SetDirRelease(t); });
    w.Text(record.seed, [&](const char* t) { return d.SetDirSeed(t); });
    w.Text(record.securityGuid, [&](const char* t) { return d.SetSecurityGUID(t); });
    w.Text(record.sheet, [&](const char* t) { return d.SetDirSheet(t); });
    w.Text(record.vault, [&](const char* t) { return d.SetDirVault(t); });
    w.Text(record.revisionNumber, [&](const char* t) { return d.SetDirRevisionNumber(t); });
    w.Text(record.author, [&](const char* t) { return d.SetInfoAuthor(DrawingPage, t); });
    w.Integer<i32>(record.redLineFlag, [&](i32 v) { return d.SetInfoRedLineFlag(DrawingPage, v); });
    w.Integer<i32>(record.digitallyCreated,
                   [&](i32 v) { return d.SetInfoDigitallyCreated(DrawingPage, v); });
    w.Integer<i32>(record.stampFlag, [&](i32 v) { return d.SetInfoStampFlag(DrawingPage, v); });
    w.Integer<i32>(record.ploviScan, [&](i32 v) { return d.SetInfoPloviScan(DrawingPage, v); });
    w.Guid(record.infoGuid, [&](const platform::Guid& g) { return d.SetInfoGUID(DrawingPage, g); });
    w.Guid(record.pageGuid, [&](const platform::Guid& g) { return d.SetPageGUID(DrawingPage, g); });
    w.Text(record.containerGuid, [&](const char* t) { return d.SetContainerGUID(t); });
    w.Text(record.dbGuid, [&](const char* t) { return d.SetDBGUID(t); });
    w.Guid(record.userBlockGuid,
           [&](const platform::Guid& g) { return d.SetUserBlockGUID(u32{0}, g); });
    return w.Result();
}

void CopyFromRZM(CRZM& document, RzmDirectoryRecord& record)
{
    CRZM& d = document;
    StoreText(record.release, d.GetDirRelease());
    StoreText(record.vault, d.GetDirVault());
    StoreText(record.account, d.GetDirAccount());
    StoreText(record.client, d.GetDirClient());
    StoreText(record.project, d.GetDirProject());
    StoreText(record.issue, d.GetDirIssue());
    StoreText(record.discipline, d.GetDirDiscipline());
    StoreText(record.sheet, d.GetDirSheet());
    StoreText(record.description, d.GetDirDescription());
    StoreText(record.revisionNumber, d.GetDirRevisionNumber());
    StoreText(record.seed, d.GetDirSeed());
    record.printSequence = d.GetDirPrintSequence();
    StoreText(record.cdSerialNum, d.GetDirCDSerialNum());
    record.keepRevisionHistory = d.GetDirKeepRevisionHistory();
    record.activePage = static_cast<std::int32_t>(d.GetDirActivePage());
    StoreText(record.securityGuid, d.GetSecurityGUID());
    StoreText(record.dbGuid, d.GetDBGUID());
    StoreText(record.containerGuid, d.GetContainerGUID());
    StoreText(record.disciplineGuid, d.GetDisciplineGUID());
    StoreText(record.author, d.GetInfoAuthor(DrawingPage));
    record.redLineFlag = d.GetInfoRedLineFlag(DrawingPage);
    record.digitallyCreated = d.GetInfoDigitallyCreated(DrawingPage);
    record.stampFlag = d.GetInfoStampFlag(DrawingPage);
    record.ploviScan = d.GetInfoPloviScan(DrawingPage);
    platform::Guid guid;
    StoreGuid(record.infoGuid, d.GetInfoGUID(DrawingPage, guid), guid);
    StoreGuid(record.userBlockGuid, d.GetUserBlockGUID(std::uint32_t{0}, guid), guid);
    StoreGuid(record.pageGuid, d.GetPageGUID(DrawingPage, guid), guid);
}

void SetRZMDefaults(IKzwRZMInfo& info)
{
    rzm::ModuleDefaults& defaults = rzm::Defaults();
    defaults.SetPreviewHeight(LibraryPreviewHeight);
    defaults.SetThumbnailHeight(LibraryThumbnailHeight);
    defaults.job.PenSet = InfoText(info, &IKzwRZMInfo::get_PenSetFullPath);
    const std::int32_t alignment = InfoInteger(info, &IKzwRZMInfo::get_Alignment);
    defaults.job.Center = static_cast<records::Alignment>(alignment & 0xFF);
    if (alignment == 0) {
        defaults.job.XOffset = InfoInteger(info, &IKzwRZMInfo::get_DrawingXOffset);
        defaults.job.YOffset = InfoInteger(info, &IKzwRZMInfo::get_DrawingYOffset);
    }
}

void WriteToCRZM(CRZM& document, IKzwRZMInfo& info)
{
    const std::string drawingName = InfoText(info, &IKzwRZMInfo::get_OrigDrawingFilename);
    if (!drawingName.empty())
        (void)document.SetDrawingName(DrawingPage, drawingName.c_str());

    const auto low = static_cast<std::uint32_t>(InfoInteger(info, &IKzwRZMInfo::get_LowDateTime));
    const auto high = static_cast<std::uint32_t>(InfoInteger(info, &IKzwRZMInfo::get_HighDateTime));
    const platform::FileTime parent{std::uint64_t{high} << 32 | low};
    if (!document.SetInfoParentModifiedFileTime(DrawingPage, parent))
        (void)document.SetInfoParentModifiedFileTime(DrawingPage,
                                                     platform::ToFileTime(platform::Now()));

    const bool borderRemoval = InfoInteger(info, &IKzwRZMInfo::get_BorderRemoval) != 0;
    const auto borderSize =
        borderRemoval ? static_cast<std::int32_t>(InfoDouble(info, &IKzwRZMInfo::get_BorderSize))
                      : 0;
    rzm::Defaults().SetBorderRemoval(borderRemoval);
    rzm::Defaults().job.BorderRemoval = borderSize;
    (void)document.SetDrawingBorderRemoval(DrawingPage, borderRemoval ? 1 : 0);
    (void)document.SetDrawingBorderSize(DrawingPage, borderSize);

    (void)document.SetDrawingPaperUnits(
        DrawingPage, static_cast<std::uint8_t>(InfoInteger(info, &IKzwRZMInfo::get_PaperUnits)));
    (void)document.SetDirCreationApp(
        static_cast<std::uint32_t>(InfoInteger(info, &IKzwRZMInfo::get_CreationApp)));
    (void)document.SetDirCreationAppVerMajor(
        static_cast<std::uint16_t>(InfoInteger(info, &IKzwRZMInfo::get_CreationAppVerMajor)));
    (void)document.SetDirCreationAppVerMinor(
        static_cast<std::uint16_t>(InfoInteger(info, &IKzwRZMInfo::get_CreationAppVerMinor)));
}

void WriteToCRZMRepub(CRZM& document, IKzwRZMInfo& info)
{
    CRZM& d = document;
    WriteGuid(InfoValue(info, &IKzwRZMInfo::get_DrawingGuid),
              [&](const platform::Guid& g) { return d.SetDrawingGUID(DrawingPage, g); });
    WriteGuid(InfoValue(info, &IKzwRZMInfo::get_PreviewGuid),
              [&](const platform::Guid& g) { return d.SetPreviewGUID(DrawingPage, g); });
    WriteGuid(InfoValue(info, &IKzwRZMInfo::get_ThumbnailGuid),
              [&](const platform::Guid& g) { return d.SetThumbnailGUID(DrawingPage, g); });
    WriteGuid(InfoValue(info, &IKzwRZMInfo::get_PageGuid),
              [&](const platform::Guid& g) { return d.SetPageGUID(DrawingPage, g); });
    const Variant rzmGuid = InfoValue(info, &IKzwRZMInfo::get_RzmGuid);
    const std::string* text = rzmGuid.GetIf<std::string>();
    if (!text)
        RaiseComError(platform::DISP_E_BADVARTYPE);
    if (!d.SetDBGUID(std::string(platform::Trim(*text)).c_str()))
        RaiseComError(NETPUB_E_RZM_ERROR);
    WriteGuid(InfoValue(info, &IKzwRZMInfo::get_PenSetGuid),
              [&](const platform::Guid& g) { return d.SetPenSetGUID(DrawingPage, g); });
}

HRESULT OpenExistingRzm(const std::string& path, std::unique_ptr<CRZM>& document)
{
    document = std::make_unique<CRZM>(path.c_str(), "", 1);
    if (document->m_bOpen && !document->m_bNewFile)
        return platform::S_OK;
    // Closing the unchanged new document removes it again.
    document.reset();
    return NETPUB_E_RZM_ERROR;
}

} // namespace netpublish
