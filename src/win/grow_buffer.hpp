#pragma once
// Reading text from a W function that fills a caller's buffer: the buffer
// grows until the text fits. For the Win32 layer's own files only.

#include <algorithm>
#include <cstddef>
#include <expected>
#include <string>
#include <vector>

#include "base/io_error.hpp"
#include "win/os_error.hpp"
#include "win/wide.hpp"

namespace varnelo::win {

/// `call(buffer, size)` fills the buffer and returns the count of characters
/// written (no terminator), 0 on failure (the system's error then), or, when
/// the buffer is too small, a count of at least `size` (the size needed, or
/// the size given).
template <class Call>
std::expected<std::wstring, IoError> read_growing(Call call, std::size_t first_size = 261) {
    std::vector<wchar_t> buffer(first_size);
    // A text that keeps growing between calls gets a few tries, not an endless loop.
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::size_t n = call(buffer.data(), buffer.size());
        if (n == 0) return std::unexpected(last_os_error());
        if (n < buffer.size()) return std::wstring(buffer.data(), n);
        buffer.resize(std::max(n + 1, buffer.size() * 2));
    }
    return std::unexpected(IoError::fixed(ErrorKind::Other, "the text kept growing"));
}

/// The same, as UTF-8.
template <class Call>
std::expected<std::string, IoError> read_growing_utf8(Call call) {
    std::expected<std::wstring, IoError> text = read_growing(call);
    if (!text) return std::unexpected(text.error());
    return from_wide(*text);
}

}  // namespace varnelo::win
