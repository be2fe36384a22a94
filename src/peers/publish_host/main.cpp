// A host of web publishing that does what the CAD program's publishing plug-in does: it loads
// NetPublish by name, makes a publishing object and drives it, answering its windows from the
// command line. Each call prints one line "<operation> <page> 0x<result>", and the descriptions
// it gets back as "<name>=<value>" lines.
//
//     NetPublishHost [--host H] [--user U] [--choose CHOICE]... [--answer yes|no]... COMMAND
//     FILE...
//
// The login password comes from the environment variable NETPUB_HOST_PASSWORD, never from the
// command line. Each --choose answers one navigation, in order; it is "cancel" or comma-separated
// KEY=VALUE pairs: issue, sheet, description, predecessor, sequence, before, after, base,
// republish (a document's ID). Each --answer answers one yes-or-no question. Commands:
//
//     pages FILE...      SendFileNavigate with pages 1 to n, then 0
//     pages2 FILE...     the same through export 100 (SendFileNavigate2)
//     info FILE          GetRZMInfo
//     target             SetTarget
//     container ID       GetQLNSInfo
//     discipline ID NAME AddDiscipline, asking for NAME
//     batch FILE...      SetTarget, WriteRzm of each file, then SendMultiRzm of them all; a file
//                        given as ID=FILE republishes the document ID; "-" stands for a prepared
//                        document that has gone, "!" for an element that is no description
//     batchdialog FILE...  kzwBatchPub: AddFile of each, DoModal with the batch dialog, whose
//                        buttons are pressed as --press says (ok or cancel, one each; Cancel
//                        once they run out), then the items' sheet names and identifiers
//     view RZM FILE      GetRZMInfo of FILE, ViewRzm of the layered document RZM, then WriteRzm
//                        of FILE and SendRzm of what it wrote
//     wizard ROW...      the print wizard: EnableTarget of each row, SetTitle when --title is
//                        given, then RunPrintWizard, whose pages are answered as --press says:
//                        "pick=N" selects the Nth destination, back, next, finish or cancel
//                        presses that button (Cancel once they run out); then the result code
//
// --page answers the page settings dialog as its operator would, with keys and the mouse: "cancel"
// or KEY=VALUE pairs paper, border and alignment, each the entry to choose in its list.
#include "netpublish/classes.h"
#include "netpublish/info_objects.h"
#include "netpublish/kzw_batch_pub.h"
#include "netpublish/login.h"
#include "netpublish/publish_interfaces.h"
#include "netpublish/publish_windows.h"
#include "netpublish/ui/batch_publish_dialog.h"
#include "netpublish/ui/page_settings_dialog.h"
#include "netpublish/ui/print_wizard.h"
#include "peers/console/console_program.h"
#include "platform/class_table.h"
#include "platform/messenger.h"
#include "platform/module.h"
#include "platform/ui/modal.h"
#include "qlnsclient/document_interfaces.h"

#include <fmt/format.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>

namespace {

using netpublish::IKzwNetPublish;
using netpublish::IKzwNetPublish2;
using netpublish::IKzwQLNSInfo;
using netpublish::IKzwRZMInfo;
using platform::HRESULT;
using platform::Ptr;
using platform::Variant;

constexpr const char* Usage =
    "NetPublishHost [--host H] [--user U] [--pens FILE] [--choose CHOICE]... [--answer yes|no]... "
    "COMMAND FILE...";
/// A failed login is offered again; this many showings, and the host gives up.
constexpr int LoginAttempts = 2;

void Print(const std::string& line)
{
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

void PrintResult(std::string_view operation, std::int64_t page, HRESULT result)
{
    Print(fmt::format("{} {} 0x{:08X}", operation, page, static_cast<std::uint32_t>(result)));
}

std::string Text(const Variant& value)
{
    std::string text;
    return platform::Succeeded(value.ConvertTo(text)) ? text : std::string();
}

std::map<std::string, std::string> Pairs(std::string_view choice)
{
    std::map<std::string, std::string> pairs;
    for (const std::string_view pair : platform::Split(choice, ',')) {
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos)
            throw platform::Error(fmt::format("A choice takes KEY=VALUE pairs, not \"{}\".", pair));
        pairs[std::string(pair.substr(0, equals))] = std::string(pair.substr(equals + 1));
    }
    return pairs;
}

std::uint32_t Number(const std::map<std::string, std::string>& pairs, const std::string& key)
{
    const auto found = pairs.find(key);
    return found == pairs.end() ? 0 : peers::OptionNumber<std::uint32_t>(key, found->second);
}

/// The print wizard, its pages answered as an operator would: each press picks a destination
/// ("pick=N") or presses a button of the page shown; Cancel once the presses run out.
class ScriptedWizard final : public netpublish::PrintWizardWindow {
public:
    ScriptedWizard(std::intptr_t owner, std::deque<std::string>& presses)
        : wizard_(owner), presses_(presses)
    {}

