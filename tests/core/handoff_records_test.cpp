// The records the hand-off writes: the outcome of the folder scan and every
// step of the editor launch.
#include <gtest/gtest.h>

#include "config/app_config.hpp"
#include "handoff/discovery.hpp"
#include "handoff/editor_launch.hpp"
#include "support/log_capture.hpp"
#include "support/started_process.hpp"

namespace varnelo {
namespace {

using test::Collect;
using test::Record;
using test::ScriptedStarter;

const std::string& CHILD = test::STARTED_PROCESS;

TEST(HandoffRecordsReport, OneRecordPerOutcome) {
    NcCandidate older{"C:\\out\\old.nc", "old.nc", u"old.nc", 10};
    NcCandidate newest{"C:\\out\\ДЕТАЛЬ 1.NC", "ДЕТАЛЬ 1.NC", u"ДЕТАЛЬ 1.NC", 20};
    NcCandidate odd{"C:\\out\\x", "x", u"a\"b\tc\u0301\xD800.nc", 30};
    struct Case {
        ScanOutcome outcome;
        LogLevel level;
        const char* message;
        std::optional<NcCandidate> chosen;
    };
    const Case cases[] = {
        {FolderNotFound{}, LogLevel::Warn, "Директория не найдена.", std::nullopt},
        {ListingFailed{}, LogLevel::Warn, "Файлов не найдено.", std::nullopt},
        {Candidates{}, LogLevel::Warn, "Подходящих УП не найдено.", std::nullopt},
        {Candidates{{older, newest}}, LogLevel::Info, "Последний файл УП: \"ДЕТАЛЬ 1.NC\"", newest},
        // The name is shown from its UTF-16 form, escapes and all.
        {Candidates{{odd, older}}, LogLevel::Info,
         "Последний файл УП: \"a\\\"b\\tc\\u{301}\\u{d800}.nc\"", odd},
    };
    for (const Case& c : cases) {
        Collect log;
        EXPECT_EQ(report_scan_outcome(c.outcome), c.chosen);
        EXPECT_EQ(log.records, (std::vector<Record>{{c.level, c.message}}));
    }
}

TEST(HandoffRecordsEditorLaunch, RecordsOfEachPath) {
    AppConfig config;
    config.cimco_path = "C:\\CIMCO\\CIMCOEdit8\\CIMCOEdit.exe";
    config.fallback_program = "notepad";
    const std::string nc = "Z:\\NC OUT\\p.nc";
    const IoError missing = IoError::os(2, "File not found.");
    const IoError no_name =
        IoError::fixed(ErrorKind::InvalidInput, "program path has no file name");
    const IoError not_found = IoError::fixed(ErrorKind::NotFound, "program not found");
    const Record opening{LogLevel::Info, "Открытие УП в Cimco Edit"};
    const Record editor_failed{
        LogLevel::Warn, "Не удалось открыть УП в Cimco Edit. Открытие резервной программой."};
    const Record fallback_failed{LogLevel::Warn, "Не удалось запустить резервной программой."};

    struct Case {
        std::vector<std::expected<StartedProcess, IoError>> results;
        std::vector<Record> records;
        LogLevel threshold = LogLevel::Debug;  // the records of this level and above are kept
    };
    const Case cases[] = {
        {{StartedProcess{}}, {opening, {LogLevel::Debug, CHILD}}},
        {{std::unexpected(missing), StartedProcess{}},
         {opening,
          editor_failed,
          {LogLevel::Debug, "File not found. (os error 2)"},
          {LogLevel::Debug, CHILD}}},
        // After the fallback fails its error is described in full, on its own.
        {{std::unexpected(no_name), std::unexpected(not_found)},
         {opening,
          editor_failed,
          {LogLevel::Debug, "program path has no file name"},
          fallback_failed,
          {LogLevel::Debug,
           "Error {\n    kind: NotFound,\n    message: \"program not found\",\n}"}}},
        {{std::unexpected(missing), std::unexpected(IoError::os(5, "Access denied."))},
         {opening,
          editor_failed,
          {LogLevel::Debug, "File not found. (os error 2)"},
          fallback_failed,
          {LogLevel::Debug,
           "Os {\n    code: 5,\n    kind: PermissionDenied,\n    message: \"Access "
           "denied.\",\n}"}}},
        // Without debug only the sentences.
        {{std::unexpected(missing), StartedProcess{}}, {opening, editor_failed}, LogLevel::Info},
    };
    for (const Case& c : cases) {
        Collect log(c.threshold);
        ScriptedStarter starter{{c.results.begin(), c.results.end()}, {}};
        open_with_fallback(config.cimco_path, config.fallback_program, nc, std::ref(starter));
        EXPECT_EQ(log.records, c.records);
        // CIMCO Edit first; the fallback only after a failure, with the same path.
        std::vector<std::pair<std::string, std::string>> expected_calls = {{config.cimco_path, nc}};
        if (c.results.size() == 2) expected_calls.emplace_back(config.fallback_program, nc);
        EXPECT_EQ(starter.calls, expected_calls);
    }
}

}  // namespace
}  // namespace varnelo
