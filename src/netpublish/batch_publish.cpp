#include "netpublish/batch_publish.h"

#include "netpublish/com_boundary.h"
#include "netpublish/errors.h"
#include "netpublish/kzw_net_publish.h"
#include "netpublish/name_rules.h"
#include "netpublish/resources.h"
#include "netpublish/rzm_info_access.h"
#include "netpublish/rzm_metadata.h"
#include "netpublish/service_values.h"
#include "netpublishl/netpublishl.h"
#include "platform/files.h"
#include "platform/messenger.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "qlnsclient/document_interfaces.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace netpublish {
namespace {

constexpr std::size_t SheetLimit = 25;
constexpr std::size_t DescriptionLimit = 45;
constexpr int SheetNameKind = 2;
constexpr std::string_view RepublishSuffix = " - Republish";
/// The points inside a version tag: seven groups of digits.
constexpr int VersionTagPoints = 6;

/// Characters, not bytes, of a UTF-8 text.
std::size_t CharacterCount(std::string_view text)
{
    return static_cast<std::size_t>(std::ranges::count_if(
        text, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string Wording(const platform::Message& message)
{
    return message.text;
}

void Warn(const platform::Message& message)
{
    platform::Show(platform::Box{.message = message,
                                 .buttons = platform::Buttons::Ok,
                                 .icon = platform::Icon::Warning,
                                 .caption = Text(netpubtext::BatchCaption).text});
}

void RefuseSameDocument()
{
    platform::Show(platform::Box{.message = Text(netpubtext::SameDocumentTwice),
                                 .buttons = platform::Buttons::Ok,
                                 .caption = Text(netpubtext::Caption).text});
}

/// The start of the first version tag at or after `from`, and its length.
std::optional<std::pair<std::size_t, std::size_t>> FindVersionTag(std::string_view path)
{
    std::size_t from = 0;
    while ((from = path.find('(', from)) != std::string_view::npos) {
        std::size_t end = from + 1;
        int points = 0;
        while (end < path.size() &&
               (std::isdigit(static_cast<unsigned char>(path[end])) || path[end] == '.')) {
            points += path[end] == '.';
            ++end;
        }
        if (end < path.size() && path[end] == ')' && points == VersionTagPoints)
            return std::pair{from, end + 1 - from};
        from = end;
    }
    return std::nullopt;
}

} // namespace

std::string StripVersionTag(std::string_view path)
{
    std::string stripped(path);
    while (const auto tag = FindVersionTag(stripped)) {
        stripped.erase(tag->first, tag->second);
        // Folder, file name and extension again, without the blanks that ended the name.
        const std::size_t separator = stripped.find_last_of("\\/");
        const std::size_t nameStart = separator == std::string::npos ? 0 : separator + 1;
        std::size_t dot = stripped.rfind('.');
        if (dot == std::string::npos || dot < nameStart)
            dot = stripped.size();
        const std::string_view name =
            platform::TrimRight(std::string_view(stripped).substr(nameStart, dot - nameStart), " ");
        stripped = stripped.substr(0, nameStart) + std::string(name) + stripped.substr(dot);
    }
    return stripped;
}

int BatchIconIndex(std::string_view path)
{
    const std::string extension = platform::ToLower(platform::ExtensionOf(path));
    if (extension == ".juv")
        return 1;
    if (extension == ".tif" || extension == ".tiff")
        return 2;
    if (extension == ".cal" || extension == ".cals")
        return 3;
    if (extension == ".lbl")
        return 4;
    if (extension == ".rzm")
        return 5;
    return 0;
}

BatchPublish::BatchPublish(std::intptr_t owner) : owner_(owner)
{
    ResetTargetLists();
}

BatchPublish::~BatchPublish() = default;

void BatchPublish::ResetTargetLists()
{
    disciplineNames_ = {Wording(Text(netpubtext::NewDiscipline))};
    disciplineGuids_ = {std::string()};
    choices_ = {Wording(Text(netpubtext::NewDocument))};
    documents_.clear();
}

std::shared_ptr<BatchItem> BatchPublish::MakeItem(const std::string& path, bool addButtonRow)
{
    if (!platform::FileExists(path))
        return nullptr;
    std::unique_ptr<CRZM> document;
    if (platform::Failed(OpenExistingRzm(path, document)))
        return nullptr;
    auto item = std::make_shared<BatchItem>();
    item->FilePath = path;
    item->DisplayPath = StripVersionTag(path);
    if (addButtonRow) {
        item->SheetName = platform::StemOf(item->DisplayPath);
    } else {
        item->SheetName = document->GetDirSheet();
        item->Description = document->GetDirDescription();
        item->Discipline = document->GetDirDiscipline();
        item->RzmGuid = document->GetDBGUID();
    }
    item->FileGuid = document->GetDBGUID();
    // Nothing was changed: closing leaves the file as it was.
    document.reset();
    return item;
}

int BatchPublish::BatchAddFile(const std::string& path)
{
    std::shared_ptr<BatchItem> item = MakeItem(path, false);
    if (!item)
        return -1;
    items_.push_back(std::move(item));
    return static_cast<int>(items_.size() - 1);
}

HRESULT BatchPublish::Item(std::int64_t index, BatchItem& item) const
{
    if (index < 0 || index >= static_cast<std::int64_t>(items_.size()))
        return NETPUB_E_BAD_PARAM;
    item = *items_[static_cast<std::size_t>(index)];
    return platform::S_OK;
}

std::string BatchPublish::DisciplineGuid(const std::string& name) const
{
    const auto found = std::ranges::find(disciplineNames_, name);
    return found == disciplineNames_.end()
               ? std::string()
               : disciplineGuids_[static_cast<std::size_t>(found - disciplineNames_.begin())];
}

bool BatchPublish::Open()
{
    // Each window shows the caller's items once, as an earlier window left them.
    rows_.clear();
    if (!ChooseTarget())
        return false;
    for (const auto& item : items_)
        InsertBatchRow(item);
    disciplinesComplete_ = false;
    CheckBatchDisciplines();
    return true;
}

bool BatchPublish::ChooseTarget()
{
    ResetTargetLists();
    // Until the choice is whole, OK asks for the target again rather than publish into a
    // container whose documents were not read.
    targetChosen_ = false;
    // The target is asked for with the first row's file; without rows there is nothing to ask.
    const std::vector<std::shared_ptr<BatchItem>>& first = rows_.empty() ? items_ : rows_;
    if (first.empty())
        return true;
    const HRESULT result = ComMethod("ChooseBatchTarget", [&]() -> HRESULT {
        if (!publish_)
            publish_ = platform::MakeObject<KzwNetPublish>().As<IKzwNetPublish2>();
        (void)publish_->SetHWND2(static_cast<std::int32_t>(owner_));
        Variant info;
        const HRESULT chosen =
            publish_->SetTarget(Variant(std::string()), Variant(first.front()->FilePath), &info);
        if (chosen != platform::S_OK)
            return platform::Failed(chosen) ? chosen : platform::E_ABORT;
        const auto targetInfo = RequireObject<IKzwRZMInfo>(info);
        first.front()->Info = targetInfo;
        containerGuid_ = InfoText(*targetInfo, &IKzwRZMInfo::get_ContainerGuid);
        // The target names no discipline: a row keeps its file's discipline.
        defaultDiscipline_ = InfoText(*targetInfo, &IKzwRZMInfo::get_Discipline);
        insertAfter_ = InfoText(*targetInfo, &IKzwRZMInfo::get_RZMGuidBefore);

        Variant names;
        Variant guids;
        CheckCode(publish_->GetDisciplines2(Variant(containerGuid_), &names, &guids));
        const auto* nameList = names.GetIf<Variant::Array>();
        const auto* guidList = guids.GetIf<Variant::Array>();
        for (std::size_t index = 0; nameList && index < nameList->size(); ++index) {
            disciplineNames_.push_back(TextOf((*nameList)[index]));
            disciplineGuids_.push_back(
                guidList && index < guidList->size() ? TextOf((*guidList)[index]) : "");
        }
        if (disciplineNames_.size() < 2) {
            okEnabled_ = false;
            disciplinesComplete_ = false;
        }

        Variant documents;
        CheckCode(publish_->GetDocumentList(Variant(containerGuid_), &documents));
        if (const auto* list = documents.GetIf<Variant::Array>()) {
            for (const Variant& entry : *list) {
                const auto document = RequireObject<qlnsclient::IQLNSDocument>(entry);
                BatchItem record;
                record.SheetName =
                    TextOf(Property(*document, &qlnsclient::IQLNSDocument::get_Sheet));
                record.RzmGuid = TextOf(Property(*document, &qlnsclient::IQLNSDocument::get_ID));
                record.Description =
                    TextOf(Property(*document, &qlnsclient::IQLNSDocument::get_Description));
                record.Discipline =
                    TextOf(Property(*document, &qlnsclient::IQLNSDocument::get_Discipline));
                record.PrintSequence = NumberOf<std::int32_t>(
                    Property(*document, &qlnsclient::IQLNSDocument::get_PrintSequence));
                choices_.push_back(record.SheetName + std::string(RepublishSuffix));
                documents_.push_back(std::move(record));
            }
        }

        Variant qlnsInfo;
        CheckCode(publish_->GetQLNSInfo(Variant(containerGuid_), &qlnsInfo));
        const auto container = RequireObject<IKzwQLNSInfo>(qlnsInfo);
        target_ = {.account = TextOf(Property(*container, &IKzwQLNSInfo::get_AccountName)),
                   .client = TextOf(Property(*container, &IKzwQLNSInfo::get_ClientName)),
                   .issue = TextOf(Property(*container, &IKzwQLNSInfo::get_IssueName)),
                   .project = TextOf(Property(*container, &IKzwQLNSInfo::get_ProjectName)),
                   .vault = TextOf(Property(*container, &IKzwQLNSInfo::get_VaultName))};
        targetChosen_ = true;
        return platform::S_OK;
    });
    if (result != platform::S_OK)
        return false;
    // The shown rows start again against the new container: a new document each, the
    // discipline that its cell shows, the identifier of its file, and its own document again.
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        BatchItem& item = *rows_[row];
        if (item.Sent)
            continue;
        item.Choice = choices_.front();
        item.RzmGuid = item.FileGuid;
        item.PrintSequence = 0;
        item.Discipline = DefaultDisciplineCell(item);
        if (const auto own = DocumentOf(item.RzmGuid))
            (void)ApplyExistingDocument(row, *own, false);
    }
    disciplinesComplete_ = false;
    CheckBatchDisciplines();
    return true;
}

std::string BatchPublish::DefaultDisciplineCell(const BatchItem& item) const
{
    if (!item.Discipline.empty() && item.Discipline != disciplineNames_.front())
        return item.Discipline;
    if (!defaultDiscipline_.empty())
        return defaultDiscipline_;
    // The combo list's choice: the container's first discipline, else the new-discipline entry.
    return disciplineNames_.size() > 1 ? disciplineNames_[1] : disciplineNames_.front();
}

void BatchPublish::InsertBatchRow(const std::shared_ptr<BatchItem>& item)
{
    if (item->Sent) {
        rows_.push_back(item);
        return;
    }
    if (item->SheetName.empty())
        item->SheetName = platform::StemOf(platform::FileNameOf(item->DisplayPath));
    item->Discipline = DefaultDisciplineCell(*item);
    item->Choice = choices_.front();
    rows_.push_back(item);
    if (const auto own = DocumentOf(item->RzmGuid))
        (void)ApplyExistingDocument(rows_.size() - 1, *own, false);
}

int BatchPublish::AddBatchRow(const std::string& path)
{
    std::shared_ptr<BatchItem> item = MakeItem(path, true);
    if (!item) {
        Warn(Text(netpubtext::NotALayeredDocument, path));
        return -1;
    }
    InsertBatchRow(item);
    disciplinesComplete_ = false;
    CheckBatchDisciplines();
    return static_cast<int>(rows_.size() - 1);
}

std::string BatchPublish::CellText(std::size_t row, BatchColumn column) const
{
    const BatchItem& item = Row(row);
    switch (column) {
    case BatchColumn::File: return platform::FileNameOf(item.DisplayPath);
    case BatchColumn::Sheet: return item.SheetName;
    case BatchColumn::Description: return item.Description;
    case BatchColumn::Discipline: return item.Discipline;
    case BatchColumn::Choice: return item.Choice;
    }
    return {};
}

bool BatchPublish::DisciplineMissing(std::size_t row) const
{
    return Row(row).Discipline == disciplineNames_.front();
}

std::optional<std::size_t> BatchPublish::DocumentOf(const std::string& guid) const
{
    if (guid.empty())
        return std::nullopt;
    for (std::size_t index = 0; index < documents_.size(); ++index) {
        if (platform::EqualsNoCase(documents_[index].RzmGuid, guid))
            return index;
    }
    return std::nullopt;
}

bool BatchPublish::Republishes(const BatchItem& item) const
{
    return !item.Choice.empty() && item.Choice != choices_.front();
}

bool BatchPublish::OtherRowRepublishes(std::size_t row, const std::string& guid) const
{
    for (std::size_t other = 0; other < rows_.size(); ++other) {
        if (other != row && Republishes(*rows_[other]) &&
            platform::EqualsNoCase(rows_[other]->RzmGuid, guid))
            return true;
    }
    return false;
}

bool BatchPublish::ApplyExistingDocument(std::size_t row, std::size_t document, bool check)
{
    const BatchItem& existing = documents_.at(document);
    if (check && OtherRowRepublishes(row, existing.RzmGuid)) {
        RefuseSameDocument();
        return false;
    }
    BatchItem& item = *rows_.at(row);
    item.SheetName = existing.SheetName;
    item.Description = existing.Description;
    if (!existing.Discipline.empty())
        item.Discipline = existing.Discipline;
    item.Choice = choices_.at(document + 1);
    item.RzmGuid = existing.RzmGuid;
    item.PrintSequence = existing.PrintSequence;
    return true;
}

void BatchPublish::StoreCell(BatchItem& item, int column, const std::string& text)
{
    if (item.Sent)
        return;
    switch (static_cast<BatchColumn>(column)) {
    case BatchColumn::Sheet: item.SheetName = text; break;
    case BatchColumn::Description: item.Description = text; break;
    case BatchColumn::Discipline: item.Discipline = text; break;
    case BatchColumn::Choice: item.Choice = text; break;
    case BatchColumn::File: break;
    }
}

std::string BatchPublish::AddBatchDiscipline()
{
    if (!publish_)
        return {};
    Variant name;
    Variant guid{std::string()};
    if (publish_->AddDiscipline(Variant(containerGuid_), &name, &guid, Variant(1)) !=
        platform::S_OK)
        return {};
    const std::string added = TextOf(name);
    if (added.empty())
        return {};
    disciplineNames_.push_back(added);
    disciplineGuids_.push_back(TextOf(guid));
    return added;
}

void BatchPublish::CheckBatchDisciplines()
{
    if (disciplinesComplete_)
        return;
    disciplinesComplete_ = std::ranges::none_of(
        rows_, [&](const auto& item) { return item->Discipline == disciplineNames_.front(); });
    if (disciplinesComplete_)
        okEnabled_ = true;
}

BatchPublish::EditEnd BatchPublish::EndLabelEdit(int row, int column, int choice,
                                                 const std::string& text)
{
    // A cancelled edit stores nothing.
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size())
        return EditEnd::Stored;
    const auto index = static_cast<std::size_t>(row);
    BatchItem& item = *rows_[index];
    // What went through stays as it was sent.
    if (item.Sent)
        return EditEnd::Stored;
    switch (static_cast<BatchColumn>(column)) {
    case BatchColumn::Discipline:
        if (text != disciplineNames_.front()) {
            item.Discipline = text;
        } else if (const std::string added = AddBatchDiscipline(); !added.empty()) {
            item.Discipline = added;
        }
        disciplinesComplete_ = false;
        CheckBatchDisciplines();
        return EditEnd::Stored;
    case BatchColumn::Sheet: {
        const NameCheck checked = CheckServiceName(SheetNameKind, text);
        if (CharacterCount(text) > SheetLimit || checked.code == NAME_E_TOOLONG) {
            Warn(Text(netpubtext::SheetNameTooLong));
            return EditEnd::Refused;
        }
        if (checked.code == NAME_E_CHARACTER) {
            Warn(Text(netpubtext::SheetNameCharacter, checked.character));
            return EditEnd::Refused;
        }
        if (checked.code == NAME_E_POINT) {
            Warn(Text(netpubtext::SheetNamePoint));
            return EditEnd::Refused;
        }
        if (checked.code != platform::S_OK) {
            Warn(Text(netpubtext::BadSheetName));
            return EditEnd::Refused;
        }
        item.SheetName = text;
        return EditEnd::Stored;
    }
    case BatchColumn::Description:
        if (CharacterCount(text) > DescriptionLimit) {
            Warn(Text(netpubtext::DescriptionTooLong));
            return EditEnd::Refused;
        }
        item.Description = text;
        return EditEnd::Stored;
    case BatchColumn::Choice:
        if (choice >= 1 && static_cast<std::size_t>(choice) < choices_.size()) {
            (void)ApplyExistingDocument(index, static_cast<std::size_t>(choice - 1), true);
        } else if (choice == 0) {
            item.Choice = choices_.front();
        }
        return EditEnd::Stored;
    case BatchColumn::File: return EditEnd::Stored;
    }
    return EditEnd::Stored;
}

std::vector<BatchMenuEntry> BatchPublish::ContextMenu(int row, int column)
{
    menuRow_ = row;
    menuColumn_ = column;
    std::vector<BatchMenuEntry> menu;
    const bool onRow = row >= 0 && static_cast<std::size_t>(row) < rows_.size();
    const auto kind = static_cast<BatchColumn>(column);
    if (onRow && column >= 2 && column <= 4) {
        const bool enabled =
            kind != BatchColumn::Choice || !Republishes(*rows_[static_cast<std::size_t>(row)]);
        menu.push_back({CopyToAllCommand, Wording(Text(netpubtext::CopyToAllRows)), enabled});
        menu.push_back({CopyBelowCommand, Wording(Text(netpubtext::CopyToRowsBelow)), enabled});
        menu.push_back({0, {}, true});
    }
    if ((onRow || row == HeaderRow) &&
        (kind == BatchColumn::Discipline || kind == BatchColumn::Choice)) {
        const auto& values = kind == BatchColumn::Discipline ? disciplineNames_ : choices_;
        for (std::size_t entry = 0; entry < values.size() &&
                                    FirstValueCommand + static_cast<int>(entry) <= LastValueCommand;
             ++entry)
            menu.push_back({FirstValueCommand + static_cast<int>(entry), values[entry], true});
    }
    return menu;
}

void BatchPublish::MenuCommand(int command, const std::vector<std::size_t>& selected)
{
    const int row = menuRow_;
    const int column = menuColumn_;
    menuRow_ = NoRow;
    menuColumn_ = -1;
    const auto kind = static_cast<BatchColumn>(column);
    if (command == CopyToAllCommand || command == CopyBelowCommand) {
        if (row < 0 || static_cast<std::size_t>(row) >= rows_.size())
            return;
        const auto from = static_cast<std::size_t>(row);
        // A republish is one row's: copying it would send one document from several rows.
        if (kind == BatchColumn::Choice && Republishes(*rows_[from]))
            return;
        const std::string text = CellText(from, kind);
        for (std::size_t target = command == CopyToAllCommand ? 0 : from + 1; target < rows_.size();
             ++target)
            StoreCell(*rows_[target], column, text);
    } else if (command >= FirstValueCommand && command <= LastValueCommand) {
        // The header's list goes to every row, a row's to the selected ones; not to those sent.
        std::vector<std::size_t> targets;
        for (std::size_t index = 0; index < rows_.size(); ++index) {
            if ((row == HeaderRow || std::ranges::find(selected, index) != selected.end()) &&
                !rows_[index]->Sent)
                targets.push_back(index);
        }
        if (targets.empty())
            return;
        const auto entry = static_cast<std::size_t>(command - FirstValueCommand);
        if (kind == BatchColumn::Discipline && entry < disciplineNames_.size()) {
            std::string name = disciplineNames_[entry];
            if (entry == 0) {
                name = AddBatchDiscipline();
                if (name.empty())
                    return;
            }
            for (const std::size_t target : targets)
                rows_[target]->Discipline = name;
        } else if (kind == BatchColumn::Choice && entry < choices_.size()) {
            if (entry >= 1) {
                // A document is republished from one row: the first of those chosen.
                (void)ApplyExistingDocument(targets.front(), entry - 1, true);
                return;
            }
            for (const std::size_t target : targets)
                rows_[target]->Choice = choices_.front();
        }
    } else {
        return;
    }
    if (kind == BatchColumn::Discipline) {
        disciplinesComplete_ = false;
        CheckBatchDisciplines();
    }
}

std::optional<std::size_t> BatchPublish::DuplicateRepublish() const
{
    std::set<std::string> republished;
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        if (!rows_[row]->Sent && Republishes(*rows_[row]) &&
            !republished.insert(platform::ToLower(rows_[row]->RzmGuid)).second)
            return row;
    }
    return std::nullopt;
}

