#include "batch_file.hpp"

namespace varnelo::bench {

// A flag rather than "goto" ends the search, since Wine's cmd does not leave a
// "for /f" on goto; the nested blocks are spelled out for the same reason.
const char NEWEST_BATCH[] =
    "@echo off\r\n"
    "setlocal\r\n"
    "set \"newest=\"\r\n"
    "for /f \"delims=\" %%f in ('dir /b /a-d /o-d \"%~1\"') do (\r\n"
    "  if not defined newest (\r\n"
    "    for %%e in (.nc .eia .mpf .spf .tap .pbg .h) do if /i \"%%~xf\"==\"%%e\" set "
    "\"newest=%%f\"\r\n"
    "  )\r\n"
    ")\r\n"
    "if defined newest echo %newest%\r\n";

}  // namespace varnelo::bench