    std::int32_t Run() override
    {
        // The operator sits at the wizard alone, and acts once a page waits.
        platform::ui::SetOperatorPresent(true);
        QTimer::singleShot(0, [this] { Press(); });
        const std::int32_t result = wizard_.Run();
        platform::ui::SetOperatorPresent(false);
        return result;
    }
    std::int32_t EnableTarget(std::int32_t targetType) override
    {
        return wizard_.EnableTarget(targetType);
    }
    void SetTitle(const std::string& title) override { wizard_.SetTitle(title); }

private:
    void Press()
    {
        QWidget* page = QApplication::activeModalWidget();
        if (!page || !page->objectName().startsWith("print"))
            return;
        std::string press = "cancel";
        if (!presses_.empty()) {
            press = presses_.front();
            presses_.pop_front();
        }
        Print(fmt::format("wizard {} \"{}\" {}", page->objectName().toStdString(),
                          page->windowTitle().toStdString(), press));
        if (press.starts_with("pick=")) {
            auto* list = page->findChild<QListWidget*>();
            const int row = peers::OptionNumber<int>("pick", press.substr(5));
            if (QListWidgetItem* item = list ? list->item(row) : nullptr) {
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  list->visualItemRect(item).center());
                Print(fmt::format("wizard picked {}", item->text().toStdString()));
            }
        } else if (auto* button = page->findChild<QPushButton*>(QString::fromStdString(press))) {
            QTest::mouseClick(button, Qt::LeftButton);
        }
        // The next press goes to this page, or to the one that the wizard shows after it.
        QTimer::singleShot(0, [this] { Press(); });
    }

    netpublish::ui::PrintWizard wizard_;
    std::deque<std::string>& presses_;
};

/// The windows of publishing, answered from the command line.
class ScriptedWindows final : public netpublish::PublishWindows, public platform::MessageSink {
public:
    std::string host;
    std::string user;
    std::deque<std::string> choices;
    std::deque<std::string> answers;
    std::string disciplineName;
    /// The user presses Cancel in every upload's progress window.
    bool cancelUpload = false;
    /// The user presses Cancel in a batch's progress window at this step; 0 never.
    std::uint64_t cancelAtStep = 0;
    /// The pen set of the documents that a batch writes.
    std::string penSet;

    netpublish::LoginAnswer ShowLogin(netpublish::LoginForm& form) override
    {
        if (++loginShowings_ > LoginAttempts)
            return netpublish::LoginAnswer::Cancel;
        const char* password = std::getenv("NETPUB_HOST_PASSWORD");
        form.Accept({.host = host,
                     .user = user,
                     .password = password ? password : "",
                     .secureConnection = true,
                     .rememberPassword = false});
        return netpublish::LoginAnswer::Ok;
    }
    netpublish::RegisterAnswer ShowRegisterNow() override
    {
        return netpublish::RegisterAnswer::NewUserLogin;
    }
    void ShowConnectionHelp() override { Print("box connection help"); }
    /// Prints "timed <number> <time-out> <label>=<result>... <text>" and lets the time run out.
    std::int32_t ShowTimedBox(std::intptr_t, const std::string&, const platform::Message& message,
                              std::span<const netpublish::TimedButton> buttons,
                              int timeoutMs) override
    {
        std::string shown;
        std::int32_t answer = 0;
        for (const netpublish::TimedButton& button : buttons) {
            shown += fmt::format("{}={} ", button.label, button.result);
            if (button.isDefault)
                answer = button.result;
        }
        Print(fmt::format("timed {} {} {}{}", message.number, timeoutMs, shown, message.text));
        return answer;
    }

