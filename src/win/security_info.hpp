#pragma once
// Who owns a file or folder and who may do what to it, read from an open
// handle; the user the process runs as; an account's name for messages.

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "base/io_error.hpp"
#include "base/object_security.hpp"

namespace varnelo::win {

/// Owner and access list of what the handle holds (opened with READ_CONTROL).
std::expected<ObjectSecurity, IoError> security_of(void* handle);

/// Owner and access list of the folder at a path: of the entry itself, and,
/// when it is a link or junction, also of the folder it leads to.
std::expected<std::vector<ObjectSecurity>, IoError> folder_security(const std::string& path);

/// The SID string of the user the process's token stands for.
std::expected<std::string, IoError> process_user_sid();

/// "DOMAIN\name", or "name" for an account without a domain (Everyone).
std::expected<std::string, IoError> account_name(const std::string& sid);

}  // namespace varnelo::win
