// The batch publishing object of web publishing, as the layered-document output calls it: made
// by its class identifier, it takes the files, lets the operator publish them in its dialog, and
// tells what each file was published as.
#pragma once

#include "platform/class_table.h"
#include "platform/hresult.h"
#include "platform/object.h"

#include <cstdint>
#include <string>

namespace shopfloor::output {

inline constexpr platform::Guid CLSID_kzwBatchPub =
    platform::Guid::Of("{70AF9D5E-D14D-11D4-876A-00B0D0235AEA}");

/// Texts are UTF-8. The slots are in the order that the object serves them.
struct IkzwBatchPub : platform::IDispatch {
    static constexpr platform::Guid Iid =
        platform::Guid::Of("{70AF9D5D-D14D-11D4-876A-00B0D0235AEA}");
    using Base = platform::IDispatch;
    virtual platform::HRESULT Create(std::int32_t window, platform::HRESULT* result) = 0;
    /// The new item's index, or -1 when the object takes no such file.
    virtual platform::HRESULT AddFile(const std::string& file, std::int32_t* index) = 0;
    /// 1 when the operator published.
    virtual platform::HRESULT DoModal(std::int32_t* result) = 0;
    virtual platform::HRESULT get_ItemCount(std::int32_t* count) = 0;
    virtual platform::HRESULT GetItemSheetName(std::int32_t index, std::string* sheet) = 0;
    virtual platform::HRESULT GetItemDescription(std::int32_t index, std::string* text) = 0;
    virtual platform::HRESULT GetItemDiscipline(std::int32_t index, std::string* discipline) = 0;
    virtual platform::HRESULT GetItemDiscGuid(std::int32_t index, std::string* guid) = 0;
    virtual platform::HRESULT GetItemRzmGuid(std::int32_t index, std::string* guid) = 0;
    virtual platform::HRESULT GetContainerGuid(std::string* guid) = 0;
    /// Negative for a file that is no item.
    virtual platform::HRESULT GetIndexFromFilename(const std::string& file,
                                                   std::int32_t* index) = 0;
};

} // namespace shopfloor::output
