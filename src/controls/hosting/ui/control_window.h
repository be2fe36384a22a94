// What the window of every hosted control is: one view that fills it and takes its focus, and a
// mark of whether what a container stores with the control has changed since it was restored.
#pragma once

#include "platform/export.h"

#include <QWidget>

namespace controls {

class SHOPFLOOR_API ControlWindow : public QWidget {
public:
    bool IsModified() const { return modified_; }

protected:
    ControlWindow(const char* name, QWidget* parent);

    /// Puts the view into the window, filling it, and hands it the focus.
    void Fill(QWidget* view);
    void Changed() { modified_ = true; }
    void ClearModified() { modified_ = false; }

private:
    bool modified_ = false;
};

/// The property page of a control whose host sets all that it has: a page titled "General" with
/// nothing on it.
SHOPFLOOR_API QWidget* MakeEmptyPropertyPage();

} // namespace controls
