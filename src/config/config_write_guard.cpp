#include "config/config_write_guard.hpp"

namespace varnelo {

std::mutex& config_write_guard() {
    static std::mutex guard;
    return guard;
}

}  // namespace varnelo
