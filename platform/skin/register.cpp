/*
 * Ties each of the two program ids to a factory that builds the matching control from the site it
 * is given.
 */
#include "register.h"

#include "skin_control.h"
#include "skin_label.h"

namespace skin {

void registerControls(forms::ActiveXRegistry& registry)
{
    registry.add(kSkinProgId, [](const forms::ActiveXSite& site) { return std::make_unique<SkinControl>(site); });
    registry.add(kSkinLabelProgId,
                 [](const forms::ActiveXSite& site) { return std::make_unique<SkinLabelControl>(site); });
}

}  // namespace skin
