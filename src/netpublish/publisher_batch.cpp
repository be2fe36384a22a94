// The operations for callers that publish many prepared documents: the target, disciplines and
// documents of a container, its description, the batch send, and the print wizard.
#include "netpublish/publisher.h"

#include "netpublish/errors.h"
#include "netpublish/navigation_data.h"
#include "netpublish/print_destinations.h"
#include "netpublish/resources.h"
#include "netpublish/rzm_info_access.h"
#include "netpublish/rzm_metadata.h"
#include "netpublish/service_values.h"
#include "netpublish/text_helpers.h"
#include "netpublishl/netpublishl.h"
#include "platform/messenger.h"

namespace netpublish {
namespace {

using qlnsclient::IQLNSContainer;
using qlnsclient::IQLNSDocument;
using qlnsclient::IQLNSPage;

/// The user's right to create disciplines in a container.
constexpr std::int32_t CreateDisciplineRight = 0x200;
constexpr int ContainerLevels = 5;
constexpr auto JobProgram = static_cast<std::int32_t>(CreationApp::JobProgram);

/// A container identifier argument: a text that is not empty, else E_INVALIDARG raised.
void RequireContainerGuid(const Variant& containerGuid)
{
    const auto* text = containerGuid.GetIf<std::string>();
    if (!text || text->empty())
        RaiseComError(platform::E_INVALIDARG);
}

platform::Ptr<IQLNSContainer> Container(qlnsclient::IQLNSSession2& session, const Variant& id)
{
    Variant container;
    Check(session.GetContainer(id, &container), &session);
    return RequireObject<IQLNSContainer>(container);
}

/// One step of a batch: its index and the count, as the progress window shows them.
bool ReportStep(platform::Progress* progress, std::size_t done, std::size_t count)
{
    return !progress || progress->Report({.totalDone = done, .totalSize = count});
}

} // namespace

HRESULT Publisher::SetTarget(const Variant&, const Variant&, Variant* info)
{
    return ComMethod("SetTarget", [&]() -> HRESULT {
        EnsureSession();
        NavigationResult input{.session = session_.Session(),
                               .userName = session_.LastUser(),
                               .creationApp = JobProgram};
        PublishContext context;
        // Unlike the other dialog operations, a cancel here is the failure itself.
        if (!Navigate(input, context))
            return NETPUB_E_ABORTWIZARD;
        const Ptr<IKzwRZMInfo> made = NewRzmInfo();
        PutInfo(*made, &IKzwRZMInfo::put_ContainerGuid, context.containerGuid);
        PutInfo(*made, &IKzwRZMInfo::put_OrigDrawingFilename, Variant(context.sheet));
        PutInfo(*made, &IKzwRZMInfo::put_RZMGuidBefore, context.predecessorGuid);
        if (info)
            *info = Variant(made.As<platform::IDispatch>());
        return platform::S_OK;
    });
}

HRESULT Publisher::SetHWND2(std::int32_t window)
{
    return ComMethod("SetHWND2", [&] {
        EnsureSession();
        (void)SetHWND(window);
    });
}

HRESULT Publisher::GetDisciplines2(const Variant& containerGuid, Variant* names, Variant* guids)
{
    const HRESULT result = ComMethod("GetDisciplines2", [&] {
        EnsureSession();
        CheckCode(GetDisciplines(containerGuid, names, guids));
    });
    return platform::Failed(result) ? platform::E_FAIL : result;
}

HRESULT Publisher::AddDiscipline(const Variant& containerGuid, Variant* disciplineName,
                                 Variant* disciplineGuid, const Variant& showUi)
{
    return ComMethod("AddDiscipline", [&]() -> HRESULT {
        RequireContainerGuid(containerGuid);
        EnsureSession();
        const auto session = session_.Session();
        const auto container = Container(*session, containerGuid);
        const auto rights =
            NumberOf<std::int32_t>(Property(*container, &IQLNSContainer::get_UserRights));
        if (!(rights & CreateDisciplineRight)) {
            platform::Show(platform::Box{.message = Text(netpubtext::NoDisciplineRight),
                                         .buttons = platform::Buttons::Ok,
                                         .icon = platform::Icon::Warning,
                                         .caption = Text(netpubtext::Caption).text});
            return NETPUB_S_CANCELWIZARD;
        }
        std::string name;
        const bool askUser = NumberOf<std::int32_t>(showUi) != 0;
        if (askUser) {
            Variant names;
            CheckCode(GetDisciplines2(containerGuid, &names, nullptr));
            const std::vector<std::string> existing = TrimmedTextsOf(names);
            PublishWindows* windows = CurrentPublishWindows();
            const std::optional<std::string> entered =
                windows ? windows->AskDisciplineName(owner_, existing) : std::nullopt;
            if (!entered) {
                if (disciplineName)
                    *disciplineName = Variant(std::string());
                if (disciplineGuid)
                    *disciplineGuid = Variant(std::string());
                return NETPUB_S_CANCELWIZARD;
            }
            name = *entered;
        }
        Variant created;
        const HRESULT made = ComMethod("AddDiscipline", [&] {
            Check(session->CreateDiscipline(containerGuid, Variant(name), &created), session);
            const auto discipline = RequireObject<IQLNSContainer>(created);
            if (disciplineGuid)
                *disciplineGuid = Property(*discipline, &IQLNSContainer::get_ID);
        });
        if (platform::Failed(made))
            return platform::E_FAIL;
        if (askUser && disciplineName)
            *disciplineName = Variant(name);
        return platform::S_OK;
    });
}

HRESULT Publisher::GetDocumentList(const Variant& containerGuid, Variant* documents)
{
    return ComMethod("GetDocumentList", [&] {
        RequireContainerGuid(containerGuid);
        EnsureSession();
        const auto session = session_.Session();
        Variant list;
        Check(session->GetDocumentList(containerGuid, &list), session);
        if (documents)
            *documents = std::move(list);
    });
}

HRESULT Publisher::GetQLNSInfo(const Variant& containerGuid, Variant* info)
{
    return ComMethod("NavigateUpFromIssue", [&] {
        RequireContainerGuid(containerGuid);
        EnsureSession();
        const auto session = session_.Session();
        const Ptr<IKzwQLNSInfo> made = NewQlnsInfo();
        // The given container is the issue; its four ancestors follow.
        Variant names[ContainerLevels];
        Variant current = containerGuid;
        for (int level = ContainerLevels - 1; level >= 0; --level) {
            const auto container = Container(*session, current);
            names[level] = Property(*container, &IQLNSContainer::get_UserDefinedID);
            current = Property(*container, &IQLNSContainer::get_ParentGuid);
        }
        Check(made->put_VaultName(names[0]), made);
        Check(made->put_AccountName(names[1]), made);
        Check(made->put_ClientName(names[2]), made);
        Check(made->put_ProjectName(names[3]), made);
        Check(made->put_IssueName(names[4]), made);
        Check(made->put_ContainerGuid(containerGuid), made);
        Check(made->put_Documents(Variant(std::string())), made);
        Variant disciplineNames;
        Variant disciplineGuids;
        CheckCode(GetDisciplines(containerGuid, &disciplineNames, &disciplineGuids));
        Check(made->put_DisciplineNames(disciplineNames), made);
        Check(made->put_DisciplineGuids(disciplineGuids), made);
        Variant documents;
        Check(session->GetDocumentList(containerGuid, &documents), session);
        Check(made->put_Documents(documents), made);
        if (info)
            *info = Variant(made.As<platform::IDispatch>());
    });
}

void Publisher::AddExtraToTransferRzm(const Variant& containerGuid, const std::string& file)
{
    const auto session = session_.Session();
    auto container = Container(*session, containerGuid);
    std::string labels[ContainerLevels];
    for (int level = 0; level < ContainerLevels; ++level) {
        labels[level] = TextOf(Property(*container, &IQLNSContainer::get_UserDefinedID));
        if (level < ContainerLevels - 1)
            container =
                RequireObject<IQLNSContainer>(Property(*container, &IQLNSContainer::get_Parent));
    }
    RzmDirectoryRecord record;
    record.vault = labels[4];
    record.account = labels[3];
    record.client = labels[2];
    record.project = labels[1];
    record.issue = labels[0];
    record.author = session_.LastUser();
    // A transfer file that has gone is not made anew: an empty document would be sent.
    std::unique_ptr<CRZM> document;
    CheckCode(OpenExistingRzm(file, document));
    CheckCode(CopyIntoRZM(*document, record));
    CopyFromRZM(*document, record);
    if (!document->Close())
        RaiseComError(NETPUB_E_RZM_ERROR);
}

void Publisher::AddGuidsToTransferRzm(const Variant& documentGuid, const std::string& file)
{
    const auto session = session_.Session();
    Variant found;
    Check(session->GetDocument(documentGuid, &found), session);
    const auto document = RequireObject<IQLNSDocument>(found);
    const Ptr<IKzwRZMInfo> info = NewRzmInfo();
    CopyQLNSInfoToRZMData(*info, document.Get());
    std::unique_ptr<CRZM> transfer;
    CheckCode(OpenExistingRzm(file, transfer));
    WriteToCRZMRepub(*transfer, *info);
    if (!transfer->Close())
        RaiseComError(NETPUB_E_RZM_ERROR);
}

std::pair<std::size_t, std::string> Publisher::GetCountStamps(const Variant& documentGuid)
{
    std::pair<std::size_t, std::string> counted;
    (void)ComMethod("GetCountStamps", [&] {
        const auto session = session_.Session();
        Variant found;
        Check(session->GetDocument(documentGuid, &found), session);
        const auto document = RequireObject<IQLNSDocument>(found);
        counted.second = TextOf(Property(*document, &IQLNSDocument::get_Name));
        const Variant activePage = Property(*document, &IQLNSDocument::get_ActivePage);
        const auto page =
            RequireObject<IQLNSPage>(Property(*document, &IQLNSDocument::get_Page, activePage));
        const Variant stamps = Property(*page, &IQLNSPage::get_Stamp, Variant::Missing());
        if (const auto* list = stamps.GetIf<Variant::Array>())
            counted.first = list->size();
    });
    return counted;
}

HRESULT Publisher::SendMultiRzm(const Variant& rzmInfos, Variant* rzmGuids)
{
    bool declined = false;
    // What each element was published as; empty for one that was skipped, failed or not reached,
    // so that a caller can send again exactly what did not go through.
    Variant::Array published;
    HRESULT result = ComMethod("SendRzm", [&] {
        EnsureSession();
        const auto* elements = rzmInfos.GetIf<Variant::Array>();
        if (!elements)
            RaiseComError(NETPUB_E_CONTAINER_SA);
        published.assign(elements->size(), Variant(std::string()));
        const auto session = session_.Session();
        PublishWindows* windows = CurrentPublishWindows();
        const std::unique_ptr<platform::Progress> progress =
            windows ? windows->OpenStepProgress(owner_, Text(netpubtext::SendingDocuments).text)
                    : nullptr;
        // The new documents keep the array's order: each goes after the one before it, the
        // first after the place chosen for the first element, whichever kind that is.
        Variant insertAfter;
        for (std::size_t index = 0; index < elements->size(); ++index) {
            const auto info = RequireObject<IKzwRZMInfo>((*elements)[index]);
            if (index == 0)
                insertAfter = InfoValue(*info, &IKzwRZMInfo::get_RZMGuidBefore);
            const std::string file = InfoText(*info, &IKzwRZMInfo::get_TransRZMFilename);
            const Variant container = InfoValue(*info, &IKzwRZMInfo::get_ContainerGuid);
            AddExtraToTransferRzm(container, file);
            Variant id;
            if (InfoInteger(*info, &IKzwRZMInfo::get_IsRepublish) != 0) {
                id = InfoValue(*info, &IKzwRZMInfo::get_RzmGuid);
                const auto [stamps, name] = GetCountStamps(id);
                if (stamps > 0) {
                    const platform::Answer answer = platform::Show(
                        platform::Box{.message = Text(netpubtext::StampWarning, stamps, name),
                                      .buttons = platform::Buttons::YesNo,
                                      .icon = platform::Icon::Warning,
                                      .caption = Text(netpubtext::Caption).text,
                                      .defaultButton = 1});
                    if (answer != platform::Answer::Yes) {
                        declined = true;
                        continue;
                    }
                }
                AddGuidsToTransferRzm(id, file);
                Check(session->PutTransferRzm(id, Variant(file)), session);
            } else {
                PutInfo(*info, &IKzwRZMInfo::put_RzmGuid, Variant(std::string()));
                Check(session->PutRzm(container, InfoValue(*info, &IKzwRZMInfo::get_DisciplineGuid),
                                      insertAfter, Variant(file), &id),
                      session);
                insertAfter = id;
            }
            const bool goOn = ReportStep(progress.get(), index + 1, elements->size());
            // The identifier first, so that the search entry names the document.
            PutInfo(*info, &IKzwRZMInfo::put_RzmGuid, id);
            published[index] = id;
            AddRZMToQLNSSearchDB(*info);
            // Cancel in the progress window stops the batch after the document in hand.
            if (!goOn)
                RaiseComError(NETPUB_E_ABORTWIZARD);
        }
    });
    // A declined or cancelled document was not published: the caller must not account it so.
    if ((result == platform::S_OK && declined) || result == NETPUB_E_ABORTWIZARD)
        result = NETPUB_S_CANCELWIZARD;
    if (rzmGuids)
        *rzmGuids = Variant(std::move(published));
    if (!suppressResultBox_)
        ShowResultBox(platform::Failed(result) ? result : platform::S_OK);
    return result;
}

bool Publisher::HaveWizard()
{
    if (!wizard_) {
        if (PublishWindows* windows = CurrentPublishWindows())
            wizard_ = windows->MakePrintWizard(owner_);
    }
    return wizard_ != nullptr;
}

// Without windows there is no wizard and nobody to choose: it counts as cancelled, no destination
// is offered, and a title has nowhere to go. The calls still succeed, so that a host goes on.
HRESULT Publisher::RunPrintWizard(Variant* choice)
{
    const std::int32_t result =
        HaveWizard() ? wizard_->Run() : static_cast<std::int32_t>(PrintWizardResult::Cancelled);
    if (choice)
        *choice = Variant(result);
    return platform::S_OK;
}

HRESULT Publisher::SetHWND3(std::int32_t window)
{
    owner_ = window;
    return platform::S_OK;
}

HRESULT Publisher::EnableTarget(const Variant& targetType, Variant* success)
{
    const std::int32_t answer =
        HaveWizard() ? wizard_->EnableTarget(NumberOf<std::int32_t>(targetType)) : 0;
    if (success)
        *success = Variant(answer);
    return platform::S_OK;
}

HRESULT Publisher::SetTitle(const Variant& title)
{
    if (HaveWizard())
        wizard_->SetTitle(TextOf(title));
    return platform::S_OK;
}

} // namespace netpublish
