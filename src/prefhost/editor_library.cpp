#include "prefhost/editor_library.h"

#include "platform/error.h"
#include "platform/module.h"

#include <fmt/format.h>

namespace prefhost {

bool EditWithEditorLibrary(CSettingsTree& tree)
{
    const auto library = platform::Module::Load(EditorLibrary);
    auto* edit = library ? library->Find<EditSettingsFunction>("EditSettings") : nullptr;
    if (!edit)
        throw platform::Error(fmt::format(
            "The settings editor {} cannot be loaded. Install the program again.", EditorLibrary));
    const auto answer = static_cast<EditorAnswer>(edit(tree));
    if (answer == EditorAnswer::Failed)
        throw platform::Error("The settings editor failed; its log says why.");
    return answer == EditorAnswer::Accepted;
}

} // namespace prefhost
