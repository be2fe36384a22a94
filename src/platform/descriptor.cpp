#include "platform/descriptor.h"

#include <unistd.h>

namespace platform {

void Descriptor::Close()
{
    if (number_ >= 0)
        ::close(Release());
}

} // namespace platform
