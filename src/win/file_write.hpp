#pragma once
// Creating and writing a file.

#include <windows.h>

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

#include "log/io_error.hpp"

namespace varnelo::win {

/// Opens a file for writing, creating it or cutting it to zero length.
std::expected<HANDLE, IoError> create_truncate(const std::string& path);

/// One WriteFile call; the count of bytes it took.
std::expected<std::size_t, IoError> write_once(HANDLE file, std::string_view bytes);

/// Closes a handle opened here.
void close_file(HANDLE file);

}  // namespace varnelo::win
