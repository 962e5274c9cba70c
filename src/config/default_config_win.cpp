#include "config/default_config_win.hpp"
#include "config/default_config.hpp"
#include "win/user_name.hpp"

namespace varnelo {

std::string current_login_name() { return win::user_name().value_or("unknown"); }

AppConfig default_config() { return default_config_for(current_login_name()); }

}  // namespace varnelo
