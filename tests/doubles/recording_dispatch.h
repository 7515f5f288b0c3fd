#pragma once
// A player stand-in that records every late-bound call it receives and can be
// told to fail at the n-th call.

#include <automation/dispatch.h>

#include <optional>
#include <vector>

namespace doubles {

struct RecordedCall {
    automation::DispId id;
    automation::InvokeKind kind;
    std::vector<automation::Variant> args;
    bool operator==(const RecordedCall&) const = default;
};

class RecordingDispatch : public automation::Dispatch {
public:
    automation::InvokeResult invoke(automation::DispId id, automation::InvokeKind kind,
                                    std::span<const automation::Variant> args) override
    {
        calls.push_back({id, kind, {args.begin(), args.end()}});
        if (failAtCall && calls.size() == *failAtCall)
            return automation::InvokeResult::failure(automation::E_FAIL, "refused by the test");
        return automation::InvokeResult::ok();
    }

    std::vector<RecordedCall> calls;
    std::optional<std::size_t> failAtCall;  // 1-based
};

}  // namespace doubles
