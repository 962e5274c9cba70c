#include "config/default_config.hpp"

namespace varnelo {

AppConfig default_config_for(std::string_view login_name) {
    AppConfig config;
    config.cimco_path = "C:\\CIMCO\\CIMCOEdit8\\CIMCOEdit.exe";
    config.fallback_program = "notepad";
    config.output_path = "Z:\\Creo Settings TQR\\" + std::string(login_name) + "_6_0\\NC_OUT";
    config.support_extensions = {"nc", "eia", "mpf", "spf", "tap", "pbg", "h"};
    config.autoclose = false;
    return config;
}

}  // namespace varnelo
