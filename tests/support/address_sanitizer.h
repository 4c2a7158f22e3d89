#pragma once

namespace hayakuchi::testsupport {

// Whether this build runs under AddressSanitizer, whose large allocations take seconds: limits
// on how soon something is heard get more room there.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool UnderAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool UnderAddressSanitizer = true;
#else
inline constexpr bool UnderAddressSanitizer = false;
#endif
#else
inline constexpr bool UnderAddressSanitizer = false;
#endif

} // namespace hayakuchi::testsupport
