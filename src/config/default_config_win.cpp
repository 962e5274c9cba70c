#include <optional>

#include "config/default_config.hpp"
#include "config/default_config_win.hpp"
#include "text/utf.hpp"
#include "win/user_name.hpp"

namespace varnelo {
namespace {

std::optional<std::string> login_name() {
    // The first call only asks for the length, the terminating zero included.
    win::UserNameCall probe = win::get_user_name(0);
    if (probe.ok || !probe.buffer_too_small || probe.length == 0) return std::nullopt;
    win::UserNameCall call = win::get_user_name(probe.length);
    if (!call.ok) return std::nullopt;
    std::u16string_view units = call.units;
    if (!units.empty() && units.back() == u'\0') units.remove_suffix(1);
    return text::utf16_to_utf8(units);  // nothing for an unpaired surrogate
}

}  // namespace

std::string current_login_name() { return login_name().value_or("unknown"); }

AppConfig default_config() { return default_config_for(current_login_name()); }

}  // namespace varnelo
