#include "platform/ui/icons.h"

#include "platform/ui/label.h"

namespace platform::ui {

QIcon LoadIcon(std::string_view name)
{
    return name.empty() ? QIcon() : QIcon(":/icons/" + ToQt(name) + ".svg");
}

} // namespace platform::ui
