// Loads and saves what new drawings start from: `Drawing`, `Cad` and the job flags.
#pragma once

#include "shopfloor/settings/settings.h"
#include "shopfloor/settings/working_values.h"

namespace shopfloor {

void LoadDrawingDefaults(Settings& settings, WorkingValues& values);

/// Reads the JOB and TARNIX sections of a ticket, and writes into it the entries that it lacks.
/// Those give their defaults or, with `keepCurrent`, leave the values alone.
void LoadDrawingDefaults(Settings& settings, WorkingValues& values, const std::string& ticketPath,
                         bool keepCurrent);

void LoadTarnixPlotDefaults(Settings& settings, CadDefaults& cad);
void LoadJobSettingFlags(Settings& settings, WorkingValues& values);

void SaveJobDefaults(Settings& settings, const WorkingValues& values);
void SaveCadPlotDefaults(Settings& settings, CadDefaults cad);

/// Puts back the drawing and CAD defaults as they were, when the import of a ticket ends.
class DrawingDefaultsGuard {
public:
    explicit DrawingDefaultsGuard(WorkingValues& values);
    DrawingDefaultsGuard(const DrawingDefaultsGuard&) = delete;
    DrawingDefaultsGuard& operator=(const DrawingDefaultsGuard&) = delete;
    ~DrawingDefaultsGuard();

private:
    WorkingValues& values_;
    records::DrawingDefaults drawing_;
    CadDefaults cad_;
};

} // namespace shopfloor
