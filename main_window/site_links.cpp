/*
 * Builds the address of one of the three sites from its configured host and hands it to the shell
 * to open in the default program.
 */
#include "site_links.h"

#include <module1.h>
#include <navoreth/build_values.h>

#include <string_view>

namespace site_links {

std::u16string address(Site site)
{
    // Any value other than Official and Library gives the seminary host, so a new site needs its
    // own branch.
    const std::string_view host = site == Site::Official  ? build_values::siteOfficialHost
                                  : site == Site::Library ? build_values::siteLibraryHost
                                                          : build_values::siteSeminaryHost;
    std::u16string text = u"http://";
    text.append(host.begin(), host.end());  // host names are ASCII, checked at configure time
    text += u'/';
    return text;
}

void open(std::int32_t ownerWindow, Site site)
{
    Module1::ShellExecuteA(ownerWindow, u"open", address(site), nullptr, nullptr, Module1::SW_SHOWNORMAL);
}

}  // namespace site_links
