#pragma once
// Status codes of late-bound calls, with the values the program's controls
// and their callers share.

#include <cstdint>

namespace automation {

using HResult = std::int32_t;

inline constexpr HResult S_OK = 0;
inline constexpr HResult E_FAIL = static_cast<HResult>(0x80004005);
inline constexpr HResult E_OUTOFMEMORY = static_cast<HResult>(0x8007000E);
inline constexpr HResult DISP_E_MEMBERNOTFOUND = static_cast<HResult>(0x80020003);
inline constexpr HResult DISP_E_TYPEMISMATCH = static_cast<HResult>(0x80020005);
inline constexpr HResult DISP_E_BADPARAMCOUNT = static_cast<HResult>(0x8002000E);
inline constexpr HResult DISP_E_EXCEPTION = static_cast<HResult>(0x80020009);

constexpr bool failed(HResult status) { return status < 0; }

}  // namespace automation
