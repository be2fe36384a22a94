// The session members that send a file in two phases around a chunked upload: phase 1 announces
// it, the parts go up, and phase 2 names the upload and says what the file is.
#include "qlnsclient/properties.h"
#include "qlnsclient/session.h"

namespace qlnsclient {

using namespace platform::results;

std::vector<std::string> Session::TwoPhaseUpload(const std::string& path,
                                                 const UploadPhases& phases)
{
    const auto writePhase = [&](QlnsValueStream& s, std::int32_t phase,
                                const std::string* uploadId) {
        s.WriteInt32(phase);
        if (uploadId)
            s.WriteString(*uploadId);
        for (const std::string& text : phases.shared)
            s.WriteString(text);
        if (const auto& own = uploadId ? phases.second : phases.first)
            own(s);
    };
    const auto state = State();
    QlnsValueStream stream(state);
    stream.ResetRepeatCount();
    Call(stream, *state, phases.op, [&](QlnsValueStream& s) { writePhase(s, 1, nullptr); });
    stream.ReadClosingInt32();
    const std::string uploadId = ChunkedUpload(stream, path, UploadChunkSize, ReportProgress());
    try {
        stream.OpenPostRequest();
        stream.ResetRepeatCount();
        Call(stream, *state, phases.op, [&](QlnsValueStream& s) { writePhase(s, 2, &uploadId); });
        std::vector<std::string> texts;
        for (int i = 0; i < phases.replyTexts; ++i)
            texts.push_back(stream.ReadString());
        if (phases.takeRest) {
            static_cast<void>(stream.ReadInt32()); // the closing int32 comes before the rest
            phases.takeRest(stream);
        } else {
            stream.ReadClosingInt32();
        }
        return texts;
    } catch (...) {
        AbortUploadAndRethrow(stream, uploadId);
    }
}

HRESULT Session::SyncPutRzm(const Variant& containerGuid, const Variant& discipline,
                            const Variant& rzmFileName, Variant* txtTime, Variant* rzmGuid)
{
    return Member([&] {
        const std::string path = TextOf(rzmFileName);
        auto reply = TwoPhaseUpload(
            path, {.op = "SyncPutRzm2",
                   .shared = {TextOf(containerGuid), TextOf(discipline)},
                   .second = [&](QlnsValueStream& s) { s.WriteString(BaseNameOf(path)); },
                   .replyTexts = 2});
        if (txtTime)
            *txtTime = Variant(std::move(reply[0]));
        if (rzmGuid)
            *rzmGuid = Variant(std::move(reply[1]));
    });
}

HRESULT Session::SyncPutTransferRzm(const Variant& rzmGuid, const Variant& transferRzm,
                                    Variant* txtTime)
{
    if (!txtTime)
        return E_POINTER;
    return Member([&] {
        const std::string path = TextOf(transferRzm);
        const std::string timeIn = TextOf(*txtTime);
        auto reply =
            TwoPhaseUpload(path, {.op = "SyncPutTransferRzm2",
                                  .shared = {TextOf(rzmGuid)},
                                  .second = [&](QlnsValueStream& s) { s.WriteString(timeIn); },
                                  .replyTexts = 1});
        *txtTime = Variant(std::move(reply[0]));
    });
}

HRESULT Session::PutRzm(const Variant& containerGuid, const Variant& discipline,
                        const Variant& insertAfter, const Variant& rzmFileName, Variant* rzmGuid)
{
    return Member([&] {
        const std::string after = TextOf(insertAfter);
        const std::string path = TextOf(rzmFileName);
        auto reply = TwoPhaseUpload(path, {.op = "PutRzm2",
                                           .shared = {TextOf(containerGuid), TextOf(discipline)},
                                           .second =
                                               [&](QlnsValueStream& s) {
                                                   s.WriteString(after);
                                                   s.WriteString(BaseNameOf(path));
                                               },
                                           .replyTexts = 1});
        if (rzmGuid)
            *rzmGuid = Variant(std::move(reply[0]));
    });
}

HRESULT Session::PutTransferRzm(const Variant& rzmGuid, const Variant& transferRzm)
{
    return Member([&] {
        TwoPhaseUpload(TextOf(transferRzm), {.op = "PutTransferRzm2", .shared = {TextOf(rzmGuid)}});
    });
}

HRESULT Session::PutSfd(const Variant& containerGuid, const Variant& sfdFileName,
                        const Variant& meta, Variant* sfdGuid)
{
    return Member([&] {
        auto reply = UploadSmallFormat("PutSfd2", containerGuid, sfdFileName, meta, 1);
        if (sfdGuid)
            *sfdGuid = Variant(std::move(reply[0]));
    });
}

HRESULT Session::SyncPutSfd(const Variant& containerGuid, const Variant& sfdFileName,
                            const Variant& meta, Variant* sfdTime, Variant* sfdGuid)
{
    return Member([&] {
        auto reply = UploadSmallFormat("SyncPutSfd2", containerGuid, sfdFileName, meta, 2);
        if (sfdTime)
            *sfdTime = Variant(std::move(reply[0]));
        if (sfdGuid)
            *sfdGuid = Variant(std::move(reply[1]));
    });
}

std::vector<std::string> Session::UploadSmallFormat(std::string_view op,
                                                    const Variant& containerGuid,
                                                    const Variant& sfdFileName, const Variant& meta,
                                                    int replyTexts)
{
    const std::string path = TextOf(sfdFileName);
    const std::string metaText = TextOf(meta);
    return TwoPhaseUpload(path, {.op = op,
                                 .shared = {TextOf(containerGuid)},
                                 .second =
                                     [&](QlnsValueStream& s) {
                                         s.WriteString(metaText);
                                         s.WriteString(BaseNameOf(path));
                                     },
                                 .replyTexts = replyTexts});
}

} // namespace qlnsclient
