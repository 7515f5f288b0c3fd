#pragma once
// The maker's three sites and the one operation that opens them, shared by
// Form1's site buttons and Form2's picture.

#include <cstdint>
#include <string>

namespace site_links {

enum class Site { Official, Library, Seminary };

// "http://" + host + "/".
std::u16string address(Site site);

// Asks the shell to open the site with `ownerWindow` (the clicked control's
// window) as owner. The shell's answer is not the program's concern.
void open(std::int32_t ownerWindow, Site site);

}  // namespace site_links
