// The level at which CAD drawings are compressed into vector code, and the conversion of the
// current drawing once more.
#pragma once

#include "platform/ui/form_dialog.h"
#include "records/image.h"
#include "shopfloor/settings/configuration.h"

namespace shopfloor {

class InputProcessor;

/// Levels run 0 to 10 in steps of 1, then to 100 in steps of 10; a slider has a place for each.
[[nodiscard]] int CompressionPosition(int level);
[[nodiscard]] int CompressionLevel(int position);

class CJuvCompressionDialog final : public platform::ui::FormDialog {
    Q_OBJECT
public:
    /// `drawing` is a vector-code drawing.
    CJuvCompressionDialog(Configuration& configuration, InputProcessor& input,
                          records::Image& drawing, QWidget* owner = nullptr);

private:
    void OnOK();
    /// Makes the drawing its original file again, ready to be converted anew. When that file
    /// cannot be opened the drawing keeps its vector code, and the operator is told.
    void ConvertAgain();

    Configuration& configuration_;
    InputProcessor& input_;
    records::Image& drawing_;
    std::string original_;
    int position_ = 0;
    bool convertAgain_ = false;
};

} // namespace shopfloor
