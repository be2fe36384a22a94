// The "yzo:" pages: what an address names, the merge of order data into a page before the browser
// sees it, and the form values that a page posts back into the order objects.
#pragma once

#include "platform/object.h"

#include <string>
#include <utility>
#include <vector>

namespace orderforms {

using platform::HRESULT;

using FormPairs = std::vector<std::pair<std::string, std::string>>;

struct Page {
    std::string bytes;
    std::string mimeType;
};

/// The kind of page that a form posts to, which decides where its values go.
enum class PostKind { None, Preview, DiskettePreview, Receipt };

PostKind PostKindOf(const std::string& address);

/// One per browser profile: relative addresses are taken from the last absolute one.
class PageProtocol {
public:
    /// The file path (or web address) that a "yzo:" address names; empty for another scheme.
    std::string Resolve(const std::string& address);

    /// Reads the page of a file and fills it. A web address is not read here: the browser's host
    /// fetches it and fills it.
    HRESULT Fetch(const std::string& address, Page& page);

    /// For HTML, fills the page's placeholders from its own data file in the data directory (the
    /// data file named as the page) and then from "WO.DAT" in the working directory.
    void Fill(const std::string& target, Page& page);

    /// Stores what a page of the running method posted to `address`: an order, or the work of a
    /// customizer. Fails when storing or writing fails.
    HRESULT Post(const std::string& address, const FormPairs& pairs);

    /// Whether a page at this address may post: one of the working directory's own pages.
    bool MayPost(const std::string& pageAddress);

private:
    std::string base_;
};

/// The handler class of "yzo:" addresses (CLSID_YzoPlugProt), as the hosted browser uses it.
struct IPageProtocol : platform::IUnknown {
    static constexpr auto Iid = platform::Guid::Of("{4C2E7B1A-9F3D-4E61-8A57-2D0B6C9E1F34}");

    virtual HRESULT Fetch(const std::string& address, Page* page) = 0;
    /// The file path or web address that a "yzo:" address names (S_FALSE and "" for none); a
    /// relative one is taken from the last absolute one.
    virtual HRESULT Resolve(const std::string& address, std::string* target) = 0;
    /// Fills a page fetched from the web as Fetch fills a file's.
    virtual HRESULT Fill(const std::string& target, Page* page) = 0;
    /// Stores what the page at `pageAddress` posted to `action`. S_FALSE, storing nothing, for a
    /// page that is not one of the working directory's own.
    virtual HRESULT Post(const std::string& pageAddress, const std::string& action,
                         const FormPairs& pairs) = 0;
};

class YzoPlugProt final : public platform::Object<IPageProtocol> {
public:
    HRESULT Fetch(const std::string& address, Page* page) override;
    HRESULT Resolve(const std::string& address, std::string* target) override;
    HRESULT Fill(const std::string& target, Page* page) override;
    HRESULT Post(const std::string& pageAddress, const std::string& action,
                 const FormPairs& pairs) override;

private:
    PageProtocol protocol_;
};

/// Whether a resolved target is a web address rather than a file.
bool IsWebAddress(std::string_view target);

/// The option list of an options file, for a select element.
std::string OptionList(const std::string& optionsFile);

} // namespace orderforms
