// The navigation dialog's choice: publishing rights, a new document before or after another,
// republishing, and the context that OK hands back.
#include "netpublish/ui/navigation_parts.h"

namespace netpublish::ui {

HRESULT CNetPublishDlg::CheckPublishRights()
{
    return ComMethod("CheckPublishRights", [&]() -> HRESULT {
        Variant object;
        Check(input_.session->GetContainer(Variant(currentContainerGuid_), &object),
              input_.session);
        const auto container = RequireObject<IQLNSContainer>(object);
        const Variant canPublish = Property(*container, &IQLNSContainer::get_CanPublish);
        const auto rights =
            NumberOf<std::int32_t>(Property(*container, &IQLNSContainer::get_UserRights));
        if (!(rights & PublishRight)) {
            CNoticeDlg(Text(netpubtext::NoPublishRight), this).Run();
            return platform::E_FAIL;
        }
        if (NumberOf<std::int32_t>(canPublish) == 0) {
            CNoticeDlg(Text(netpubtext::CannotPublish), this).Run();
            return platform::E_FAIL;
        }
        return platform::S_OK;
    });
}

void CNetPublishDlg::OnNewFile(bool before)
{
    if (CheckPublishRights() != platform::S_OK)
        return;
    republishMode_ = false;
    const NavNode* chosen = nullptr;
    if (selectedIndex_ >= 0) {
        if (platform::Failed(navigator_.NavigateTo(Variant(selectedDocumentGuid_))))
            return;
        NavNode* node = nullptr;
        if (platform::Failed(navigator_.GetCurrentNode(node)) || !node)
            return;
        chosen = node;
    }
    const std::optional<NewDocumentPlace> place = FindNewPrintSequence(
        chosen, before, navigator_.PrintSequenceBase(), navigator_.LastDocumentNode());
    if (!place)
        return;
    output_.republish = false;
    output_.printSequence = place->printSequence;
    output_.sequenceBefore = place->sequenceBefore;
    output_.sequenceAfter = place->sequenceAfter;
    output_.sequenceBase = place->sequenceBase;
    output_.predecessorGuid = place->predecessorGuid;
    (void)PrepareForContinue();
}

void CNetPublishDlg::OnRepublish()
{
    if (CheckPublishRights() != platform::S_OK)
        return;
    if (!specificationsMode_ && !ConfirmRepublish())
        return;
    republishMode_ = true;
    (void)PrepareForContinue();
}

bool CNetPublishDlg::ConfirmRepublish()
{
    if (input_.creationApp == static_cast<std::int32_t>(CreationApp::JobProgram))
        return true;
    stampCount_ = 0;
    const HRESULT counted = ComMethod("GetCountStamps", [&] {
        Variant object;
        Check(input_.session->GetDocument(Variant(selectedDocumentGuid_), &object), input_.session);
        const auto document = RequireObject<IQLNSDocument2>(object);
        documentName_ = TextOf(Property(*document, &IQLNSDocument2::get_Name));
        const Variant activePage = Property(*document, &IQLNSDocument2::get_ActivePage);
        const auto page =
            RequireObject<IQLNSPage>(Property(*document, &IQLNSDocument2::get_Page, activePage));
        const Variant stamps = Property(*page, &IQLNSPage::get_Stamp, Variant::Missing());
        if (const auto* array = stamps.GetIf<Variant::Array>())
            stampCount_ = static_cast<std::int32_t>(array->size());
    });
    if (platform::Failed(counted))
        return false;
    if (stampCount_ <= 0)
        return true;
    const platform::Answer answer =
        pui::ShowBox({.message = Text(netpubtext::StampWarning, stampCount_, documentName_),
                      .buttons = platform::Buttons::YesNo,
                      .icon = platform::Icon::Warning,
                      .caption = Text(netpubtext::Caption).text,
                      .defaultButton = 1},
                     this);
    return answer == platform::Answer::Yes;
}

bool CNetPublishDlg::PrepareForContinue()
{
    const HRESULT result = ComMethod("PrepareForContinue", [&] {
        if (republishMode_) {
            if (specificationsMode_)
                FillShellSFD();
            else
                FillShellRZM();
        } else {
            output_.sheet = Cut(platform::StemOf(input_.filePath));
            output_.revision = "1";
        }
        if (input_.creationApp != static_cast<std::int32_t>(CreationApp::JobProgram)) {
            int answer = 0;
            if (specificationsMode_) {
                CDocDetailsDlg details(output_, navigator_, this);
                details.SetContainerGuid(Variant(currentContainerGuid_));
                answer = details.Run() ? 1 : 2;
            } else {
                CPublishDetailsDlg details(output_, navigator_, input_.session, this);
                details.SetContainerGuid(Variant(currentContainerGuid_));
                Variant disciplines;
                navigator_.GetDisciplines(Variant(currentContainerGuid_), disciplines);
                details.SetDisciplines(disciplines);
                answer = details.Run();
            }
            if (answer != 1) {
                if (answer == 2)
                    list_->Select(selectedIndex_);
                output_.Clear();
                RaiseComError(NETPUB_E_ABORTWIZARD);
            }
        }
        FillShellInfo();

        // The entry as it will be: the chosen row, or a new one in its place.
        QStandardItemModel& model = list_->Model();
        int row = selectedIndex_;
        if (!republishMode_) {
            row = selectedIndex_ >= 0 ? selectedIndex_ : model.rowCount();
            const int image = model.rowCount();
            auto* name = new QStandardItem(pui::ToQt(output_.sheet));
            if (image < static_cast<int>(thumbnailImages_.size()))
                name->setIcon(thumbnailImages_[image]);
            const QSignalBlocker quiet(list_->Details().selectionModel());
            model.insertRow(row, {name, new QStandardItem(), new QStandardItem(),
                                  new QStandardItem(), new QStandardItem()});
        }
        if (row >= 0 && row < model.rowCount()) {
            model.item(row, 1)->setText(pui::ToQt(output_.description));
            model.item(row, 2)->setText(specificationsMode_ ? QString("Specs")
                                                            : pui::ToQt(output_.discipline));
            model.item(row, 3)->setText(pui::ToQt(output_.revision));
            model.item(row, 4)->setText(NowForList());
            const QSignalBlocker quiet(list_->Details().selectionModel());
            list_->Select(row);
        }
        accept_->setEnabled(true);
        positionDone_ = true;
        EnableInsertButtons(false, false, false);
    });
    if (result != platform::S_OK)
        return false;
    OnAccept();
    return true;
}

void CNetPublishDlg::FillShellRZM()
{
    Variant object;
    Check(input_.session->GetDocument(Variant(selectedDocumentGuid_), &object), input_.session);
    const auto document = RequireObject<IQLNSDocument2>(object);
    output_.sheet = Cut(TextOf(Property(*document, &IQLNSDocument2::get_Sheet)));
    output_.description = Cut(TextOf(Property(*document, &IQLNSDocument2::get_Description)));
    output_.discipline = Cut(TextOf(Property(*document, &IQLNSDocument2::get_Discipline)));
    output_.disciplineGuid = Cut(TextOf(Property(*document, &IQLNSDocument2::get_DisciplineID)));
    output_.revision = Cut(TextOf(Property(*document, &IQLNSDocument2::get_Revision)));
    output_.printSequence =
        NumberOf<std::uint32_t>(Property(*document, &IQLNSDocument2::get_PrintSequence));
    output_.documentGuid = Property(*document, &IQLNSDocument2::get_ID);
    output_.republish = true;
    output_.containerGuid = Variant(currentContainerGuid_);
    output_.document = document;
}

void CNetPublishDlg::FillShellSFD()
{
    Variant object;
    Check(input_.session->GetSfDocument(Variant(selectedDocumentGuid_), &object), input_.session);
    const auto document = RequireObject<IQLNSSfDocument>(object);
    output_.sheet = Cut(TextOf(Property(*document, &IQLNSSfDocument::get_Name)));
    output_.description = Cut(TextOf(Property(*document, &IQLNSSfDocument::get_Description)));
    output_.revision = Cut(TextOf(Property(*document, &IQLNSSfDocument::get_Revision)));
    output_.printSequence =
        NumberOf<std::uint32_t>(Property(*document, &IQLNSSfDocument::get_PrintSequence));
    output_.documentGuid = Property(*document, &IQLNSSfDocument::get_ID);
    output_.republish = true;
    output_.containerGuid = Variant(currentContainerGuid_);
}

void CNetPublishDlg::FillShellInfo()
{
    (void)ComMethod("FillShellInfo", [&] {
        Variant* labels[] = {&output_.issueLabel, &output_.projectLabel, &output_.clientLabel,
                             &output_.accountLabel, &output_.vaultLabel};
        output_.containerGuid = Variant(currentContainerGuid_);
        Variant current(currentContainerGuid_);
        for (int level = 0; level < 5; ++level) {
            Variant object;
            Check(input_.session->GetContainer(current, &object), input_.session);
            const auto container = RequireObject<IQLNSContainer>(object);
            if (level == 0)
                output_.containerChosen = true;
            *labels[level] = Property(*container, &IQLNSContainer::get_UserDefinedID);
            if (level < 4)
                current = Property(*container, &IQLNSContainer::get_ParentGuid);
        }
    });
}

int CNetPublishDlg::SelectListItemByGuid(const std::string& guid)
{
    const std::string wanted = Upper(guid);
    QStandardItemModel& model = list_->Model();
    for (int row = 0; row < model.rowCount(); ++row) {
        const QVariant id = model.item(row, 0)->data(IdRole);
        if (id.isValid() && Upper(pui::FromQt(id.toString())) == wanted) {
            list_->Select(row);
            return row;
        }
    }
    return -1;
}

void CNetPublishDlg::OnAccept()
{
    if (!positionDone_)
        return;
    Settings().lastContainer = currentContainerGuid_;
    Settings().lastUser = userName_;
    Settings().showThumbnails = thumbnails_->isChecked();
    done(static_cast<int>(NavigationEnd::Ok));
}

NavigationEnd RunNavigationDialog(const NavigationResult& input, PublishContext& output,
                                  QWidget* parent, int thumbnailStart, bool specificationsMode)
{
    if (!pui::OperatorPresent())
        return NavigationEnd::NotCreated;
    CNetPublishDlg dialog(input, output, parent, thumbnailStart, specificationsMode);
    const int result = dialog.Run();
    switch (result) {
    case static_cast<int>(NavigationEnd::Ok):
    case static_cast<int>(NavigationEnd::NotCreated):
    case static_cast<int>(NavigationEnd::NoVault): return static_cast<NavigationEnd>(result);
    default: return NavigationEnd::Cancel;
    }
}

} // namespace netpublish::ui
