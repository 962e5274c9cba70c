#pragma once
// The 32-bit exe's system-folder rule. On 64-bit Windows (x64 or ARM) every
// open of the system folder by a 32-bit process is sent to SysWOW64, which
// holds 32-bit twins of some programs and lacks others; through the Windows
// folder's Sysnative alias the 32-bit tool looks at and starts the files the
// 64-bit tool does.

#include <string>
#include <string_view>

namespace varnelo {

/// The path to open for the file `path` names as a 64-bit process sees it,
/// from a 32-bit process on 64-bit Windows: a path in `system_folder` (as
/// path names compare: letter case aside, either separator) is moved into
/// `native_folder`, the Sysnative alias. Every other path, and every path
/// when `native_folder` is empty, stays as it is.
std::string native_path(std::string_view path, std::string_view system_folder,
                        std::string_view native_folder);

/// The Sysnative alias a 32-bit process on 64-bit Windows (`wow64`) reaches
/// the native system folder through: "Sysnative" in the Windows folder.
/// Nothing for any other process, nor when the Windows folder is unknown
/// (empty), where a path on the current drive would be no alias.
std::string sysnative_folder(bool wow64, std::string_view windows_folder);

}  // namespace varnelo
