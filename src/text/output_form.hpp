#pragma once
// How text reaches a standard stream: the console's own wide-character
// output, or the UTF-8 bytes as they are.

namespace varnelo {

enum class OutputForm { WideConsole, Utf8Bytes };

/// A console always gets wide characters, whatever its output code page: the
/// legacy console set to UTF-8 (65001) counts characters where WriteFile
/// reports bytes, and the write loop would send the tail of a line again.
/// Files and pipes get the bytes unchanged.
constexpr OutputForm output_form(bool stream_is_console) {
    return stream_is_console ? OutputForm::WideConsole : OutputForm::Utf8Bytes;
}

}  // namespace varnelo
