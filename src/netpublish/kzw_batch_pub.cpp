#include "netpublish/kzw_batch_pub.h"

#include "netpublish/errors.h"
#include "netpublish/publish_windows.h"
#include "platform/text.h"

namespace netpublish {

HRESULT KzwBatchPub::Create(std::int32_t window, HRESULT* result)
{
    owner_ = window;
    dialog_ = std::make_unique<BatchPublish>(owner_);
    if (result)
        *result = platform::S_OK;
    return platform::S_OK;
}

HRESULT KzwBatchPub::AddFile(const std::string& file, std::int32_t* index)
{
    if (index)
        *index = dialog_ ? dialog_->BatchAddFile(file) : -1;
    return platform::S_OK;
}

HRESULT KzwBatchPub::DoModal(std::int32_t* result)
{
    std::int32_t end = -1;
    if (dialog_) {
        PublishWindows* windows = CurrentPublishWindows();
        // Without a window the user cannot confirm the rows: nothing is published.
        end = windows && dialog_->Open()
                  ? windows->RunBatchDialog(owner_, *dialog_).value_or(BatchCancel)
                  : BatchCancel;
    }
    if (result)
        *result = end;
    return platform::S_OK;
}

HRESULT KzwBatchPub::get_ItemCount(std::int32_t* count)
{
    if (count)
        *count = dialog_ ? static_cast<std::int32_t>(dialog_->ItemCount()) : 0;
    return platform::S_OK;
}

HRESULT KzwBatchPub::ItemField(std::int32_t index, std::string BatchItem::*field,
                               std::string* out) const
{
    BatchItem item;
    if (!dialog_ || platform::Failed(dialog_->Item(index, item)))
        return NETPUB_E_BAD_PARAM;
    if (out)
        *out = item.*field;
    return platform::S_OK;
}

HRESULT KzwBatchPub::GetItemSheetName(std::int32_t index, std::string* sheet)
{
    return ItemField(index, &BatchItem::SheetName, sheet);
}

HRESULT KzwBatchPub::GetItemDescription(std::int32_t index, std::string* description)
{
    return ItemField(index, &BatchItem::Description, description);
}

HRESULT KzwBatchPub::GetItemDiscipline(std::int32_t index, std::string* discipline)
{
    return ItemField(index, &BatchItem::Discipline, discipline);
}

HRESULT KzwBatchPub::GetItemDiscGuid(std::int32_t index, std::string* disciplineGuid)
{
    std::string name;
    const HRESULT result = ItemField(index, &BatchItem::Discipline, &name);
    if (result == platform::S_OK && disciplineGuid)
        *disciplineGuid = dialog_->DisciplineGuid(name);
    return result;
}

HRESULT KzwBatchPub::GetItemRzmGuid(std::int32_t index, std::string* rzmGuid)
{
    return ItemField(index, &BatchItem::RzmGuid, rzmGuid);
}

HRESULT KzwBatchPub::GetContainerGuid(std::string* containerGuid)
{
    if (containerGuid)
        *containerGuid = dialog_ ? dialog_->ContainerGuid() : std::string();
    return platform::S_OK;
}

HRESULT KzwBatchPub::GetIndexFromFilename(const std::string& file, std::int32_t* index)
{
    std::int32_t found = -1;
    for (std::size_t item = 0; dialog_ && item < dialog_->ItemCount() && found < 0; ++item) {
        BatchItem record;
        if (platform::Succeeded(dialog_->Item(static_cast<std::int64_t>(item), record)) &&
            platform::EqualsNoCase(record.FilePath, file))
            found = static_cast<std::int32_t>(item);
    }
    if (index)
        *index = found;
    return platform::S_OK;
}

} // namespace netpublish
