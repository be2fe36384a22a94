// The composition root: the features that make up the program.
#pragma once

namespace shopfloor {

namespace shell {
class Workspace;
}

/// Lets each feature register its kinds of document and its commands.
void InstallFeatures(shell::Workspace& workspace);

} // namespace shopfloor
