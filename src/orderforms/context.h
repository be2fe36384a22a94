// What a running work-order method publishes for the page handler and the page writers: its
// work-order object, form model, order and drawings, and the form mode. The main program calls
// every method on its interface thread, and the pages are fetched on that thread while the method
// runs, so the context belongs to that thread's calls. It holds references, and a method puts the
// previous context back when it returns.
#pragma once

#include "orderforms/interfaces.h"

#include <memory>

namespace orderforms {

class WODefaults;

struct MethodContext {
    platform::Ptr<IKzwVuWorkOrder> workOrder;
    std::shared_ptr<WODefaults> formModel;
    platform::Ptr<IKzwVuJobInfo> jobInfo;
    Variant drawings; ///< Empty when the method has none.
    bool hasDrawings = false;
};

/// The context of the method that runs, or null.
const MethodContext* CurrentContext();

/// True while the short form is in use: set by the FM put of a work-order object, and by each of
/// its methods for the time it runs.
bool ShortFormInUse();
void SetShortFormInUse(bool shortForm);

/// Publishes a context and the form mode for its lifetime.
class ContextScope {
public:
    ContextScope(MethodContext context, bool shortForm);
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;
    ~ContextScope();

private:
    std::unique_ptr<MethodContext> previous_;
    bool previousShortForm_;
};

/// The working directory of the running method's work-order object, with its backslash; "" when
/// none runs.
std::string CurrentWorkingDirectory();
std::string CurrentDataDirectory();

} // namespace orderforms
