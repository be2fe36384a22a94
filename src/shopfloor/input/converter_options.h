// The `DecoderState` of an open drawing that awaits conversion. That of a CAD drawing is a
// records::TarnixPlotSettings.
#pragma once

#include <cstdint>
#include <string>

namespace shopfloor {

/// All that CGM, ZMF and plot parameter files have.
struct ConverterOptions {
    bool Processed = false; ///< A converted drawing is never converted again.
    std::string OutputPath; ///< Empty until a name is chosen.
};

struct CalcompOptions : ConverterOptions {
    std::uint8_t Sync = 0;
    std::uint8_t EndOfRecord = 0;
    bool DoubleSync = false;
    /// Records carry a checksum, or end with carriage return, line feed and backspace.
    bool SpecialFraming = false;
    int Resolution = 0; ///< Steps per inch; 0 when no framing was found.
};

struct HpglOptions : ConverterOptions {
    // Handed to the converter, which gives them their meaning.
    std::uint8_t OptionA = 0;
    std::uint8_t OptionB = 0;
    std::uint8_t OptionC = 0;
    int Resolution = 0; ///< Plotter units per inch.
};

} // namespace shopfloor