    netpublish::NavigationEnd RunNavigation(std::intptr_t,
                                            const netpublish::NavigationResult& input,
                                            netpublish::PublishContext& output) override
    {
        Print(fmt::format("navigation file={} drawing={} user={} app={}", input.filePath,
                          input.drawingGuid, input.userName, input.creationApp));
        if (choices.empty() || choices.front() == "cancel") {
            if (!choices.empty())
                choices.pop_front();
            return netpublish::NavigationEnd::Cancel;
        }
        const auto pairs = Pairs(choices.front());
        choices.pop_front();
        const auto text = [&](const char* key) {
            const auto found = pairs.find(key);
            return found == pairs.end() ? std::string() : found->second;
        };
        output.containerChosen = !text("issue").empty();
        output.containerGuid = text("issue");
        output.sheet = text("sheet");
        output.description = text("description");
        output.printSequence = Number(pairs, "sequence");
        output.sequenceBefore = Number(pairs, "before");
        output.sequenceAfter = Number(pairs, "after");
        output.sequenceBase = Number(pairs, "base");
        output.predecessorGuid = text("predecessor");
        Labels(*input.session, output);
        if (const std::string document = text("republish"); !document.empty()) {
            Variant found;
            if (platform::Failed(input.session->GetDocument(Variant(document), &found)))
                return netpublish::NavigationEnd::Cancel;
            const auto* object = found.GetIf<Ptr<platform::IDispatch>>();
            output.document = object ? object->As<qlnsclient::IQLNSDocument2>() : nullptr;
            output.republish = true;
            output.documentGuid = document;
        }
        return netpublish::NavigationEnd::Ok;
    }
    std::optional<std::string> AskDisciplineName(std::intptr_t,
                                                 const std::vector<std::string>& existing) override
    {
        Print(fmt::format("discipline names {}", existing.size()));
        if (disciplineName.empty())
            return std::nullopt;
        return disciplineName;
    }
    std::unique_ptr<platform::Progress> OpenUploadProgress(std::intptr_t) override
    {
        return std::make_unique<platform::CallbackProgress>(
            [this](const platform::ProgressState&) { return !cancelUpload; });
    }
    std::unique_ptr<platform::Progress> OpenStepProgress(std::intptr_t,
                                                         const std::string& title) override
    {
        Print(fmt::format("progress {}", title));
        return std::make_unique<platform::CallbackProgress>(
            [this](const platform::ProgressState& s) {
                Print(fmt::format("step {} of {}", s.totalDone, s.totalSize));
                return cancelAtStep == 0 || s.totalDone < cancelAtStep;
            });
    }
    std::unique_ptr<netpublish::PrintWizardWindow> MakePrintWizard(std::intptr_t owner) override
    {
        return std::make_unique<ScriptedWizard>(owner, presses);
    }
    HRESULT RunPageSettings(std::intptr_t owner, const std::string& path,
                            const Ptr<IKzwRZMInfo>& info) override
    {
        Print("page settings " + path);
        // The operator sits at this dialog alone, and acts once it waits.
        platform::ui::SetOperatorPresent(true);
        QTimer::singleShot(0, [this] { AnswerPageSettings(); });
        const HRESULT result = netpublish::ui::RunPageSettings(owner, path, info);
        platform::ui::SetOperatorPresent(false);
        return result;
    }

    platform::Answer Show(const platform::Box& box) override
    {
        Print(fmt::format("box {} {}", box.message.number, box.message.text));
        if (box.buttons != platform::Buttons::YesNo)
            return platform::Answer::Ok;
        if (answers.empty())
            return platform::Answer::No;
        const std::string answer = answers.front();
        answers.pop_front();
        return answer == "yes" ? platform::Answer::Yes : platform::Answer::No;
    }

    /// What the operator does in the page settings.
    std::string page = "cancel";
    /// The buttons that the operator presses in the batch dialog or the print wizard, in order.
    std::deque<std::string> presses;
    /// The print wizard's title, when one is set.
    std::optional<std::string> title;

