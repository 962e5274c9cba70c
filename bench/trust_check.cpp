#include "trust_check.hpp"

#include <memory>
#include <vector>

#include "common.hpp"
#include "config/read_config_file.hpp"
#include "config/store_win.hpp"

namespace varnelo::bench {

std::optional<TrustCheckCost> measure_trust_check(int passes) {
    ConfigFiles& files = windows_config_files();
    const std::string path(CONFIG_PATH);
    std::expected<std::unique_ptr<FileForReading>, IoError> file = files.open_for_reading(path);
    if (!file) return std::nullopt;
    TrustCheckCost cost;
    bool trusted = true;
    auto pass = [&] {
        double start = now_ms();
        trusted = !untrusted_config(files, path, **file).has_value();
        return now_ms() - start;
    };
    cost.first = pass();
    std::vector<double> times;
    for (int i = 0; i < passes; ++i) times.push_back(pass());
    cost.median = median(times);
    cost.passes = passes;
    cost.trusted = trusted;
    return cost;
}

}  // namespace varnelo::bench
