#include "win/wide.hpp"

#include "text/utf.hpp"

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows wide strings are UTF-16");

namespace varnelo::win {

std::wstring to_wide(std::string_view utf8) {
    std::u16string u = text::utf8_to_utf16(utf8);
    return std::wstring(u.begin(), u.end());
}

std::string from_wide(std::wstring_view wide) { return text::utf16_to_utf8_lossy(as_utf16(wide)); }

std::u16string_view as_utf16(std::wstring_view wide) {
    return {reinterpret_cast<const char16_t*>(wide.data()), wide.size()};
}

}  // namespace varnelo::win
