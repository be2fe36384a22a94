// The batch publishing object: a caller adds its files, runs the batch dialog, and reads back
// what each file was published as.
#pragma once

#include "netpublish/batch_pub_interface.h"
#include "netpublish/batch_publish.h"

#include <memory>

namespace netpublish {

class KzwBatchPub final : public platform::Object<IkzwBatchPub> {
public:
    HRESULT Create(std::int32_t window, HRESULT* result) override;
    HRESULT AddFile(const std::string& file, std::int32_t* index) override;
    HRESULT DoModal(std::int32_t* result) override;
    HRESULT get_ItemCount(std::int32_t* count) override;
    HRESULT GetItemSheetName(std::int32_t index, std::string* sheet) override;
    HRESULT GetItemDescription(std::int32_t index, std::string* description) override;
    HRESULT GetItemDiscipline(std::int32_t index, std::string* discipline) override;
    HRESULT GetItemDiscGuid(std::int32_t index, std::string* disciplineGuid) override;
    HRESULT GetItemRzmGuid(std::int32_t index, std::string* rzmGuid) override;
    HRESULT GetContainerGuid(std::string* containerGuid) override;
    HRESULT GetIndexFromFilename(const std::string& file, std::int32_t* index) override;

private:
    HRESULT ItemField(std::int32_t index, std::string BatchItem::*field, std::string* out) const;

    std::intptr_t owner_ = 0;
    std::unique_ptr<BatchPublish> dialog_;
};

} // namespace netpublish
