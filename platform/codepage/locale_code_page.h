#pragma once
// Which ANSI code page a system with a given locale has. Windows ties the
// code page to the user's language; a system whose locale is UTF-8 uses UTF-8
// itself for what the ANSI entry points receive.

#include <string_view>

namespace codepage {

inline constexpr int kUtf8 = 65001;
inline constexpr int kWesternEuropean = 1252;

// `locale` in the POSIX form language[_territory][.codeset][@modifier],
// e.g. "ar_SA", "ar_SA.UTF-8", "C". Unknown languages get 1252.
int codePageForLocale(std::string_view locale);

// The locale that governs character types: LC_ALL, LC_CTYPE, then LANG, the
// first one set and not empty; "C" when none is.
std::string_view characterTypeLocale();

}  // namespace codepage
