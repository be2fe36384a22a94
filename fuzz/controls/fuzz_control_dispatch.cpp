// What a host or a page's script passes to the hosted controls: calls of any member, by dispatch
// identifier, with arguments of any type and number, to the tree-list and the drawing viewer. The
// first byte picks the control; then each call is a member byte and its arguments, each a type
// byte and its value. Every call answers with a result code.
#include "controls/branchlist/branch_list_members.h"
#include "controls/drawingpane/pane_members.h"
#include "controls/hosting/ui/dispatch_call.h"
#include "controls/hosting/ui/hosted_control.h"
#include "platform/class_table.h"
#include "platform/variant.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using platform::Variant;

/// The input, read from the front; past its end every value is zero.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool AtEnd() const { return at_ >= size_; }
    std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    template <class T>
    T Value()
    {
        std::uint8_t bytes[sizeof(T)] = {};
        for (auto& byte : bytes)
            byte = Byte();
        T value;
        std::memcpy(&value, bytes, sizeof value);
        return value;
    }
    std::string Text()
    {
        std::string text(Byte(), '\0');
        for (char& c : text)
            c = static_cast<char>(Byte());
        return text;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

Variant ReadArgument(Reader& input)
{
    switch (input.Byte() % 10) {
    case 0: return input.Value<std::int32_t>();
    case 1: return input.Byte() & 1;
    case 2: return input.Text();
    case 3: return input.Value<double>();
    case 4: return input.Value<std::int16_t>();
    case 5: return input.Value<std::uint32_t>();
    case 6: return input.Byte();
    case 7: return Variant::Null{};
    case 8: return Variant::Array{input.Value<std::int32_t>(), input.Text()};
    default: return Variant();
    }
}

void Call(QObject& control, const controls::DispatchTable& table, Reader& input)
{
    const auto members = table.Members();
    const std::uint8_t pick = input.Byte();
    // Now and then an identifier that no member has.
    const int id = pick == 0xFF ? input.Value<std::int32_t>() : members[pick % members.size()].id;
    const controls::DispatchMember* member = table.ById(id);
    const std::uint8_t how = input.Byte();
    if (member && member->kind != controls::MemberKind::Method) {
        Variant value;
        static_cast<void>(how & 1 ? controls::PutProperty(control, table, id, ReadArgument(input))
                                  : controls::GetProperty(control, table, id, value));
        return;
    }
    // Mostly as many arguments as the member takes; sometimes one more or one fewer.
    std::size_t count = member ? member->arguments.size() : how % 4;
    if (how % 8 == 1)
        ++count;
    else if (how % 8 == 2 && count > 0)
        --count;
    std::vector<Variant> arguments;
    for (std::size_t i = 0; i < count; ++i)
        arguments.push_back(ReadArgument(input));
    Variant result;
    static_cast<void>(controls::Invoke(control, table, id, arguments, &result));
}

/// Made at the first input and kept to the end: the window system's objects outlive the statics.
void StartApplication()
{
    static int argc = 1;
    static char name[] = "fuzz_control_dispatch";
    static char* argv[] = {name, nullptr};
    [[maybe_unused]] static const QApplication* application = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        auto* made = new QApplication(argc, argv);
        // A call may ask the user, as one without a file name does: every dialog is cancelled.
        auto* cancel = new QTimer(made);
        QObject::connect(cancel, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        cancel->start(1);
        return made;
    }();
}

} // namespace

/// The font library keeps the fonts that it matched for the rest of the process.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    StartApplication();
    Reader input(data, size);
    const bool viewer = input.Byte() & 1;
    platform::Ptr<controls::IHostedControl> object;
    if (platform::CreateInstance(viewer ? controls::drawingpane::ProgId
                                        : controls::branchlist::ProgId,
                                 object) != platform::S_OK)
        std::abort();
    const controls::DispatchTable& table =
        viewer ? controls::drawingpane::Members() : controls::branchlist::Members();
    {
        QWidget window;
        window.resize(400, 300);
        QWidget* control = object->Control();
        if (!control)
            std::abort();
        control->setParent(&window);
        control->resize(window.size());
        window.show();
        for (int calls = 0; calls < 64 && !input.AtEnd(); ++calls)
            Call(*control, table, input);
        QApplication::processEvents();
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
