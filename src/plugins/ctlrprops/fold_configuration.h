// A set of finishing choices, and the ten that the plug-in keeps in its profile.
#pragma once

#include "controllerlink/job_codes.h"

#include <string>

namespace plugins {

/// Lengths are in 1/1000 inch.
struct FoldConfiguration {
    bool folding = false;
    int method = 0;
    bool punch = false;
    bool reinforce = false;
    bool firstFoldOnly = false;
    bool edgeOn = false;
    int edge = 1;
    bool customFold = false;
    int width = 0;
    int height = 0;
    int automaticOrientation = 1;
    bool leadingOn = false;
    int leading = 0;
    bool trailingOn = false;
    int trailing = 0;
    int cutMethod = controllerlink::SynchronisedCut;
    int cutInches = 10;
    int cutHundredths = 98; ///< Beyond the whole inches.
    int delivery = controllerlink::AutomaticDeposit;
};

class FoldConfigurations {
public:
    static constexpr int Count = 10;

    /// Configuration 0 is the owner's own, unless `owner` is empty; the others are shared.
    explicit FoldConfigurations(std::string owner) : owner_(std::move(owner)) {}

    [[nodiscard]] FoldConfiguration Load(int index) const;
    void Store(int index, FoldConfiguration values) const;

private:
    std::string SectionOf(int index) const;

    std::string owner_;
};

} // namespace plugins
