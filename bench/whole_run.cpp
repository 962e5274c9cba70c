#include "whole_run.hpp"

#include <windows.h>

#include "common.hpp"
#include "folder_plan.hpp"

namespace varnelo::bench {
namespace {

constexpr wchar_t CONFIG_DIR_W[] = L"C:\\ProgramData\\brenwick\\Varnelo";
constexpr wchar_t CONFIG_FILE_W[] = L"C:\\ProgramData\\brenwick\\Varnelo\\config.yml";

std::string yaml_single_quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

}  // namespace

std::string config_text(const std::wstring& editor, const std::wstring& folder) {
    std::string text = "cimco_path: " + yaml_single_quoted(utf8(editor)) + "\n";
    text += "fallback_program: notepad\n";
    text += "output_path: " + yaml_single_quoted(utf8(folder)) + "\n";
    text += "support_extensions:\n";
    for (const std::string& ext : ACCEPTED) text += "- " + ext + "\n";
    text += "autoclose: true\n";
    return text;
}

ConfigGuard::ConfigGuard() : saved_(read_whole_file(CONFIG_FILE_W)) {}

ConfigGuard::~ConfigGuard() {
    if (saved_)
        write_whole_file(CONFIG_FILE_W, *saved_);
    else
        DeleteFileW(CONFIG_FILE_W);
}

bool ConfigGuard::use(const std::string& text) {
    CreateDirectoryW(L"C:\\ProgramData", nullptr);
    CreateDirectoryW(L"C:\\ProgramData\\brenwick", nullptr);
    CreateDirectoryW(CONFIG_DIR_W, nullptr);
    return write_whole_file(CONFIG_FILE_W, text);
}

}  // namespace varnelo::bench
