// Serves the batch publishing object's class with one that keeps a copy of each file that it is
// given, in "published" in the station folder, and answers its dialog as BATCH_ANSWER says (1 by
// default). It takes no file whose name holds BATCH_REFUSE, and with BATCH_FAIL=DoModal its dialog
// fails.
#include "platform/class_table.h"
#include "platform/error_info.h"
#include "platform/export.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/station.h"
#include "platform/text.h"
#include "shopfloor/output/publishing/batch_publisher.h"

#include <cstdlib>

using namespace platform;
using shopfloor::output::IkzwBatchPub;

namespace {

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

class RecordingBatchPub final : public Object<IkzwBatchPub> {
public:
    HRESULT Create(std::int32_t, HRESULT* result) override
    {
        created_ = true;
        *result = S_OK;
        return S_OK;
    }
    HRESULT AddFile(const std::string& file, std::int32_t* index) override
    {
        const std::string refused = Environment("BATCH_REFUSE");
        *index = -1;
        if (!created_ || !FileExists(file) ||
            (!refused.empty() && FileNameOf(file).find(refused) != std::string::npos))
            return S_OK;
        const std::string kept = JoinPath(StationFolder(), "published");
        CreateFolders(kept);
        CopyFile(file, JoinPath(kept, FileNameOf(file)));
        *index = static_cast<std::int32_t>(files_.size());
        files_.push_back(file);
        return S_OK;
    }
    HRESULT DoModal(std::int32_t* result) override
    {
        if (Environment("BATCH_FAIL") == "DoModal") {
            SetErrorInfo(MakeErrorInfo("RecordingBatchPub", "The service is down."));
            return static_cast<HRESULT>(0x80004005);
        }
        const std::string answer = Environment("BATCH_ANSWER");
        *result = answer.empty() ? 1 : std::atoi(answer.c_str());
        return S_OK;
    }
    HRESULT get_ItemCount(std::int32_t* count) override
    {
        *count = static_cast<std::int32_t>(files_.size());
        return S_OK;
    }
    HRESULT GetItemSheetName(std::int32_t index, std::string* text) override
    {
        return Item(index, text, "Sheet");
    }
    HRESULT GetItemDescription(std::int32_t index, std::string* text) override
    {
        return Item(index, text, "About");
    }
    HRESULT GetItemDiscipline(std::int32_t index, std::string* text) override
    {
        return Item(index, text, "Civil");
    }
    HRESULT GetItemDiscGuid(std::int32_t index, std::string* text) override
    {
        return Item(index, text, "{D15C}");
    }
    HRESULT GetItemRzmGuid(std::int32_t index, std::string* text) override
    {
        return Item(index, text, "{DOC}");
    }
    HRESULT GetContainerGuid(std::string* guid) override
    {
        *guid = "{C0117A1E-0000-0000-0000-000000000001}";
        return S_OK;
    }
    HRESULT GetIndexFromFilename(const std::string& file, std::int32_t* index) override
    {
        *index = -1;
        for (std::size_t item = 0; item < files_.size() && *index < 0; ++item) {
            if (EqualsNoCase(files_[item], file))
                *index = static_cast<std::int32_t>(item);
        }
        return S_OK;
    }

private:
    /// "<what> <index>".
    HRESULT Item(std::int32_t index, std::string* text, std::string_view what) const
    {
        if (index < 0 || static_cast<std::size_t>(index) >= files_.size())
            return static_cast<HRESULT>(0xC0020016);
        *text = std::string(what) + " " + std::to_string(index);
        return S_OK;
    }

    bool created_ = false;
    std::vector<std::string> files_;
};

const ClassServer server("RecordingBatchPub", liveObjectsOfModule,
                         {{shopfloor::output::CLSID_kzwBatchPub, "RecordingBatchPub.1",
                           "RecordingBatchPub", "Recording batch publisher",
                           &CreateObject<RecordingBatchPub>}});

} // namespace

SHOPFLOOR_EXPORT HRESULT DllGetClassObject(const Guid& clsid, const Guid& iid, void** object)
{
    return server.GetClassObject(clsid, iid, object);
}

SHOPFLOOR_EXPORT HRESULT DllCanUnloadNow()
{
    return server.CanUnloadNow();
}
