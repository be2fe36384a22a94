// Receipts that print without the operator: each is a merged page file of its own, queued by the
// work-order object and printed in turn, so that no method waits for a printer.
#pragma once

#include "platform/hresult.h"

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace orderforms {

struct AutoPrintTask {
    std::int32_t priority = 0;
    std::int32_t id = 0;
    std::string pageFile;
    std::uint32_t ownerWindow = 0;

    bool operator==(const AutoPrintTask& other) const { return id == other.id; }
};

/// The tasks in descending priority, first come first served among equals.
class AutoPrintTaskList {
public:
    void Add(AutoPrintTask task, std::int32_t priority);
    std::optional<AutoPrintTask> Pop();
    bool IsEmpty() const;
    std::size_t Size() const;

private:
    mutable std::recursive_mutex mutex_;
    std::list<AutoPrintTask> tasks_;
};

/// Prints the queued receipt pages one after the other; the windows of the library provide it.
class ReceiptPrinter {
public:
    virtual ~ReceiptPrinter() = default;

    /// Whether the station has a default printer to print on.
    virtual bool HasDefaultPrinter() = 0;
    /// Queues a page; false when it was not queued. Returns at once.
    virtual bool Queue(AutoPrintTask task) = 0;
    /// Stops: the running print is cancelled, and every receipt that has not reached the printer
    /// is traced and keeps its page file, for the next start (LeftReceiptPages). Called when the
    /// work-order object goes.
    virtual void Stop() = 0;
};

using ReceiptPrinterFactory = std::unique_ptr<ReceiptPrinter> (*)();

/// A page file name of its own for each receipt: "PQZORDERRECEIPT", then a number no other
/// receipt of this station has: a time, the process and a count.
std::string UniqueReceiptPageName();

/// The receipt pages in `folder` (which ends in a separator) that a process which has ended left
/// unprinted, oldest first: it was closed, or killed, while they waited or printed.
std::vector<std::string> LeftReceiptPages(const std::string& folder);

} // namespace orderforms
