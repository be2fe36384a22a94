// A set in the engine's master list: its drawings, how far it has printed, and what a host shows.
#pragma once

#include "platform/clock.h"
#include "plotengine/print/job_notice.h"
#include "plotengine/print/sheet_order.h"
#include "records/accounting.h"

#include <list>
#include <set>

namespace plotengine {

enum class SetState { Open = 1, Closed = 2, ToBeRemoved = 3 };

struct SetDrawing {
    records::Image image;
    int copiesLeft = 0; ///< With copies per drawing.
    std::shared_ptr<DrawingFiles> files;
};

struct SET_BLOCK {
    std::uint32_t id = 0;
    records::PRINTING_SET settings;
    std::vector<SetDrawing> drawings;
    std::optional<std::size_t> current;  ///< The drawing last chosen.
    std::vector<std::string> newSources; ///< The files added since then.

    SetState state = SetState::Open;
    int priority = 0;
    bool cancelled = false;
    bool held = false; ///< A sheet has failed: it is never chosen again.

    std::int64_t totalSheets = 0;
    int sheetsPrinted = 0;
    int passesLeft = 0;
    int passesCompleted = 0;

    platform::TimePoint created;
    std::string mediaText = "---";
    std::string sizeText = "---";
    std::string createdText;
    std::string timeLeftText = "--:--:--";
    std::string elapsedText = "--:--:--";

    records::SetAccountingTotals totals;
    std::set<std::string> accountedFiles;
    NoticeHold notice;
};

/// In the order in which the sets have a claim to print. The queue's mutex guards it.
using MasterList = std::list<SET_BLOCK>;

} // namespace plotengine
