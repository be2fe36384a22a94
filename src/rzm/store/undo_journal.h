// Makes the changes of one writer to a layered document all-or-nothing against a writer that is
// killed or loses power. Blocks are moved in place and the directory is written last, so a file
// left in the middle of a change is not a document. Before a byte of the file as it was at the
// start of the session is overwritten or cut away, it is copied to a journal beside the document
// and the journal is made durable; the session ends by making the document durable and removing
// the journal. The next opener that finds a journal puts the kept bytes back and cuts the file to
// its old size: the document is again exactly as it was before the session that did not finish.
// Its writer holds the journal locked, so that a journal of a document moved away from this name
// while it is being written is never taken for one left behind. One that is older than the
// document under its name was left by a file since deleted, and is dropped.
//
// Journal: a 36-byte head ("RZMUNDO", 0; u64 size of the document before the session; u64
// device and u64 inode of the document; u32 CRC-32 of the 32 bytes before it), then records of
// u64 offset, u32 length, the bytes, and a u32 CRC-32 over offset, length and bytes. All
// little-endian. A torn last record was never followed by a change of the bytes it keeps.
#pragma once

#include "platform/file.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace rzm {

class UndoJournal {
public:
    /// The journal of a document: a name beside it that folder listings leave out.
    static std::string PathFor(const std::string& document);
    static bool ExistsFor(const std::string& document);
    /// The journal that may belong to an open document: the one by its name or, for a file of
    /// several names, one made under another of them in its folder.
    static std::optional<std::string> Find(const platform::File& document);
    /// Puts back the document that a writer left in the middle of a change, and removes the
    /// journal. Nothing when there is none; a journal left for another file under this name
    /// is removed. False when a live writer holds the journal: then it is another file's (this
    /// one's caller holds the document open for writing and locked) and stays as it is. Throws
    /// platform::Error, leaving the journal for the next attempt.
    static bool Recover(platform::File& document);

    // A session of changes to `document`, which is open for writing and locked against every
    // other opener.

    /// Keeps the bytes of [from, to) that the document had at the start of the session and that
    /// are not kept yet; the first call starts the journal. Call before changing them. Throws
    /// platform::Error, with the document unchanged.
    void Keep(platform::File& document, std::uint64_t from, std::uint64_t to);
    /// Makes the document durable and ends the session: the changes stay.
    void Commit(platform::File& document);
    /// Puts the document back as it was at the start of the session.
    void Rollback(platform::File& document);

    bool Started() const { return journal_.has_value(); }

private:
    void Start(const platform::File& document);
    void KeepRange(const platform::File& document, std::uint64_t from, std::uint64_t to);
    static void PutBack(const platform::File& journal, const std::string& path,
                        platform::File& document);

    std::optional<platform::File> journal_;
    std::string path_;
    std::uint64_t originalSize_ = 0;
    /// Ranges of the original file already in the journal: start to end, disjoint.
    std::map<std::uint64_t, std::uint64_t> kept_;
};

} // namespace rzm
