#include "xml/markupread/xml_parser.h"

#include "platform/text.h"
#include "xml/markupread/xml_memory_read.h"

#include <algorithm>

namespace markupread {
namespace {

bool StartsName(char c)
{
    return platform::IsLetter(c) || c == '_' || c == ':';
}

bool ContinuesName(char c)
{
    return StartsName(c) || platform::IsDigit(c) || c == '-' || c == '.' || c == '\xB7';
}

bool HasEntities(std::string_view text)
{
    return text.find('&') != text.npos;
}

class Parser {
public:
    Parser(XMLMemoryRead& tree, std::string_view document) : tree_(tree), rest_(document) {}

    bool Run()
    {
        State state = State::Markup;
        while (state != State::Done && state != State::Failed && SkipSpace()) {
            state = state == State::Markup ? Markup() : state == State::Tag ? Tag() : Content();
        }
        return state != State::Failed;
    }

private:
    enum class State { Markup, Tag, Content, Done, Failed };

    State Markup()
    {
        if (!Accept('<') || rest_.empty())
            return State::Failed;
        if (Accept('!'))
            return SkipNested();
        if (Accept('?')) {
            TakeUntil('>');
            return Accept('>') ? State::Markup : State::Failed;
        }
        if (Accept('/'))
            return EndTag();
        if (!AtName())
            return State::Failed;
        last_ = tree_.MakeTag(TakeName(), depth_++);
        return State::Tag;
    }

    /// Passes over a comment, a document type or a CDATA section.
    State SkipNested()
    {
        for (std::size_t open = 1; !rest_.empty();) {
            const char c = Take(1).front();
            if (c == '<')
                ++open;
            else if (c == '>' && --open == 0)
                return State::Markup;
        }
        return State::Failed;
    }

    State EndTag()
    {
        const bool anonymous = Accept('>');
        if (!anonymous && !AtName())
            return State::Markup;
        if (depth_ == 0)
            return State::Failed;
        if (last_->level > --depth_)
            last_ = tree_.GoParentTag();
        if (depth_ == 0)
            return State::Done;
        if (anonymous)
            return State::Content;
        TakeName();
        return Accept('>') ? State::Markup : State::Failed;
    }

    State Tag()
    {
        if (Accept('>'))
            return State::Content;
        if (!Accept('/'))
            return Attribute() ? State::Tag : State::Failed;
        if (!Accept('>'))
            return State::Tag;
        --depth_;
        return State::Content;
    }

    bool Attribute()
    {
        if (!AtName())
            return false;
        tree_.MakeAttributeName(TakeName());
        if (!SkipSpace() || !Accept('=') || !SkipSpace())
            return false;
        const char quote = rest_.front();
        if (!Accept('"') && !Accept('\''))
            return false;
        const std::string_view value = TakeUntil(quote);
        tree_.MakeAttributeValue(value, HasEntities(value));
        return Accept(quote);
    }

    State Content()
    {
        if (const std::string_view text = TakeUntil('<'); !text.empty())
            tree_.MakeCharacterData(text, HasEntities(text));
        return State::Markup;
    }

    /// False at the end of the input.
    bool SkipSpace()
    {
        rest_ = platform::TrimLeft(rest_, " \t\r\n");
        return !rest_.empty();
    }

    bool Accept(char c)
    {
        const bool there = rest_.starts_with(c);
        rest_.remove_prefix(there ? 1 : 0);
        return there;
    }

    std::string_view Take(std::size_t count)
    {
        const std::string_view taken = rest_.substr(0, count);
        rest_.remove_prefix(taken.size());
        return taken;
    }

    bool AtName() const { return !rest_.empty() && StartsName(rest_.front()); }
    std::string_view TakeUntil(char c) { return Take(rest_.find(c)); }
    std::string_view TakeName()
    {
        return Take(std::ranges::find_if_not(rest_, ContinuesName) - rest_.begin());
    }

    XMLMemoryRead& tree_;
    std::string_view rest_;
    std::uint32_t depth_ = 0; ///< the number of open elements
    XML_TAG* last_ = nullptr; ///< the tree's insertion point
};

} // namespace

bool ParseInto(XMLMemoryRead& tree, std::string_view document)
{
    return Parser(tree, document).Run();
}

} // namespace markupread
