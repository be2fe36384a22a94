// Loads and saves where jobs can be sent: queues, transfer methods and web projects.
#pragma once

#include "shopfloor/settings/settings.h"
#include "shopfloor/settings/working_values.h"

namespace shopfloor {

/// The last choices and the terminal. Load it before the queue list, whose methods build on it.
void LoadTerminalSettings(Settings& settings, WorkingValues& values);

/// The queue list and the transfer methods.
void LoadQueueList(Settings& settings, WorkingValues& values);
/// Those two and the last choices.
void SaveQueueList(Settings& settings, const WorkingValues& values);

void LoadKesterlyHistory(Settings& settings, KesterlyHistory& history);
void SaveKesterlyHistory(Settings& settings, const KesterlyHistory& history);

/// Field `number` (from 1) of `text` without the blanks around it; empty when there are fewer.
[[nodiscard]] std::string GetTextField(std::string_view text, std::size_t number, char separator);

} // namespace shopfloor
