#include "orderforms/context.h"

#include "orderforms/escapes.h"

namespace orderforms {
namespace {

std::unique_ptr<MethodContext> current;
bool shortFormInUse = false;

std::string DirectoryOf(HRESULT (IKzwVuWorkOrder::*get)(Variant*))
{
    const MethodContext* context = CurrentContext();
    if (!context || !context->workOrder)
        return {};
    Variant value;
    std::string text;
    if (platform::Failed(((*context->workOrder).*get)(&value)) ||
        platform::Failed(value.ConvertTo(text)))
        return {};
    return EnsureTrailingBackslash(text);
}

} // namespace

const MethodContext* CurrentContext()
{
    return current.get();
}

bool ShortFormInUse()
{
    return shortFormInUse;
}

void SetShortFormInUse(bool shortForm)
{
    shortFormInUse = shortForm;
}

ContextScope::ContextScope(MethodContext context, bool shortForm)
    : previous_(std::exchange(current, std::make_unique<MethodContext>(std::move(context)))),
      previousShortForm_(std::exchange(shortFormInUse, shortForm))
{}

ContextScope::~ContextScope()
{
    current = std::move(previous_);
    shortFormInUse = previousShortForm_;
}

std::string CurrentWorkingDirectory()
{
    return DirectoryOf(&IKzwVuWorkOrder::get_WorkingDirectory);
}

std::string CurrentDataDirectory()
{
    return DirectoryOf(&IKzwVuWorkOrder::get_DataDirectory);
}

} // namespace orderforms
