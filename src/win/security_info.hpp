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

/// Owner and access list as a security descriptor (self-relative or
/// absolute) holds them. A descriptor of which any part cannot be read (an
/// invalid SID, an entry too short for its SID or of a kind the trust rule
/// does not know) is refused, never read in part.
std::expected<ObjectSecurity, IoError> read_descriptor(void* descriptor);

/// Owner and access list of what the handle holds (opened with READ_CONTROL),
/// through read_descriptor.
std::expected<ObjectSecurity, IoError> security_of(void* handle);

/// Owner and access list of the folder at a path: of the entry itself, and,
/// when it is a link or junction, also of the folder it leads to. Refused
/// when whether it is a link cannot be told.
std::expected<std::vector<ObjectSecurity>, IoError> folder_security(const std::string& path);

/// The SID string of the user the process's token stands for.
std::expected<std::string, IoError> process_user_sid();

/// "DOMAIN\name", or "name" for an account without a domain (Everyone).
std::expected<std::string, IoError> account_name(const std::string& sid);

}  // namespace varnelo::win
