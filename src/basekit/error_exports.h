// The functions of the BaseKit library that create, convert, combine and report error records.
#pragma once

#include "basekit/error_interfaces.h"
#include "platform/export.h"
#include "platform/module.h"

#include <span>
#include <string>

namespace basekit {

using ReportCallback = void (*)(void* context, std::uint32_t privilegeLevel, const char* line);

} // namespace basekit

/// Both make a collection that holds one blank record. The setters fill that record; while none
/// has, the first record added replaces it.
SHOPFLOOR_EXPORT platform::HRESULT CreateErrorInfoEx(basekit::ICreateErrorInfoEx** record);
SHOPFLOOR_EXPORT platform::HRESULT CreateErrorExRecords(basekit::IErrorExRecords** records);

/// `info` itself when it is an extended record, else a copy of its fields.
SHOPFLOOR_EXPORT platform::HRESULT GetErrorInfoExFromErrorInfo(platform::IErrorInfo* info,
                                                               basekit::IErrorInfoEx** extended);

/// Puts the records of `second`, in reverse order, in front of those of `first`. A `first` that is
/// a collection is changed in place.
SHOPFLOOR_EXPORT platform::HRESULT CombineErrorInfo(platform::IErrorInfo* first,
                                                    platform::IErrorInfo* second,
                                                    platform::IErrorInfo** combined);
/// The same with the thread's error information as `first`, which the combination replaces.
SHOPFLOOR_EXPORT platform::HRESULT CombineWithCurrentErrorInfo(platform::IErrorInfo* info);
SHOPFLOOR_EXPORT platform::HRESULT ClearErrorInfo();

/// A text of the module's message table, or of the system's when `module` is null; for an unknown
/// `id`, a text that gives the number. There is one language, so `language` changes nothing.
SHOPFLOOR_EXPORT std::string GetMessageFromModule(std::uint32_t id, const platform::Module* module,
                                                  std::uint32_t language,
                                                  std::span<const std::string> inserts);

/// A record of `code` with that message as its description. With `combine`, it joins the thread's
/// error information, and `*info` is the combination.
SHOPFLOOR_EXPORT void CreateErrorInfoExMsgFromModule(const platform::Module* module,
                                                     const char* source, platform::HRESULT code,
                                                     std::uint32_t privilegeLevel,
                                                     std::uint32_t language, int combine,
                                                     platform::IErrorInfo** info,
                                                     std::span<const std::string> inserts);

/// The failure `code` of `source`, and behind it the system error that caused it.
SHOPFLOOR_EXPORT basekit::ComError create_com_winerror(const platform::Module* module,
                                                       const char* source, platform::HRESULT code,
                                                       std::uint32_t win32Code, const char* insert1,
                                                       const char* insert2);

/// Makes the error's records the thread's, reports a line for each if asked, and gives its code.
SHOPFLOOR_EXPORT platform::HRESULT util_set_error_info(basekit::ReportCallback callback,
                                                       void* context, bool report,
                                                       const basekit::ComError& error);

/// Takes what a database provider (database_errors.h) left as the thread's error information.
SHOPFLOOR_EXPORT platform::HRESULT util_extract_oledb_error(platform::HRESULT* code,
                                                            platform::IErrorInfo** info,
                                                            platform::IUnknown* object,
                                                            const platform::Guid& iid,
                                                            std::uint32_t locale);