    std::optional<std::int32_t> RunBatchDialog(std::intptr_t owner,
                                               netpublish::BatchPublish& dialog) override
    {
        Print(fmt::format("batch dialog rows={}", dialog.RowCount()));
        QTimer::singleShot(0, [this] { PressBatchButton(); });
        return netpublish::ui::RunBatchDialog(owner, dialog);
    }

private:
    /// Presses the next button of the batch dialog, and the one after it while the dialog stays.
    void PressBatchButton()
    {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || dialog->objectName() != "batchPublishDialog")
            return;
        std::string press = "cancel";
        if (!presses.empty()) {
            press = presses.front();
            presses.pop_front();
        }
        Print("batch press " + press);
        if (auto* button = dialog->findChild<QPushButton*>(QString::fromStdString(press)))
            QTest::mouseClick(button, Qt::LeftButton);
        if (dialog->isVisible())
            QTimer::singleShot(0, [this] { PressBatchButton(); });
    }

    /// Chooses the list entries of `page` with the arrow keys, then clicks OK; or clicks Cancel.
    void AnswerPageSettings() const
    {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || dialog->objectName() != "pageSettings")
            return;
        const auto click = [&](const char* button) {
            if (auto* found = dialog->findChild<QPushButton*>(button))
                QTest::mouseClick(found, Qt::LeftButton);
        };
        if (page == "cancel")
            return click("cancel");
        for (const auto& [key, value] : Pairs(page)) {
            const char* names[][2] = {
                {"paper", "paperSize"}, {"border", "border"}, {"alignment", "alignment"}};
            const auto name = std::ranges::find_if(names, [&](auto& n) { return key == n[0]; });
            auto* list =
                name == std::end(names) ? nullptr : dialog->findChild<QComboBox*>((*name)[1]);
            if (!list)
                throw platform::Error(fmt::format("The page settings have no list \"{}\".", key));
            const int wanted = peers::OptionNumber<int>(key, value);
            list->setFocus();
            while (list->currentIndex() != wanted) {
                const int before = list->currentIndex();
                QTest::keyClick(list, before < wanted ? Qt::Key_Down : Qt::Key_Up);
                if (list->currentIndex() == before)
                    break; // the list refuses the entry
            }
        }
        click("ok");
    }

    /// The UserDefinedIDs of the issue and its ancestors, as the navigation shows them.
    static void Labels(qlnsclient::IQLNSSession2& session, netpublish::PublishContext& output)
    {
        Variant* labels[] = {&output.issueLabel, &output.projectLabel, &output.clientLabel,
                             &output.accountLabel, &output.vaultLabel};
        Variant current = output.containerGuid;
        for (Variant* label : labels) {
            Variant found;
            if (Text(current).empty() || platform::Failed(session.GetContainer(current, &found)))
                return;
            const auto* object = found.GetIf<Ptr<platform::IDispatch>>();
            const auto container = object ? object->As<qlnsclient::IQLNSContainer>() : nullptr;
            if (!container)
                return;
            (void)container->get_UserDefinedID(label);
            (void)container->get_ParentGuid(&current);
        }
    }

    int loginShowings_ = 0;
};

/// NetPublish, loaded by name.
class Library {
public:
    Library()
    {
        const auto module = platform::Module::Load("NetPublish");
        if (!module)
            throw platform::Error("NetPublish cannot be loaded.");
        getClassObject_ = module->Find<GetClassObject>("DllGetClassObject");
        sendFileNavigate2_ = module->Find<netpublish::SendFileNavigate2Export>("SendFileNavigate2");
        setWindows_ = module->Find<SetWindowsExport>("NetPublishSetWindows");
        if (!getClassObject_ || !sendFileNavigate2_ || !setWindows_)
            throw platform::Error("NetPublish lacks an export that a host calls.");
    }

    template <class I>
    Ptr<I> Make(const platform::Guid& clsid) const
    {
        Ptr<platform::IClassFactory> factory;
        void* object = nullptr;
        if (platform::Failed(getClassObject_(clsid, platform::IClassFactory::Iid, &object)))
            throw platform::Error("NetPublish does not serve the class.");
        factory =
            Ptr<platform::IClassFactory>::Adopt(static_cast<platform::IClassFactory*>(object));
        void* made = nullptr;
        if (platform::Failed(factory->CreateInstance(nullptr, I::Iid, &made)))
            throw platform::Error("NetPublish cannot make the object.");
        return Ptr<I>::Adopt(static_cast<I*>(made));
    }

