#include "platform/error.h"
#include "platform/export.h"
#include "prefhost/editor_library.h"
#include "prefhost/ui/editor.h"

SHOPFLOOR_EXPORT prefhost::EditSettingsFunction EditSettings;

int EditSettings(prefhost::CSettingsTree& tree)
{
    using enum prefhost::EditorAnswer;
    return platform::Guarded(static_cast<int>(Failed), [&] {
        return static_cast<int>(prefhost::EditSettings(tree) ? Accepted : Cancelled);
    });
}
