#pragma once
// Reading and writing a whole file and removing a tree, free of any test
// framework: the tests' file support and the test package's runner both use
// them.

#include <string>

namespace varnelo::test {

/// Removes a file or a folder with everything in it, read-only files too;
/// absent is fine. False when it is still there afterwards.
bool remove_tree(const std::wstring& path);

/// Whole file as bytes, shared for reading and writing with others; nothing
/// when it cannot be read (and `*ok` false, when given).
std::string read_file(const std::wstring& path, bool* ok = nullptr);

/// Writes bytes as the whole file, creating missing parent folders.
void write_file(const std::wstring& path, const std::string& bytes);

}  // namespace varnelo::test
