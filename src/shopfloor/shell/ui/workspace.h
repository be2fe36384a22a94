// The open documents of the main frame, the kinds of document that it knows, and its commands.
// Features install themselves here; the frame only shows it. See docs/windows.md.
#pragma once

#include "platform/ui/command_table.h"
#include "platform/ui/file_prompts.h"
#include "shopfloor/shell/recent_files.h"
#include "shopfloor/shell/ui/document_window.h"

#include <QMdiArea>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace records {
class Image;
}

namespace shopfloor::shell {

class InfoBar;
class PenPalette;

struct DocumentKind {
    DocumentType type{};
    platform::ui::Label name{}; ///< In the New dialog and in file filters: "Job".
    std::string icon{};
    std::string extension{}; ///< ".job"; empty for a kind that has no files.
    /// The first four bytes of its files, if they have a mark. It counts for more than the name.
    std::uint32_t marker = 0;
    std::optional<RecentList> recent{};
    /// Where its file dialogs start.
    std::function<std::string()> folder{};
    /// A new document; null when the operator cancels. None: the kind is not offered under New.
    std::function<std::unique_ptr<DocumentWindow>()> create{};
    /// Throws when the file cannot be opened; null when the operator cancels or may not open it.
    std::function<std::unique_ptr<DocumentWindow>(const std::string& path)> open{};
};

/// What the small picture in the main toolbar plays.
enum class Clip {
    Idle = 428,
    Printing = 350,
    Converting = 352,
    Polling = 364,
    JobsFound = 365,
    Announcing = 471
};

class Workspace : public QMdiArea {
    Q_OBJECT
public:
    explicit Workspace(Station& station, QWidget* parent = nullptr);
    ~Workspace() override;

    Station& GetStation() const { return station_; }
    /// The frame's commands; the active document's table is asked first.
    platform::ui::CommandTable& Commands() { return commands_; }

    void Register(DocumentKind kind);
    const std::vector<DocumentKind>& Kinds() const { return kinds_; }
    const DocumentKind* Kind(DocumentType type) const;
    /// The kind that the file's marker or extension names, or none: then it is a drawing.
    const DocumentKind* NamedKindOfFile(const std::string& path) const;
    /// The filter, folder and extension for files of one kind.
    platform::ui::FilePrompt PromptFor(DocumentType type) const;

    /// Null when the operator cancels. Throws for a kind that cannot be created.
    DocumentWindow* New(DocumentType type);
    /// Opens a file as the kind that its marker or extension names, or brings up the window that
    /// has it open. Null when the operator cancels; throws on failure.
    DocumentWindow* Open(const std::string& path);
    /// Shows a window that was made some other way, and takes it over.
    DocumentWindow& Add(std::unique_ptr<DocumentWindow> document);

    /// What choosing an entry of a recent list does, for a list that is not of documents.
    void OnRecent(RecentList list, std::function<void(const std::string& path)> use);
    bool CanOpenRecent(RecentList list) const;
    /// An entry that fails leaves its list.
    void OpenRecent(RecentList list, const std::string& path);

    /// In the order in which they were opened.
    std::vector<DocumentWindow*> Documents() const;
    DocumentWindow* Active() const { return active_; }
    /// The window of this type that was active last, else null.
    DocumentWindow* Current(DocumentType type) const;
    DocumentWindow* Find(const std::string& path) const;

    template <class Window>
    std::vector<Window*> DocumentsOf() const
    {
        std::vector<Window*> found;
        for (DocumentWindow* document : Documents()) {
            if (auto* window = dynamic_cast<Window*>(document))
                found.push_back(window);
        }
        return found;
    }

    /// Brings a window to the front, restored if it was minimised.
    void Activate(DocumentWindow& document);
    void Minimise(DocumentWindow& document);
    void Maximise(DocumentWindow& document);
    /// The windows share the workspace, as they do from the start, until the operator moves one.
    void Tile();
    void Cascade();
    /// Blinks a window's title three times.
    void Flash(DocumentWindow& document);
    /// False when the window refuses. A closed window is deleted by the event loop.
    bool Close(DocumentWindow& document);
    /// Closes without a question, and whatever work is going on: for the window's own maker.
    void Discard(DocumentWindow& document);

    bool IsBusy() const;
    /// Asks every document, and only then closes them all.
    bool CloseAll();
    /// While CloseAll asks: whether a question that each window of a kind would ask on closing
    /// was answered for all of them, so that it is asked only once.
    bool AnsweredForAll(std::string_view question) const;
    void AnswerForAll(std::string_view question);
    /// For an end that cannot be refused: saves what has changed, if need be as "Untitled" in its
    /// kind's folder.
    void CloseAllUnasked();

    /// The frame docks the bar and owns it.
    void SetInfoBar(InfoBar* bar);
    void ClearInfoBar();
    void ShowImageInInfoBar(const records::Image& drawing);
    void ShowItemInInfoBar(const std::string& jobPath);
    void ShowPenViewInInfoBar(PenPalette& palette, QObject& holder);
    void SetInfoBarValue(int pattern);
    /// The print command of windows whose pages are what the information bar shows.
    void PrintInfoBar();
    void PreviewInfoBar();

    /// The text of the status bar's first pane; empty for none.
    void SetStatusText(const platform::ui::Label& text) { emit StatusTextSet(text); }
    void PlayAnimationClip(Clip clip) { emit ClipRequested(clip); }

signals:
    /// Before the window is first shown: the moment for another feature to add commands to it.
    void DocumentAdded(shopfloor::shell::DocumentWindow* document);
    /// The window has left the workspace, but still exists.
    void DocumentClosed(shopfloor::shell::DocumentWindow* document);
    void ActiveChanged();
    /// The operator has changed settings, and the station has loaded them.
    void SettingsChanged();
    void InfoBarSet(QWidget* bar);
    void StatusTextSet(const QString& text);
    void ClipRequested(shopfloor::shell::Clip clip);

private:
    friend class DocumentWindow;

    const DocumentKind* KindOfFile(const std::string& path) const;
    void Remember(const DocumentWindow& document);
    bool Release(DocumentWindow& document);
    void SetActive(DocumentWindow* document);
    void Place(QMdiSubWindow& frame);
    void Arrange();
    void Rescue(DocumentWindow& document);

    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    Station& station_;
    QStyle* windowStyle_;
    platform::ui::CommandTable commands_;
    std::vector<DocumentKind> kinds_;
    std::map<RecentList, std::function<void(const std::string&)>> recentUses_;
    std::vector<DocumentWindow*> documents_;
    std::vector<DocumentWindow*> byLastUse_;
    DocumentWindow* active_ = nullptr;
    DocumentWindow* discarding_ = nullptr;
    QPointer<QWidget> infoBar_;
    std::optional<std::set<std::string, std::less<>>> answeredForAll_;
    bool tiled_ = true;
    bool arranging_ = false;
    bool dragging_ = false;
};

} // namespace shopfloor::shell
