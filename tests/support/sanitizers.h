// Whether the tests were built under the address sanitizer, whichever
// compiler built them (g++ says so with a macro, clang through
// __has_feature). Its shadow memory reserves terabytes of address space, so
// a test that limits a child's address space cannot run there.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define SCENARIO_UNDER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SCENARIO_UNDER_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef SCENARIO_UNDER_ADDRESS_SANITIZER
#define SCENARIO_UNDER_ADDRESS_SANITIZER 0
#endif

namespace scenario::testing {
inline constexpr bool kUnderAddressSanitizer = SCENARIO_UNDER_ADDRESS_SANITIZER != 0;
}  // namespace scenario::testing
