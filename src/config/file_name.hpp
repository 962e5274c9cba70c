#pragma once
// How messages name the configuration file.

#include <string>
#include <string_view>

namespace varnelo {

/// The file's path relative to the current folder when both are on the same
/// drive (or share), else the full path; folder names compare as path names
/// do (text/path.hpp), letter case aside.
std::string file_name_in_messages(std::string_view file_path, std::string_view current_folder);

}  // namespace varnelo