    HRESULT SendFileNavigate2(IKzwNetPublish* publish, const Variant& file,
                              const Variant& info) const
    {
        return sendFileNavigate2_(publish, file, info);
    }
    void SetWindows(netpublish::PublishWindows* windows) const { (void)setWindows_(windows); }

private:
    using GetClassObject = HRESULT(const platform::Guid&, const platform::Guid&, void**);
    using SetWindowsExport = netpublish::PublishWindows*(netpublish::PublishWindows*);

    GetClassObject* getClassObject_ = nullptr;
    netpublish::SendFileNavigate2Export* sendFileNavigate2_ = nullptr;
    SetWindowsExport* setWindows_ = nullptr;
};

void PrintInfo(IKzwRZMInfo& info)
{
    const std::pair<const char*, HRESULT (IKzwRZMInfo::*)(Variant*)> properties[] = {
        {"RzmGuid", &IKzwRZMInfo::get_RzmGuid},
        {"ContainerGuid", &IKzwRZMInfo::get_ContainerGuid},
        {"RZMGuidBefore", &IKzwRZMInfo::get_RZMGuidBefore},
        {"IsRepublish", &IKzwRZMInfo::get_IsRepublish},
        {"OrigDrawingFilename", &IKzwRZMInfo::get_OrigDrawingFilename},
        {"DrawingGuid", &IKzwRZMInfo::get_DrawingGuid},
        {"PenSetDelete", &IKzwRZMInfo::get_PenSetDelete},
        {"PenSetFullPath", &IKzwRZMInfo::get_PenSetFullPath},
        {"RzmPlotPrefsFilename", &IKzwRZMInfo::get_RzmPlotPrefsFilename},
    };
    for (const auto& [name, get] : properties) {
        Variant value;
        (void)(info.*get)(&value);
        Print(fmt::format("{}={}", name, Text(value)));
    }
}

Ptr<IKzwRZMInfo> InfoOf(const Variant& value)
{
    const auto* object = value.GetIf<Ptr<platform::IDispatch>>();
    return object ? object->As<IKzwRZMInfo>() : nullptr;
}

