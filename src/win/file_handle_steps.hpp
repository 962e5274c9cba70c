#pragma once
// Steps taken on a file through a handle already open on it, so that they
// reach that very file (a link as the link), whatever its path names by now.

#include <cstdint>
#include <string>

#include "base/io_error.hpp"

namespace varnelo::win {

/// Sets the attributes of the file behind `handle` (0 is taken as "normal").
StepOutcome set_file_attributes(void* handle, std::uint32_t attributes);

/// Renames the file behind `handle` (opened with DELETE access) to `target`,
/// a full path in the system's form. With `replace`, a file there is
/// replaced; without it, the rename fails and that file stays.
StepOutcome rename_by_handle(void* handle, const std::wstring& target, bool replace);

/// Deletes the file behind `handle` (opened with DELETE access), read-only
/// or not. Where the system offers it, its name goes when `handle` closes,
/// even while another program still holds the file open; elsewhere it goes
/// when the last handle to the file closes. Other names of the file (hard
/// links) keep it, and its read-only flag.
StepOutcome delete_by_handle(void* handle);

}  // namespace varnelo::win
