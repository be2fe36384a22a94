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

    /// Reads the page and, for HTML, fills its placeholders from its own data file in the data
    /// directory and then from "WO.DAT" in the working directory.
    HRESULT Fetch(const std::string& address, Page& page);

    /// Stores what a page of the running method posted to `address`: an order, or the work of a
    /// customizer. Fails when storing or writing fails.
    HRESULT Post(const std::string& address, const FormPairs& pairs);

    /// Whether a page at this address may post: one of the working directory's own pages.
    bool MayPost(const std::string& pageAddress);

    const std::string& BaseLocation() const { return base_; }

private:
    std::string base_;
};

/// The handler class of "yzo:" addresses (CLSID_YzoPlugProt), as the hosted browser uses it.
struct IPageProtocol : platform::IUnknown {
    static constexpr auto Iid = platform::Guid::Of("{4C2E7B1A-9F3D-4E61-8A57-2D0B6C9E1F34}");

    virtual HRESULT Fetch(const std::string& address, Page* page) = 0;
    /// Stores what the page at `pageAddress` posted to `action`. S_FALSE, storing nothing, for a
    /// page that is not one of the working directory's own.
    virtual HRESULT Post(const std::string& pageAddress, const std::string& action,
                         const FormPairs& pairs) = 0;
};

class PageProtocolObject final : public platform::Object<IPageProtocol> {
public:
    HRESULT Fetch(const std::string& address, Page* page) override;
    HRESULT Post(const std::string& pageAddress, const std::string& action,
                 const FormPairs& pairs) override;

private:
    PageProtocol protocol_;
};

/// The option list of an options file, for a select element.
std::string OptionList(const std::string& optionsFile);

} // namespace orderforms
