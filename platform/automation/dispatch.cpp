/*
 * Makes one call on a control and either moves its result out or throws a RuntimeError with the
 * failing status, the control's name and the description.
 */
#include "dispatch.h"

#include "runtime_error.h"

#include <vector>

namespace automation {

Variant call(Dispatch& target, std::string_view source, DispId id, InvokeKind kind,
             std::initializer_list<Variant> args)
{
    const std::vector<Variant> list(args);
    InvokeResult result = target.invoke(id, kind, list);
    if (failed(result.status))
        throw RuntimeError(result.status, std::string(source), std::move(result.description));
    return std::move(result.value);
}

}  // namespace automation
