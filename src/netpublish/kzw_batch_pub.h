// The batch publishing object: a caller adds its files, runs the batch dialog, and reads back
// what each file was published as.
#pragma once

#include "netpublish/batch_publish.h"

#include <memory>

namespace netpublish {

/// Texts are UTF-8 in and out; an item getter with an index outside the items answers
/// NETPUB_E_BAD_PARAM and leaves its output as it was.
struct IkzwBatchPub : platform::IDispatch {
    static constexpr platform::Guid Iid =
        platform::Guid::Of("{70AF9D5D-D14D-11D4-876A-00B0D0235AEA}");
    using Base = platform::IDispatch;
    /// Makes the dialog over the window; no window is opened yet.
    virtual HRESULT Create(std::int32_t window, HRESULT* result) = 0;
    /// The new item's index; -1 before Create or for a file that is no layered document.
    virtual HRESULT AddFile(const std::string& file, std::int32_t* index) = 0;
    /// 1 after every row was published, 2 when the target choice failed or the user cancelled;
    /// -1 before Create.
    virtual HRESULT DoModal(std::int32_t* result) = 0;
    virtual HRESULT get_ItemCount(std::int32_t* count) = 0;
    virtual HRESULT GetItemSheetName(std::int32_t index, std::string* sheet) = 0;
    virtual HRESULT GetItemDescription(std::int32_t index, std::string* description) = 0;
    virtual HRESULT GetItemDiscipline(std::int32_t index, std::string* discipline) = 0;
    virtual HRESULT GetItemDiscGuid(std::int32_t index, std::string* disciplineGuid) = 0;
    virtual HRESULT GetItemRzmGuid(std::int32_t index, std::string* rzmGuid) = 0;
    virtual HRESULT GetContainerGuid(std::string* containerGuid) = 0;
    virtual HRESULT GetIndexFromFilename(const std::string& file, std::int32_t* index) = 0;
};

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
