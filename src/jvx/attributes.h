// Reading attributes takes two calls: a request that describes the answer, and its fetch.
#pragma once

#include "jvx/connection.h"

#include <span>

namespace jvx {

using AttributeIds = std::span<const int>;

/// A caller's arrays, checked to be there. With several instances, `values` and `results` are that
/// many times as long as `ids`.
struct AttributeRequest {
    AttributeRequest(int count, const int* idArray, void* const* valueArray, int* resultArray);

    AttributeIds ids;
    void* const* values;
    int* results;
};

/// Throws Refusal unless there is at least one.
AttributeIds RequireIds(int count, const int* ids);

/// Attributes travel as two lists, each in the caller's order.
struct AttributeLists {
    /// A list that has attributes begins with the `keys`.
    explicit AttributeLists(AttributeIds ids, const rpc::Integers& keys = {});

    rpc::Integers integers;
    rpc::Integers texts;
    int integerCount = 0;
    int textCount = 0;
};

/// What a request answers. Only the server knows what r2 to r6 mean.
struct Descriptor {
    int characters = 0;
    int r2 = 0, r3 = 0, r4 = 0, r5 = 0, r6 = 0;

    static Descriptor ReadFrom(rpc::ValueReader& reply);
};

/// Whether NoValue makes a row's result JVX_EATTR_RESULT.
enum class Missing { IsFine, Fails };

/// Rows of attributes, all fetched at once.
class ResultSet {
public:
    /// Throws Refusal, with JVX_EFAIL for an answer that contradicts itself.
    ResultSet(const JvxSession& session, const Descriptor& descriptor, int rows, AttributeIds ids);

    int Rows() const { return static_cast<int>(cells_.size() / ids_.size()); }

    /// Hands out a row from the attribute `first` on, and returns JVX_OK or JVX_EATTR_RESULT.
    int Deliver(int row, void* const* values, int* results, Missing missing,
                std::size_t first = 0) const;

private:
    struct Cell {
        int result = JVX_OK;
        int integer = 0;
        std::u16string text;
    };

    rpc::Integers ids_;
    std::vector<Cell> cells_;
};

/// One row. `subject` is what the procedure takes between the session and the lists.
int ReadAttributes(const JvxSession& session, Procedure procedure, rpc::Values subject,
                   const AttributeRequest& request);
ResultSet Enumerate(const JvxSession& session, Procedure procedure, rpc::Values subject,
                    AttributeIds ids);

int ReadLocationAttributes(const JvxSession& session, std::u16string_view path,
                           const AttributeRequest& request);
void ReadSessionsOfUser(const JvxSession& session, int user, std::span<int> sessions);
int SetJobAttributes(const JvxSession& session, int job, const AttributeRequest& request);

/// Puts the two result lists that end a store's reply back into the caller's order. An attribute
/// without a value pointer gets JVX_EPARAM.
int DeliverStoreResults(rpc::ValueReader& reply, const AttributeRequest& request, int instances);

} // namespace jvx
