#include <atomic>

#include "log/console_logger.hpp"
#include "log/stdout_log_win.hpp"
#include "win/console.hpp"
#include "win/console_styles.hpp"
#include "win/environment.hpp"
#include "win/wide.hpp"

namespace varnelo {
namespace {

enum InstallState : int { NOT_INSTALLED, INSTALLING, INSTALLED };

std::atomic<int> install_state{NOT_INSTALLED};
std::atomic<ConsoleLogger*> installed_logger{nullptr};

// Standard output as the logger sees it, with the console attributes saved
// at set-up for consoles that refused ANSI processing.
class StdoutOutput final : public LogOutput {
public:
    StdoutOutput(void* stream, std::uint16_t saved_attributes)
        : stream_(stream), saved_attributes_(saved_attributes) {}

    bool write(std::string_view utf8) override {
        return win::write_stream(stream_, utf8).has_value();
    }

    bool write_with_attributes(const StyledText& pieces) override {
        return win::write_with_attributes(stream_, pieces, saved_attributes_).has_value();
    }

    std::optional<std::string> environment(std::string_view name) override {
        return win::environment_variable(win::to_wide(name));
    }

private:
    void* stream_;
    std::uint16_t saved_attributes_;
};

}  // namespace

void init_logger(bool debug) {
    int expected = NOT_INSTALLED;
    if (!install_state.compare_exchange_strong(expected, INSTALLING)) return;

    const LogLevel threshold = debug ? LogLevel::Debug : LogLevel::Info;
    void* out = win::standard_output();
    ConsoleSetup setup;
    std::uint16_t saved = 0;
    setup.has_output = out != nullptr;
    if (out) {
        setup.stdout_is_terminal = win::is_terminal(out);
        // Whatever the colour mode: the decision waits for the first record.
        if (std::optional<std::uint16_t> refused = win::prepare_for_styles(out)) {
            saved = *refused;
            setup.console_refused_ansi = true;
        }
    }

    // Never destroyed: records may be logged until the very end of the process.
    auto* logger = new ConsoleLogger(*new StdoutOutput(out, saved), setup);
    installed_logger.store(logger, std::memory_order_release);
    install_log_sink(logger, threshold);
    install_state.store(INSTALLED, std::memory_order_release);
}

bool write_to_log_output(std::string_view utf8) {
    if (ConsoleLogger* logger = installed_logger.load(std::memory_order_acquire))
        return logger->write_raw(utf8);
    return win::write_stream(win::standard_output(), utf8).has_value();
}

void flush_log_output() {
    if (ConsoleLogger* logger = installed_logger.load(std::memory_order_acquire)) logger->flush();
}

}  // namespace varnelo
