// Moving and copying drawings within a job and between jobs, and making members of them.
#pragma once

#include "shopfloor/jobs/fill_column.h"

#include <string>

namespace shopfloor::jobs {

enum class DropMode { Move, Copy };

/// Puts a drawing of any job in the place of `target`, which moves down, or with null at the end
/// of `job`. A member that is dropped on a top-level drawing becomes its member. Gives the drawing
/// that arrived, or null when the drop changes nothing or is not allowed.
records::Image* DropDrawing(records::Image& dragged, Job& job, records::Image* target,
                            DropMode mode);

[[nodiscard]] bool CanIndentOutdent(const Job& job, const records::Image& drawing);
/// Makes a drawing a member of the one before it, or a member a drawing behind its parent.
void IndentOutdent(Job& job, records::Image& drawing);

/// Gives the other marked drawings a copy of `member`.
void AddAsSubDrawingTo(Job& job, const records::Image& member, Reach reach);
/// Adds a file as a member of every marked drawing that can have members.
void AddOverlayToMarked(Job& job, const std::string& path);
void RemoveMembersOfMarked(Job& job);

enum class TwoUp { Stacked, SideBySide };

/// Fills `copy` with the drawings of `job`. One that has members gets paper of twice the size, and
/// each of its members twice.
void MakeTwoUp(const Job& job, Job& copy, TwoUp arrangement);

} // namespace shopfloor::jobs
