// The instructions of HP-GL and HP-GL/2, a file for each group.
#pragma once

#include "plugins/hpgl/plotter.h"
#include "plugins/hpgl/scanner.h"

namespace plugins::hpgl {

struct Instruction {
    std::string_view mnemonic;
    void (*run)(Plotter& plotter, Scanner& parameters);
};

/// These go on with the lines being drawn; before any other instruction the lines are finished.
std::span<const Instruction> VectorInstructions();

std::span<const Instruction> ConfigurationInstructions();
std::span<const Instruction> PolygonInstructions();
std::span<const Instruction> LineAndFillInstructions();
std::span<const Instruction> PaletteInstructions();
std::span<const Instruction> LabelInstructions();

/// The ends of the chords of an arc about `centre`, without its start. `centre` and `start` are in
/// user units, so uneven scaling makes an ellipse; the result is in dots. Reads the instruction's
/// last parameter, the chord tolerance.
Contour ArcPoints(const Plotter& plotter, Point centre, Point start, double sweep,
                  Scanner& parameters);

} // namespace plugins::hpgl