BatchPublish::OkEnd BatchPublish::Ok()
{
    if (const std::optional<std::size_t> row = DuplicateRepublish()) {
        RefuseSameDocument();
        return {.close = false, .editRow = row};
    }
    if (!okEnabled_)
        return {};
    return {.close = Publish(), .editRow = std::nullopt};
}

bool BatchPublish::Publish()
{
    std::vector<std::shared_ptr<BatchItem>> pending;
    for (const auto& item : rows_) {
        if (!item->Sent)
            pending.push_back(item);
    }
    if (pending.empty())
        return true;
    if (!targetChosen_ && !ChooseTarget())
        return false;
    // Every file must still be a layered document before any of them is written or sent.
    for (const auto& item : pending) {
        std::unique_ptr<CRZM> document;
        if (!platform::FileExists(item->FilePath) ||
            platform::Failed(OpenExistingRzm(item->FilePath, document))) {
            Warn(Text(netpubtext::NotALayeredDocument, item->FilePath));
            return false;
        }
    }
    Variant::Array infos;
    const HRESULT prepared = ComMethod("BatchPublish", [&] {
        for (const auto& item : pending) {
            if (!item->Info)
                item->Info = NewRzmInfo();
            IKzwRZMInfo& info = *item->Info;
            const bool republish = Republishes(*item);
            const std::string disciplineGuid = DisciplineGuid(item->Discipline);
            std::string drawingName;
            {
                std::unique_ptr<CRZM> document;
                CheckCode(OpenExistingRzm(item->FilePath, document));
                document->SetDirSheet(item->SheetName.c_str());
                document->SetDirDescription(item->Description.c_str());
                document->SetDirDiscipline(item->Discipline.c_str());
                document->SetDisciplineGUID(disciplineGuid.c_str());
                document->SetContainerGUID(containerGuid_.c_str());
                document->SetDirPrintSequence(
                    republish ? static_cast<std::uint32_t>(item->PrintSequence) : 0);
                document->SetDBGUID(republish ? item->RzmGuid.c_str() : "");
                if (const char* name = document->GetDrawingName(0))
                    drawingName = platform::FileNameOf(name);
                if (!document->Close())
                    RaiseComError(NETPUB_E_RZM_ERROR);
            }
            PutInfo(info, &IKzwRZMInfo::put_TransRZMFilename, Variant(item->FilePath));
            PutInfo(info, &IKzwRZMInfo::put_ContainerGuid, Variant(containerGuid_));
            PutInfo(info, &IKzwRZMInfo::put_Discipline, Variant(item->Discipline));
            PutInfo(info, &IKzwRZMInfo::put_DisciplineGuid, Variant(disciplineGuid));
            PutInfo(info, &IKzwRZMInfo::put_OrigDrawingFilename,
                    Variant(drawingName.empty() ? item->FilePath : drawingName));
            // A description used before may still hold a republish: a new document has none.
            PutInfo(info, &IKzwRZMInfo::put_IsRepublish, Variant(std::int32_t{republish ? 1 : 0}));
            PutInfo(info, &IKzwRZMInfo::put_RzmGuid,
                    Variant(republish ? item->RzmGuid : std::string()));
            // The new documents follow those that an earlier OK sent into the container.
            if (infos.empty())
                PutInfo(info, &IKzwRZMInfo::put_RZMGuidBefore, Variant(insertAfter_));
            infos.emplace_back(item->Info.As<platform::IDispatch>());
        }
    });
    if (platform::Failed(prepared))
        return false;
    Variant published;
    const HRESULT sent = publish_->SendMultiRzm(Variant(std::move(infos)), &published);
    // A row that went through is never sent again, whatever the whole call came to; one that did
    // not keeps the identifier that it had.
    const auto* identifiers = published.GetIf<Variant::Array>();
    for (std::size_t index = 0; identifiers && index < pending.size(); ++index) {
        const std::string received =
            index < identifiers->size() ? TextOf((*identifiers)[index]) : std::string();
        if (received.empty())
            continue;
        BatchItem& item = *pending[index];
        item.RzmGuid = received;
        item.Sent = true;
        if (!Republishes(item))
            insertAfter_ = received;
    }
    return sent == platform::S_OK;
}

} // namespace netpublish
