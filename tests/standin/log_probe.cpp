// Logs a fixed set of records through the console log, for the log tests:
// a warning, an info record, a debug record holding a real failure's
// description, a two-line info record, then a closing line through the log's
// output channel and "done" on standard error. "--debug" turns debug on.
#include <windows.h>

#include <string_view>

#include "log/debug_description.hpp"
#include "log/log.hpp"
#include "log/stdout_log_win.hpp"
#include "win/console.hpp"
#include "win/os_error.hpp"

int main() {
    using namespace varnelo;
    std::wstring_view command_line = GetCommandLineW();
    bool debug = command_line.find(L" --debug") != std::wstring_view::npos;

    init_logger(debug);
    LOG_WARN("Не удалось запустить Cimco Edit");
    LOG_INFO("Открытие УП в Cimco Edit");
    LOG_DEBUG(debug_description(StepOutcome{std::unexpected(win::os_error(2))}));
    LOG_INFO("Первая строка\nвторая строка");
    write_to_log_output("Можно закрыть окно\n");
    flush_log_output();

    win::write_stream(GetStdHandle(STD_ERROR_HANDLE), "done\n");
    return 0;
}
