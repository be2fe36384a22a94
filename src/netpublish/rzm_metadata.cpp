#include "netpublish/rzm_metadata.h"

#include "netpublish/errors.h"
#include "netpublish/text_helpers.h"
#include "rzm/pictures/module_defaults.h"

#include <functional>

namespace netpublish {
namespace {

using platform::Variant;

constexpr double InchesPerMillimetre = 0.03937007874015748;
constexpr std::uint32_t DrawingPage = 0;

std::optional<std::string> TextOf(const Variant& value)
{
    std::string text;
    if (platform::Failed(value.ConvertTo(text)))
        return std::nullopt;
    return text;
}

template <class Number>
std::optional<Number> NumberOf(const Variant& value)
{
    // A flag that came as a truth value is stored as 1, as the readers of the format expect.
    if (const bool* flag = value.GetIf<bool>())
        return *flag ? 1 : 0;
    Number number{};
    if (platform::Failed(value.ConvertTo(number)))
        return std::nullopt;
    return number;
}

/// Writes one field after another and remembers whether any was refused.
class FieldWriter {
public:
    void Text(const Variant& value, const std::function<int(const char*)>& set)
    {
        if (value.IsEmpty())
            return;
        const auto text = TextOf(value);
        Stored(text && set(text->c_str()) != 0);
    }
    template <class Number>
    void Integer(const Variant& value, const std::function<int(Number)>& set)
    {
        if (value.IsEmpty())
            return;
        const auto number = NumberOf<Number>(value);
        Stored(number && set(*number) != 0);
    }
    /// A text that is no GUID is skipped: it was never a usable identity.
    void Guid(const Variant& value, const std::function<int(const platform::Guid&)>& set)
    {
        if (value.IsEmpty())
            return;
        if (const auto guid = GuidFromVariant(value))
            Stored(set(*guid) != 0);
    }

    void Stored(bool stored) { refused_ = refused_ || !stored; }

    HRESULT Result() const { return refused_ ? NETPUB_E_RZM_ERROR : platform::S_OK; }

private:
    bool refused_ = false;
};

void StoreText(Variant& field, const char* text)
{
    if (text && *text)
        field = std::string(text);
}

void StoreGuid(Variant& field, int found, const platform::Guid& guid)
{
    if (found == 1)
        field = guid.ToString();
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
    CRZM& d = document;
    FieldWriter w;
    w.Text(record.account, [&](const char* t) { return d.SetDirAccount(t); });
    // Whatever page the record names, the published document opens at its first.
    if (!record.activePage.IsEmpty())
        w.Stored(d.SetDirActivePage(0) != 0);
    w.Text(record.cdSerialNum, [&](const char* t) { return d.SetDirCDSerialNum(t); });
    w.Text(record.client, [&](const char* t) { return d.SetDirClient(t); });
    w.Text(record.description, [&](const char* t) { return d.SetDirDescription(t); });
    w.Text(record.discipline, [&](const char* t) { return d.SetDirDiscipline(t); });
    w.Text(record.disciplineGuid, [&](const char* t) { return d.SetDisciplineGUID(t); });
    w.Text(record.issue, [&](const char* t) { return d.SetDirIssue(t); });
    w.Integer<std::int32_t>(record.keepRevisionHistory,
                            [&](std::int32_t v) { return d.SetDirKeepRevisionHistory(v); });
    w.Integer<u32>(record.printSequence, [&](u32 v) { return d.SetDirPrintSequence(v); });
    w.Text(record.project, [&](const char* t) { return d.SetDirProject(t); });
    w.Text(record.release, [&](const char* t) { return d.SetDirRelease(t); });
    w.Text(record.seed, [&](const char* t) { return d.SetDirSeed(t); });
    w.Text(record.securityGuid, [&](const char* t) { return d.SetSecurityGUID(t); });
    w.Text(record.sheet, [&](const char* t) { return d.SetDirSheet(t); });
    w.Text(record.vault, [&](const char* t) { return d.SetDirVault(t); });
    w.Text(record.revisionNumber, [&](const char* t) { return d.SetDirRevisionNumber(t); });
    w.Text(record.author, [&](const char* t) { return d.SetInfoAuthor(DrawingPage, t); });
    w.Integer<std::int32_t>(record.redLineFlag,
                            [&](std::int32_t v) { return d.SetInfoRedLineFlag(DrawingPage, v); });
    w.Integer<std::int32_t>(record.digitallyCreated, [&](std::int32_t v) {
        return d.SetInfoDigitallyCreated(DrawingPage, v);
    });
    w.Integer<std::int32_t>(record.stampFlag,
                            [&](std::int32_t v) { return d.SetInfoStampFlag(DrawingPage, v); });
    w.Integer<std::int32_t>(record.ploviScan,
                            [&](std::int32_t v) { return d.SetInfoPloviScan(DrawingPage, v); });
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
    record.printSequence = static_cast<std::int32_t>(d.GetDirPrintSequence());
    StoreText(record.cdSerialNum, d.GetDirCDSerialNum());
    record.keepRevisionHistory = static_cast<std::int32_t>(d.GetDirKeepRevisionHistory());
    record.activePage = static_cast<std::int32_t>(d.GetDirActivePage());
    StoreText(record.securityGuid, d.GetSecurityGUID());
    StoreText(record.dbGuid, d.GetDBGUID());
    StoreText(record.containerGuid, d.GetContainerGUID());
    StoreText(record.disciplineGuid, d.GetDisciplineGUID());
    StoreText(record.author, d.GetInfoAuthor(DrawingPage));
    record.redLineFlag = static_cast<std::int32_t>(d.GetInfoRedLineFlag(DrawingPage));
    record.digitallyCreated = static_cast<std::int32_t>(d.GetInfoDigitallyCreated(DrawingPage));
    record.stampFlag = static_cast<std::int32_t>(d.GetInfoStampFlag(DrawingPage));
    record.ploviScan = static_cast<std::int32_t>(d.GetInfoPloviScan(DrawingPage));
    platform::Guid guid;
    StoreGuid(record.infoGuid, d.GetInfoGUID(DrawingPage, guid), guid);
    StoreGuid(record.userBlockGuid, d.GetUserBlockGUID(std::uint32_t{0}, guid), guid);
    StoreGuid(record.pageGuid, d.GetPageGUID(DrawingPage, guid), guid);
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
