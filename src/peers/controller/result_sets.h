// The answers to requests for attributes, kept until their client fetches them.
#pragma once

#include "jvx/rpc/procedures.h"
#include "peers/controller/controller_state.h"

namespace peers {

class ResultSets {
public:
    /// Gives the reply to the request: its descriptor and the result code. An attribute that a row
    /// lacks gets JVX_EATTRID.
    jvx::rpc::Values Keep(const std::vector<Attributes>& rows, std::span<const int> integerIds,
                          std::span<const int> textIds);
    /// The reply to a fetch, which names the set by the third word of its descriptor.
    jvx::rpc::Values Fetch(int key);

private:
    std::map<int, jvx::rpc::Values> waiting_;
    int lastKey_ = 0;
};

} // namespace peers
