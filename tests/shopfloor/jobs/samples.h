// Drawing files for the tests of jobs.
#pragma once

#include "platform/paths.h"
#include "platform/text.h"
#include "shopfloor/jobs/job.h"
#include "support/folders.h"
#include "support/shell.h"

#include <fmt/format.h>

namespace shopfloor::jobs {

/// A blank sheet made by ImageMagick, by default of 11 by 8.5 inches.
inline std::string Tiff(std::string_view name, int width = 220, int height = 170, int dpi = 20)
{
    test::Shell(fmt::format("convert -size {}x{} xc:white -units PixelsPerInch -density {} "
                            "-type bilevel -compress group4 '{}'",
                            width, height, dpi, name));
    return test::Scratch(name);
}

/// An HP-GL/2 frame of 17 by 11 inches with its diagonals, drawn with pens 1, 2 and 7.
inline std::string Plot(std::string_view name)
{
    return test::WriteScratch(name,
                              "\x1b%-1BBPIN;NP256;SP1;PU0,0;PD17272,0,17272,11176,0,11176,0,0;PU;"
                              "SP2;PU0,0;PD17272,11176;PU;SP7;PU0,11176;PD17272,0;PU;SP0;PG;");
}

/// "a(x y) b" for the drawings a and b, of which a has two members.
inline std::string Outline(const Job::DrawingList& drawings)
{
    std::vector<std::string> names;
    for (const auto& drawing : drawings) {
        names.push_back(platform::StemOf(drawing->FileName));
        if (!drawing->Members().empty())
            names.back() += "(" + Outline(drawing->Members()) + ")";
    }
    return platform::Join(names, " ");
}

/// Adds the plot files of an outline.
inline void Build(Job& job, std::string_view outline)
{
    bool members = false;
    for (const char letter : outline) {
        if (letter == '(' || letter == ')')
            members = letter == '(';
        else if (letter != ' ')
            job.AddFile(Plot(letter + std::string(".plt")),
                        members ? Place::MemberOf(*job.Drawings().back()) : Place::Last());
    }
}

inline records::Image& Named(const Job& job, std::string_view stem)
{
    for (records::Image* drawing : job.AllDrawings()) {
        if (platform::StemOf(drawing->FileName) == stem)
            return *drawing;
    }
    throw std::runtime_error(fmt::format("no drawing {}", stem));
}

} // namespace shopfloor::jobs