void Run(const Library& library, ScriptedWindows& windows, const std::vector<std::string>& words)
{
    if (words.empty())
        throw platform::Error(Usage);
    const std::string& command = words[0];
    const std::vector<std::string> files(words.begin() + 1, words.end());
    const auto publish = library.Make<IKzwNetPublish>(netpublish::CLSID_KzwNetPublish);
    const auto batch = publish.As<IKzwNetPublish2>();
    if (command == "pages") {
        for (std::size_t page = 1; page <= files.size(); ++page) {
            PrintResult("SendFileNavigate", static_cast<std::int64_t>(page),
                        publish->SendFileNavigate(Variant(files[page - 1]),
                                                  Variant(static_cast<std::int32_t>(page)),
                                                  Variant(1), Variant(2), Variant(0), Variant(0)));
        }
        PrintResult("SendFileNavigate", 0,
                    publish->SendFileNavigate(Variant(std::string()), Variant(0), Variant(1),
                                              Variant(2), Variant(0), Variant(0)));
    } else if (command == "pages2") {
        const auto page = [&](std::int32_t number, const std::string& file) {
            const auto info = library.Make<IKzwRZMInfo>(netpublish::CLSID_KzwRZMInfo);
            (void)info->put_CurrentPage(Variant(number));
            (void)info->put_CreationApp(Variant(1));
            return library.SendFileNavigate2(publish.Get(), Variant(file),
                                             Variant(info.As<platform::IDispatch>()));
        };
        for (std::size_t number = 1; number <= files.size(); ++number)
            PrintResult("SendFileNavigate2", static_cast<std::int64_t>(number),
                        page(static_cast<std::int32_t>(number), files[number - 1]));
        PrintResult("SendFileNavigate2", 0, page(0, {}));
    } else if (command == "info" && files.size() == 1) {
        Variant info;
        PrintResult("GetRZMInfo", 0, publish->GetRZMInfo(Variant(), Variant(files[0]), &info));
        if (const auto got = InfoOf(info))
            PrintInfo(*got);
    } else if (command == "target") {
        Variant info;
        PrintResult("SetTarget", 0, batch->SetTarget(Variant(), Variant(), &info));
        if (const auto got = InfoOf(info))
            PrintInfo(*got);
    } else if (command == "container" && files.size() == 1) {
        Variant value;
        PrintResult("GetQLNSInfo", 0, batch->GetQLNSInfo(Variant(files[0]), &value));
        const auto* object = value.GetIf<Ptr<platform::IDispatch>>();
        if (const auto info = object ? object->As<IKzwQLNSInfo>() : nullptr) {
            Variant v;
            (void)info->get_VaultName(&v), Print("VaultName=" + Text(v));
            (void)info->get_AccountName(&v), Print("AccountName=" + Text(v));
            (void)info->get_ClientName(&v), Print("ClientName=" + Text(v));
            (void)info->get_ProjectName(&v), Print("ProjectName=" + Text(v));
            (void)info->get_IssueName(&v), Print("IssueName=" + Text(v));
            (void)info->get_DisciplineNames(&v);
            const auto* names = v.GetIf<Variant::Array>();
            Print(fmt::format("Disciplines={}", names ? names->size() : 0));
        }
    } else if (command == "discipline" && files.size() == 2) {
        windows.disciplineName = files[1];
        Variant name;
        Variant guid;
        PrintResult("AddDiscipline", 0,
                    batch->AddDiscipline(Variant(files[0]), &name, &guid, Variant(1)));
        Print("DisciplineName=" + Text(name));
        Print("DisciplineGuid=" + Text(guid));
    } else if (command == "batch") {
        Variant target;
        PrintResult("SetTarget", 0, batch->SetTarget(Variant(), Variant(), &target));
        const auto chosen = InfoOf(target);
        if (!chosen)
            return;
        Variant::Array infos;
        for (std::string file : files) {
            if (file == "!") {
                infos.emplace_back("not a description");
                continue;
            }
            const auto info = library.Make<IKzwRZMInfo>(netpublish::CLSID_KzwRZMInfo);
            std::string republished;
            if (const std::size_t equals = file.find('='); equals != std::string::npos) {
                republished = file.substr(0, equals);
                file.erase(0, equals + 1);
            }
            Variant value;
            (void)chosen->get_ContainerGuid(&value), (void)info->put_ContainerGuid(value);
            (void)chosen->get_RZMGuidBefore(&value), (void)info->put_RZMGuidBefore(value);
            (void)chosen->get_OrigDrawingFilename(&value);
            (void)info->put_OrigDrawingFilename(value);
            (void)info->put_PenSetFullPath(Variant(windows.penSet));
            Variant written;
            PrintResult("WriteRzm", 0,
                        publish->WriteRzm(Variant(std::string()), Variant(file),
                                          Variant(info.As<platform::IDispatch>()), &written));
            (void)info->put_TransRZMFilename(file == "-" ? Variant("gone.rzm") : written);
            // The batch send writes the republished document's identities into the file.
            if (!republished.empty()) {
                (void)info->put_IsRepublish(Variant(1));
                (void)info->put_RzmGuid(Variant(republished));
            }
            infos.emplace_back(info.As<platform::IDispatch>());
        }
        PrintResult("SendMultiRzm", 0, batch->SendMultiRzm(Variant(infos), nullptr));
        for (const Variant& element : infos) {
            if (const auto info = InfoOf(element))
                PrintInfo(*info);
        }
    } else if (command == "batchdialog") {
        const auto batchPub = library.Make<netpublish::IkzwBatchPub>(netpublish::CLSID_kzwBatchPub);
        HRESULT created = platform::E_FAIL;
        PrintResult("Create", 0, batchPub->Create(0, &created));
        for (const std::string& file : files) {
            std::int32_t index = -1;
            (void)batchPub->AddFile(file, &index);
            Print(fmt::format("AddFile {}", index));
        }
        std::int32_t result = 0;
        (void)batchPub->DoModal(&result);
        Print(fmt::format("DoModal {}", result));
        std::int32_t count = 0;
        (void)batchPub->get_ItemCount(&count);
        for (std::int32_t index = 0; index < count; ++index) {
            std::string sheet;
            std::string rzmGuid;
            (void)batchPub->GetItemSheetName(index, &sheet);
            (void)batchPub->GetItemRzmGuid(index, &rzmGuid);
            Print(fmt::format("item {} sheet={} rzm={}", index, sheet, rzmGuid));
        }
    } else if (command == "view" && files.size() == 2) {
        Variant value;
        PrintResult("GetRZMInfo", 0, publish->GetRZMInfo(Variant(), Variant(files[1]), &value));
        const auto info = InfoOf(value);
        if (!info)
            return;
        PrintResult("ViewRzm", 0, publish->ViewRzm(Variant(files[0]), value));
        Variant written;
        PrintResult("WriteRzm", 0,
                    publish->WriteRzm(Variant(std::string()), Variant(files[1]), value, &written));
        Print("RzmFilename=" + Text(written));
        Variant guid;
        PrintResult("SendRzm", 0, publish->SendRzm(written, value, &guid));
        Print("Sent=" + Text(guid));
        const std::pair<const char*, HRESULT (IKzwRZMInfo::*)(Variant*)> paper[] = {
            {"PaperWidth", &IKzwRZMInfo::get_PaperWidth},
            {"PaperHeight", &IKzwRZMInfo::get_PaperHeight},
            {"PaperUnits", &IKzwRZMInfo::get_PaperUnits},
            {"BorderRemoval", &IKzwRZMInfo::get_BorderRemoval},
            {"BorderSize", &IKzwRZMInfo::get_BorderSize},
            {"Alignment", &IKzwRZMInfo::get_Alignment},
        };
        for (const auto& [name, get] : paper) {
            Variant property;
            (void)(info.Get()->*get)(&property);
            Print(fmt::format("{}={}", name, Text(property)));
        }
    } else if (command == "wizard") {
        const auto wizard = publish.As<netpublish::IKzwNetPublish3>();
        for (const std::string& row : files) {
            Variant enabled;
            PrintResult("EnableTarget", peers::OptionNumber<std::int32_t>("row", row),
                        wizard->EnableTarget(Variant(peers::OptionNumber<std::int32_t>("row", row)),
                                             &enabled));
        }
        if (windows.title)
            PrintResult("SetTitle", 0, wizard->SetTitle(Variant(*windows.title)));
        Variant choice;
        PrintResult("RunPrintWizard", 0, wizard->RunPrintWizard(&choice));
        Print("Choice=" + Text(choice));
    } else {
        throw platform::Error(Usage);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The page settings are a real dialog, shown on the platform that the environment names; every
    // other window of publishing is answered from the command line, and shows nothing.
    QApplication application(argc, argv);
    platform::ui::SetOperatorPresent(false);
    return peers::RunConsoleProgram(argc, argv, [](std::span<char*> arguments) {
        ScriptedWindows windows;
        windows.host = "127.0.0.1";
        windows.user = "alice";
        std::vector<std::string> words;
        for (std::size_t at = 0; at < arguments.size(); ++at) {
            const std::string_view argument = arguments[at];
            if (argument.starts_with("--")) {
                if (at + 1 >= arguments.size())
                    throw platform::Error(Usage);
                const std::string value = arguments[++at];
                if (argument == "--host")
                    windows.host = value;
                else if (argument == "--user")
                    windows.user = value;
                else if (argument == "--choose")
                    windows.choices.push_back(value);
                else if (argument == "--answer")
                    windows.answers.push_back(value);
                else if (argument == "--cancel-step")
                    windows.cancelAtStep = peers::OptionNumber<std::uint64_t>(argument, value);
                else if (argument == "--cancel-upload")
                    windows.cancelUpload = value == "yes";
                else if (argument == "--pens")
                    windows.penSet = value;
                else if (argument == "--page")
                    windows.page = value;
                else if (argument == "--press")
                    windows.presses.push_back(value);
                else if (argument == "--title")
                    windows.title = value;
                else
                    throw platform::Error(Usage);
            } else {
                words.emplace_back(argument);
            }
        }
        const Library library;
        library.SetWindows(&windows);
        // The library shows its error lists itself; the operator reads each and closes it.
        QTimer errorLists;
        QObject::connect(&errorLists, &QTimer::timeout, [] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (auto* list = qobject_cast<QDialog*>(dialog);
                list && list->objectName() == "errorList") {
                Print("error list");
                list->reject();
            }
        });
        errorLists.start(20);
        platform::MessageSink* before = platform::SetMessageSink(&windows);
        Run(library, windows, words);
        platform::SetMessageSink(before);
        library.SetWindows(nullptr);
    });
}
