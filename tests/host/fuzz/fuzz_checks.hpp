#pragma once
// Small helpers shared by the fuzz targets: stopping with a message that says
// what broke, and a UTF-8 check of their own, so that a target never vouches
// for the code under test with that same code.

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace varnelo::test {

/// Prints what went wrong and aborts, which libFuzzer reports as a finding.
[[noreturn]] inline void fuzz_fail(std::string_view what, std::string_view detail) {
    std::fprintf(stderr, "FUZZ CHECK FAILED: %.*s\n  [%.*s]\n", int(what.size()), what.data(),
                 int(detail.size()), detail.data());
    std::fflush(stderr);
    std::abort();
}

inline void fuzz_check(bool ok, std::string_view what, std::string_view detail) {
    if (!ok) fuzz_fail(what, detail);
}

/// Well-formed UTF-8: shortest forms only, no surrogates, nothing past U+10FFFF.
inline bool well_formed_utf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        std::size_t len;
        char32_t cp;
        if (b < 0x80) {
            ++i;
            continue;
        } else if (b >= 0xC2 && b <= 0xDF) {
            len = 2, cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3, cp = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4, cp = b & 0x07;
        } else {
            return false;
        }
        if (s.size() - i < len) return false;
        for (std::size_t k = 1; k < len; ++k) {
            unsigned char c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        if ((len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

}  // namespace varnelo::test
