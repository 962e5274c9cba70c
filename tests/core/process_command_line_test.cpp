#include "process/command_line.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "cli/words.hpp"
#include "support/launch_plan_print.hpp"
#include "text/utf.hpp"

namespace varnelo {
namespace {

// The command line split as the C runtime builds argv, by the tool's own model
// of that splitting (cli/words.cpp, tested on its own), words back in UTF-8.
std::vector<std::string> crt_split(std::string_view line) {
    std::vector<std::string> words;
    for (const std::u16string& word : split_command_line(text::utf8_to_utf16(line), u""))
        words.push_back(text::utf16_to_utf8(word).value_or("<not UTF-16>"));
    return words;
}

// Arguments a file or folder name could bring, and worse.
const std::vector<std::string> NASTY = {
    "C:\\NC\\PART.NC",
    "Z:\\Creo Settings TQR\\user1_6_0\\NC_OUT\\ДЕТАЛЬ 1.NC",
    "",
    " ",
    "\t",
    "two  spaces",
    "trailing ",
    "a\"b",
    "\"",
    "\"\"",
    "\"quoted\"",
    "a\\\"b",
    "a\\\\\"b",
    "a\\\\\\\"b",
    "\\",
    "ends\\",
    "ends\\\\",
    "with space\\",
    "with space\\\\",
    "\\\\server\\share\\a b\\",
    "x\\\\ \\\\\"y",
    "100% sure%",
    "%PATH%",
    "a&b|c^d!e<f>g(h)",
    "C:\\out\\a&b.nc",
    "a\" \"b",
    "\" & calc & \"",
    "line\nfeed",
};

TEST(ProcessCommandLine, ArgumentQuoting) {
    struct Case {
        std::string argument;
        std::string quoted;
    };
    const Case cases[] = {
        {"C:\\NC\\PART.NC", "C:\\NC\\PART.NC"},  // a plain path passes unchanged
        {"", "\"\""},
        {"a b", "\"a b\""},
        {"a\tb", "\"a\tb\""},
        {"a\"b", "a\\\"b"},
        {"a\\\"b", "a\\\\\\\"b"},
        {"a\\b\\\\c", "a\\b\\\\c"},  // backslashes not before a quote stay as they are
        {"dir\\", "dir\\"},          // not wrapped: nothing to double
        {"a b\\", "\"a b\\\\\""},
        {"a b\\\\", "\"a b\\\\\\\\\""},
        {"%PATH%&x", "%PATH%&x"},  // the C runtime gives these no meaning
    };
    for (const Case& c : cases) EXPECT_EQ(quote_argument(c.argument), c.quoted) << c.argument;
}

TEST(ProcessCommandLine, ProgramForm) {
    EXPECT_EQ(program_command_line("notepad", "C:\\NC OUT\\a.nc"),
              "\"notepad\" \"C:\\NC OUT\\a.nc\"");
    // The program text is quoted as configured, nothing inside it escaped.
    EXPECT_EQ(program_command_line("C:\\CIMCO\\CIMCOEdit8\\CIMCOEdit.exe", "p.nc"),
              "\"C:\\CIMCO\\CIMCOEdit8\\CIMCOEdit.exe\" p.nc");
    EXPECT_EQ(program_command_line("C:\\Program Files\\ed", ""), "\"C:\\Program Files\\ed\" \"\"");
}

TEST(ProcessCommandLine, ProgramFormRoundTripsThroughTheRuntimeSplitting) {
    for (const std::string& arg : NASTY) {
        std::expected<std::string, IoError> line =
            program_command_line("C:\\Program Files\\ed.exe", arg);
        ASSERT_TRUE(line.has_value()) << arg;
        EXPECT_EQ(crt_split(*line), (std::vector<std::string>{"C:\\Program Files\\ed.exe", arg}))
            << "argument: " << arg << "\nline: " << *line;
    }
}

TEST(ProcessCommandLine, NulIsRefused) {
    const IoError nul = IoError::fixed(ErrorKind::InvalidInput, "nul byte found in provided data");
    using namespace std::string_view_literals;
    EXPECT_EQ(program_command_line("note\0pad"sv, "a"), std::unexpected(nul));
    EXPECT_EQ(program_command_line("notepad", "a\0b"sv), std::unexpected(nul));
    EXPECT_EQ(batch_command_line("C:\\a.bat", "\0"sv), std::unexpected(nul));
    EXPECT_EQ(batch_command_line("C:\\a\0.bat"sv, "x"), std::unexpected(nul));
}

TEST(ProcessCommandLineBatch, ArgumentEncoding) {
    struct Case {
        std::string argument;
        std::string encoded;
    };
    const Case cases[] = {
        {"C:\\NC\\PART.NC", "C:\\NC\\PART.NC"},
        {"x#$*+-./:?@\\_y", "x#$*+-./:?@\\_y"},
        {"Z:\\ДЕТАЛЬ.NC", "Z:\\ДЕТАЛЬ.NC"},  // letters beyond ASCII mean nothing to cmd.exe
        {"", "\"\""},
        {"a b", "\"a b\""},
        {"a&b", "\"a&b\""},
        {"a|b", "\"a|b\""},
        {"a^b", "\"a^b\""},
        {"a!b", "\"a!b\""},
        {"a<b>c", "\"a<b>c\""},
        {"(x)", "\"(x)\""},
        {"a,b;c=d", "\"a,b;c=d\""},
        {"it's", "\"it's\""},
        {"a~b", "\"a~b\""},
        {"100%", "\"100%%cd:~,%\""},
        {"%PATH%", "\"%%cd:~,%PATH%%cd:~,%\""},
        {"%%", "\"%%cd:~,%%%cd:~,%\""},
        {"C:\\NC OUT\\%PART%.nc", "\"C:\\NC OUT\\%%cd:~,%PART%%cd:~,%.nc\""},
        {"a\"b", "\"a\"\"b\""},
        {"a\\\"b", "\"a\\\\\"\"b\""},
        {"a\\\\\"b", "\"a\\\\\\\\\"\"b\""},
        {"dir\\", "\"dir\\\\\""},  // a final backslash forces quotes, then is doubled
        {"a\\b", "a\\b"},
        {"a\\\\ b\\\\", "\"a\\\\ b\\\\\\\\\""},
        {"a\x01"
         "b",
         "\"a\x01"
         "b\""},
        {"a\x7f", "\"a\x7f\""},
        {"a\xC2\x85"
         "b",
         "\"a\xC2\x85"
         "b\""},  // U+0085, a control character outside ASCII
        {"a\xC2\x9F"
         "b",
         "\"a\xC2\x9F"
         "b\""},  // U+009F, the last of them
        {"a\xC2\xA0"
         "b",
         "a\xC2\xA0"
         "b"},  // U+00A0 is no control character
        {"\t", "\"\t\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(encode_batch_argument(c.argument), c.encoded) << c.argument;
}

// Each ASCII character on its own, between two letters: the ones written
// here stay plain, every other one forces the quotes. Only the C runtime's
// blanks force quotes in the ordinary form.
TEST(ProcessCommandLineBatch, EachAsciiCharacterOnItsOwn) {
    constexpr std::string_view CMD_PLAIN =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789#$*+-./:?@\\_";
    for (int code = 1; code <= 0x7F; ++code) {
        char c = char(code);
        if (c == '\r' || c == '\n') continue;  // refused, see Refusals
        std::string argument = std::string("a") + c + "b";
        std::string inner = c == '"' ? "a\"\"b" : c == '%' ? "a%%cd:~,%b" : argument;
        bool plain = CMD_PLAIN.find(c) != std::string_view::npos;
        EXPECT_EQ(encode_batch_argument(argument), plain ? inner : "\"" + inner + "\"")
            << "code " << code;
        std::string crt = c == '"' ? "a\\\"b" : argument;
        EXPECT_EQ(quote_argument(argument), c == ' ' || c == '\t' ? "\"" + crt + "\"" : crt)
            << "code " << code;
    }
}

// cmd.exe takes away the first and the last quote of what follows /c, then
// reads & | < > ( ) ^ as operators outside double quotes; none of them may
// stand there. Returns the first such character, or 0.
char operator_outside_quotes(std::string_view line) {
    std::size_t c_switch = line.find(" /c ");
    if (c_switch == std::string_view::npos) return '?';
    std::string_view command = line.substr(c_switch + 4);
    if (command.size() < 2 || command.front() != '"' || command.back() != '"') return '?';
    command = command.substr(1, command.size() - 2);
    bool quoted = false;
    for (char c : command) {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && std::string_view("&|<>()^").find(c) != std::string_view::npos)
            return c;
    }
    return 0;
}

// Every "%" of the argument must be written as "%%cd:~,%": no two percent
// signs of the input can pair into a variable name.
bool percents_neutralised(std::string_view encoded) {
    std::string rest(encoded);
    for (std::size_t p; (p = rest.find("%%cd:~,%")) != std::string::npos;) rest.erase(p, 8);
    return rest.find('%') == std::string::npos;
}

TEST(ProcessCommandLineBatch, NastyArgumentsStayText) {
    for (const std::string& arg : NASTY) {
        std::expected<std::string, IoError> line =
            batch_command_line("C:\\tools\\fallback.bat", arg);
        if (arg.find('\n') != std::string::npos) {
            EXPECT_FALSE(line.has_value()) << arg;
            continue;
        }
        ASSERT_TRUE(line.has_value()) << arg;
        EXPECT_EQ(operator_outside_quotes(*line), 0) << "argument: " << arg << "\nline: " << *line;
        std::expected<std::string, IoError> encoded = encode_batch_argument(arg);
        ASSERT_TRUE(encoded.has_value());
        EXPECT_TRUE(percents_neutralised(*encoded)) << *encoded;
        EXPECT_EQ(*line,
                  "cmd.exe /e:ON /v:OFF /d /c \"\"C:\\tools\\fallback.bat\" " + *encoded + "\"");
    }
}

TEST(ProcessCommandLineBatch, CommandLine) {
    EXPECT_EQ(
        batch_command_line("C:\\t\\fb.cmd", "C:\\NC OUT\\a&b%x%.nc"),
        "cmd.exe /e:ON /v:OFF /d /c \"\"C:\\t\\fb.cmd\" \"C:\\NC OUT\\a&b%%cd:~,%x%%cd:~,%.nc\"\"");
    EXPECT_EQ(batch_command_line("C:\\t\\fb.bat", "C:\\NC\\P.NC"),
              "cmd.exe /e:ON /v:OFF /d /c \"\"C:\\t\\fb.bat\" C:\\NC\\P.NC\"");
    // cmd.exe would expand %OS% in the program path and run another batch file.
    EXPECT_EQ(
        batch_command_line("C:\\progs\\%OS%\\e.bat", "C:\\NC\\P.NC"),
        "cmd.exe /e:ON /v:OFF /d /c \"\"C:\\progs\\%%cd:~,%OS%%cd:~,%\\e.bat\" C:\\NC\\P.NC\"");
    EXPECT_EQ(batch_command_line("C:\\100%\\%%\\e.bat", "x"),
              "cmd.exe /e:ON /v:OFF /d /c \"\"C:\\100%%cd:~,%\\%%cd:~,%%%cd:~,%\\e.bat\" x\"");
    // Inside the quotes these mean nothing to cmd.exe: the path stays as it is.
    EXPECT_EQ(batch_command_line("C:\\a^b!c&d (e)\\e.bat", "x"),
              "cmd.exe /e:ON /v:OFF /d /c \"\"C:\\a^b!c&d (e)\\e.bat\" x\"");
}

TEST(ProcessCommandLineBatch, Refusals) {
    const IoError bad_path = IoError::fixed(
        ErrorKind::InvalidInput, "Windows file names may not contain `\"` or end with `\\`");
    const IoError bad_argument =
        IoError::fixed(ErrorKind::InvalidInput, "batch file arguments are invalid");
    EXPECT_EQ(bad_path.message, R"(Windows file names may not contain `"` or end with `\`)");
    struct Case {
        std::string path;
        std::string argument;
        IoError error;
    };
    const Case cases[] = {
        {"C:\\a\"b.bat", "x", bad_path},     {"C:\\dir\\", "x", bad_path},
        {"C:\\a.bat", "a\nb", bad_argument}, {"C:\\a.bat", "a\rb", bad_argument},
        {"C:\\a.bat", "\n", bad_argument},
    };
    for (const Case& c : cases)
        EXPECT_EQ(batch_command_line(c.path, c.argument), std::unexpected(c.error))
            << c.path << c.argument;
}

// A file system of listed paths; every query is noted. A path resolves to
// itself unless `full_paths` says otherwise.
struct FakeFiles {
    std::set<std::string> files;
    std::vector<std::string> queries;
    std::map<std::string, std::string> full_paths = {};
};

ProgramSearch search_over(FakeFiles& fs, std::optional<std::string> path_variable) {
    return ProgramSearch{"C:\\tool\\",
                         "C:\\windows\\system32",
                         "C:\\windows",
                         std::move(path_variable),
                         [&fs](const std::string& p) {
                             fs.queries.push_back(p);
                             return fs.files.contains(p);
                         },
                         [&fs](const std::string& p) -> std::optional<std::string> {
                             auto it = fs.full_paths.find(p);
                             if (it == fs.full_paths.end()) return p;
                             return it->second;
                         }};
}

TEST(ProcessCommandLineProgramLookup, FindsTheFile) {
    const IoError no_name =
        IoError::fixed(ErrorKind::InvalidInput, "program path has no file name");
    const IoError not_found = IoError::fixed(ErrorKind::NotFound, "program not found");
    const std::string PATH = "C:\\bin;;D:\\more\\;C:\\last";
    struct Case {
        std::string program;
        std::set<std::string> files;
        std::expected<std::string, IoError> found;
    };
    const Case cases[] = {
        {"", {}, std::unexpected(no_name)},
        {"C:\\CIMCO\\", {}, std::unexpected(no_name)},
        {"sub/", {}, std::unexpected(no_name)},
        // A path is never searched for.
        {"C:\\CIMCO\\CIMCOEdit.exe", {}, "C:\\CIMCO\\CIMCOEdit.exe"},
        {"C:\\CIMCO\\CIMCOEdit.EXE", {}, "C:\\CIMCO\\CIMCOEdit.EXE"},
        {"C:\\CIMCO\\CIMCOEdit", {"C:\\CIMCO\\CIMCOEdit.exe"}, "C:\\CIMCO\\CIMCOEdit.exe"},
        {"C:\\CIMCO\\CIMCOEdit", {}, "C:\\CIMCO\\CIMCOEdit"},
        {"C:\\CIMCO\\Edit.bat", {"C:\\CIMCO\\Edit.bat.exe"}, "C:\\CIMCO\\Edit.bat.exe"},
        {"rel/prog", {"rel/prog.exe"}, "rel/prog.exe"},
        {"notepad.exe\\x", {}, "notepad.exe\\x"},
        // A bare name: tool folder, system folder, Windows folder, PATH.
        {"notepad",
         {"C:\\windows\\system32\\notepad.exe", "C:\\windows\\notepad.exe"},
         "C:\\windows\\system32\\notepad.exe"},
        {"notepad",
         {"C:\\tool\\notepad.exe", "C:\\windows\\system32\\notepad.exe"},
         "C:\\tool\\notepad.exe"},
        {"notepad",
         {"C:\\windows\\notepad.exe", "C:\\bin\\notepad.exe"},
         "C:\\windows\\notepad.exe"},
        {"ed", {"D:\\more\\ed.exe", "C:\\last\\ed.exe"}, "D:\\more\\ed.exe"},
        {"ed", {"C:\\last\\ed.exe"}, "C:\\last\\ed.exe"},
        {"fb.bat", {"C:\\bin\\fb.bat"}, "C:\\bin\\fb.bat"},  // a dot: no ".exe" added
        {"my.editor", {"C:\\bin\\my.editor.exe"}, std::unexpected(not_found)},
        {"prog", {"C:\\bin\\prog"}, std::unexpected(not_found)},  // no dot: only prog.exe counts
        {"missing", {}, std::unexpected(not_found)},
    };
    for (const Case& c : cases) {
        FakeFiles fs{c.files, {}};
        EXPECT_EQ(find_program_file(c.program, search_over(fs, PATH)), c.found) << c.program;
        // Empty PATH entries are skipped, never turned into the drive's root.
        for (const std::string& q : fs.queries) EXPECT_NE(q.front(), '\\') << q;
    }
}

TEST(ProcessCommandLineProgramLookup, SearchOrderAndSkippedFolders) {
    FakeFiles fs;
    ProgramSearch search = search_over(fs, ";C:\\bin;");
    search.exe_folder.clear();  // the tool's own path could not be read
    EXPECT_EQ(find_program_file("ed", search),
              std::unexpected(IoError::fixed(ErrorKind::NotFound, "program not found")));
    EXPECT_EQ(fs.queries, (std::vector<std::string>{"C:\\windows\\system32\\ed.exe",
                                                    "C:\\windows\\ed.exe", "C:\\bin\\ed.exe"}));
    fs.queries.clear();
    EXPECT_FALSE(find_program_file("ed", search_over(fs, std::nullopt)).has_value());
    EXPECT_EQ(fs.queries,
              (std::vector<std::string>{"C:\\tool\\ed.exe", "C:\\windows\\system32\\ed.exe",
                                        "C:\\windows\\ed.exe"}));
    // A PATH taken out of a search that had one is not read either.
    fs.queries.clear();
    ProgramSearch no_path =
        search_over(fs, "C:\\Program Files\\Common Files\\Brenwick Shared\\bin;C:\\bin");
    no_path.path_variable.reset();
    EXPECT_FALSE(find_program_file("ed", no_path).has_value());
    EXPECT_EQ(fs.queries,
              (std::vector<std::string>{"C:\\tool\\ed.exe", "C:\\windows\\system32\\ed.exe",
                                        "C:\\windows\\ed.exe"}));
}

TEST(ProcessCommandLineProgramLookup, BatchFiles) {
    const std::pair<const char*, bool> cases[] = {
        {"C:\\a.bat", true},
        {"C:\\a.BAT", true},
        {"C:\\a.Cmd", true},
        {"a.cmd", true},
        {".bat", true},  // a name that is only the extension
        {"C:\\a.exe", false},
        {"C:\\abat", false},
        {"C:\\a.bat.exe", false},
        // Windows opens a.bat for these, and runs it through cmd.exe.
        {"C:\\a.bat ", true},
        {"C:\\a.bat.", true},
        {"C:\\a.cmd. .", true},
        {"C:\\a.bat::$DATA", true},
        {"C:\\a.BAT::$data", true},
        {"C:\\a.bat::$DATA. ", true},
        {"a.bat .", true},
        {"bat", false},
        {"C:\\a.bat:x", false},
        {"C:\\a.bat::$DATAx", false},
        {"C:\\a.batch", false},
        {"C:\\a.bat\\.", false},  // a step in the path: see OpenedFile
    };
    for (auto [path, batch] : cases) EXPECT_EQ(is_batch_file(path), batch) << path;
}

TEST(ProcessCommandLineProgramLookup, OpenedFile) {
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\t\\run.bat", "C:\\t\\run.bat"},
        {"C:\\t\\run.bat.", "C:\\t\\run.bat"},
        {"C:\\t\\run.bat . . ", "C:\\t\\run.bat"},
        {"C:\\t\\run.bat::$DATA", "C:\\t\\run.bat"},
        {"C:\\t\\run.bat::$Data ", "C:\\t\\run.bat"},
        {"C:\\t\\run.bat. ::$DATA", "C:\\t\\run.bat"},
        {"C:\\t\\run.bat::$DATA::$DATA", "C:\\t\\run.bat"},
        {"C:/t/run.bat.", "C:/t/run.bat"},
        {"run.bat.", "run.bat"},
        {"a.", "a"},  // a name of one letter is trimmed too
        {"C:\\t\\a .", "C:\\t\\a"},
        {"C:\\t.\\run.bat", "C:\\t.\\run.bat"},    // only the last name is trimmed
        {"C:\\t\\run.bat:s", "C:\\t\\run.bat:s"},  // a named stream stays
        {"C:\\t\\::$DATA", "C:\\t\\::$DATA"},      // nothing before the suffix
        // "." and ".." are steps in the path that only the full path resolves.
        {"C:\\t\\run.bat\\.", "C:\\t\\run.bat\\."},
        {"C:\\t\\run.bat\\..", "C:\\t\\run.bat\\.."},
        {"C:\\t\\run.bat\\. .", "C:\\t\\run.bat\\. ."},
        {"...", "..."},
        // "\\?\" and "\??\" skip the normalisation: the dots and spaces are
        // the name's own; the stream suffix is the file system's and still goes.
        // "\\.\" and "//?/" are normalised like a plain path.
        {"\\\\?\\C:\\t\\run.bat.", "\\\\?\\C:\\t\\run.bat."},
        {"\\\\?\\C:\\t\\run.bat ", "\\\\?\\C:\\t\\run.bat "},
        {"\\\\?\\C:\\t\\run.bat::$DATA", "\\\\?\\C:\\t\\run.bat"},
        {"\\\\?\\C:\\t\\run.bat.::$DATA", "\\\\?\\C:\\t\\run.bat."},
        {"\\??\\C:\\t\\run.bat.", "\\??\\C:\\t\\run.bat."},
        {"\\\\.\\C:\\t\\run.bat.", "\\\\.\\C:\\t\\run.bat"},
        {"\\\\.\\C:\\t\\run.bat ::$DATA", "\\\\.\\C:\\t\\run.bat"},
        {"//?/C:/t/run.bat.", "//?/C:/t/run.bat"},
    };
    for (auto [path, opened] : cases) EXPECT_EQ(opened_file_path(path), opened) << path;
}

// Every route by which a program text reaches a batch file: it runs through
// cmd.exe of the system folder, given the path of the file Windows opens, and
// the argument encoded.
TEST(ProcessCommandLineLaunchPlan, EveryRouteToABatchFileGoesThroughCmd) {
    const std::string ARGUMENT = "C:\\NC OUT\\a&b%x%.nc";
    const std::string ENCODED = "\"C:\\NC OUT\\a&b%%cd:~,%x%%cd:~,%.nc\"";
    struct Case {
        std::string program;
        std::set<std::string> files;
        std::map<std::string, std::string> full_paths;  // where the system resolves otherwise
        std::string batch;                              // the path cmd.exe is given
    };
    const Case cases[] = {
        // Bare names, in the order of the search.
        {"fb.bat", {"C:\\tool\\fb.bat"}, {}, "C:\\tool\\fb.bat"},
        {"fb.cmd", {"C:\\windows\\system32\\fb.cmd"}, {}, "C:\\windows\\system32\\fb.cmd"},
        {"FB.BAT", {"C:\\windows\\FB.BAT"}, {}, "C:\\windows\\FB.BAT"},
        {"fb.Cmd", {"D:\\more\\fb.Cmd"}, {}, "D:\\more\\fb.Cmd"},
        {"fb.bat.", {"C:\\bin\\fb.bat."}, {}, "C:\\bin\\fb.bat"},
        {"fb.cmd  ", {"C:\\tool\\fb.cmd  "}, {}, "C:\\tool\\fb.cmd"},
        {"fb.bat::$DATA", {"C:\\bin\\fb.bat::$DATA"}, {}, "C:\\bin\\fb.bat"},
        // Paths, in any case, with what Windows drops from the last name.
        {"C:\\t\\run.bat", {}, {}, "C:\\t\\run.bat"},
        {"C:\\t\\Run.CMD", {}, {}, "C:\\t\\Run.CMD"},
        {"C:\\t\\run.bat.", {}, {}, "C:\\t\\run.bat"},
        {"C:\\t\\run.bat ", {}, {}, "C:\\t\\run.bat"},
        {"C:\\t\\run.bat. .", {}, {}, "C:\\t\\run.bat"},
        {"C:\\t\\run.bat::$DATA", {}, {}, "C:\\t\\run.bat"},
        {"C:\\t\\RUN.BAT::$data", {}, {}, "C:\\t\\RUN.BAT"},
        {"C:\\t\\run.cmd::$DATA. ", {}, {}, "C:\\t\\run.cmd"},
        {"C:/t/run.bat.", {}, {}, "C:/t/run.bat"},
        // Each prefix as the system treats it: "\\.\" is normalised.
        {"\\\\.\\C:\\t\\run.bat.", {}, {}, "\\\\.\\C:\\t\\run.bat"},
        {"\\\\?\\C:\\t\\run.bat::$DATA", {}, {}, "\\\\?\\C:\\t\\run.bat"},
        // An 8.3 name keeps the first three letters of the extension.
        {"C:\\PROGRA~1\\POST\\RUN~1.BAT", {}, {}, "C:\\PROGRA~1\\POST\\RUN~1.BAT"},
        // Steps and relative paths, as the system resolves them.
        {"post\\run.bat.",
         {},
         {{"post\\run.bat.", "C:\\cwd\\post\\run.bat"}},
         "C:\\cwd\\post\\run.bat"},
        {"C:\\t\\run.bat\\.", {}, {{"C:\\t\\run.bat\\.", "C:\\t\\run.bat"}}, "C:\\t\\run.bat"},
        {"C:\\t\\x\\..\\run.cmd",
         {},
         {{"C:\\t\\x\\..\\run.cmd", "C:\\t\\run.cmd"}},
         "C:\\t\\run.cmd"},
        // A resolution that keeps what Windows drops later, as Wine's does.
        {"C:\\t\\x\\..\\run.bat::$DATA",
         {},
         {{"C:\\t\\x\\..\\run.bat::$DATA", "C:\\t\\run.bat::$DATA"}},
         "C:\\t\\run.bat"},
    };
    for (const Case& c : cases) {
        FakeFiles fs{c.files, {}, c.full_paths};
        EXPECT_EQ(
            plan_launch(c.program, ARGUMENT, search_over(fs, "C:\\bin;D:\\more")),
            (LaunchPlan{"C:\\windows\\system32\\cmd.exe",
                        "cmd.exe /e:ON /v:OFF /d /c \"\"" + c.batch + "\" " + ENCODED + "\""}))
            << c.program;
    }

    // And what opens no batch file starts directly, by the path found.
    const std::pair<std::string, std::map<std::string, std::string>> direct[] = {
        {"C:\\t\\run.bat.exe", {}},
        {"C:\\t\\run.batch", {}},
        {"C:\\t\\run.bat:s", {}},
        // Under "\\?\" nothing is normalised: "run.bat." is a file of its own.
        {"\\\\?\\C:\\t\\run.bat.", {}},
        {"\\\\?\\C:\\t\\run.cmd ", {}},
        // ... and is not resolved, which on Wine would drop the dot.
        {"\\\\?\\C:\\t\\run.bat.", {{"\\\\?\\C:\\t\\run.bat.", "\\\\?\\C:\\t\\run.bat"}}},
        {"C:\\t\\run.bat\\..", {{"C:\\t\\run.bat\\..", "C:\\t"}}},
    };
    for (const auto& [program, full_paths] : direct) {
        FakeFiles fs{{}, {}, full_paths};
        std::expected<LaunchPlan, IoError> plan =
            plan_launch(program, "p.nc", search_over(fs, "C:\\bin"));
        EXPECT_EQ(plan, (LaunchPlan{program, "\"" + program + "\" p.nc"})) << program;
    }
}

TEST(ProcessCommandLineLaunchPlan, Plans) {
    using namespace std::string_view_literals;
    const IoError nul = IoError::fixed(ErrorKind::InvalidInput, "nul byte found in provided data");
    const IoError not_found = IoError::fixed(ErrorKind::NotFound, "program not found");
    FakeFiles fs{{"C:\\windows\\system32\\notepad.exe", "C:\\bin\\fb.bat"}, {}};
    ProgramSearch search = search_over(fs, "C:\\bin");

    EXPECT_EQ(
        plan_launch("notepad", "C:\\NC OUT\\a.nc", search),
        (LaunchPlan{"C:\\windows\\system32\\notepad.exe", "\"notepad\" \"C:\\NC OUT\\a.nc\""}));
    // The batch file runs through cmd.exe of the system folder, by its found path.
    EXPECT_EQ(plan_launch("fb.bat", "C:\\a&b.nc", search),
              (LaunchPlan{"C:\\windows\\system32\\cmd.exe",
                          "cmd.exe /e:ON /v:OFF /d /c \"\"C:\\bin\\fb.bat\" \"C:\\a&b.nc\"\""}));
    EXPECT_EQ(plan_launch("C:\\t\\FB.CMD", "x", search),
              (LaunchPlan{"C:\\windows\\system32\\cmd.exe",
                          "cmd.exe /e:ON /v:OFF /d /c \"\"C:\\t\\FB.CMD\" x\""}));
    EXPECT_EQ(plan_launch("fb.bat", "a\nb", search),
              std::unexpected(
                  IoError::fixed(ErrorKind::InvalidInput, "batch file arguments are invalid")));

    // A NUL is refused before any lookup: the name cut at it must not be searched.
    fs.queries.clear();
    EXPECT_EQ(plan_launch("note\0pad"sv, "x", search), std::unexpected(nul));
    EXPECT_EQ(plan_launch("notepad", "x\0y"sv, search), std::unexpected(nul));
    EXPECT_TRUE(fs.queries.empty());

    ProgramSearch no_system = search;
    no_system.system_folder.clear();
    EXPECT_EQ(plan_launch("fb.bat", "x", no_system), std::unexpected(not_found));

    // Without a resolver, or one that gives nothing, the path found is taken
    // as it is, less what Windows drops from its last name.
    ProgramSearch no_resolver = search;
    no_resolver.full_path = nullptr;
    ProgramSearch resolves_nothing = search;
    resolves_nothing.full_path = [](const std::string&) -> std::optional<std::string> {
        return std::nullopt;
    };
    for (const ProgramSearch& s : {no_resolver, resolves_nothing})
        EXPECT_EQ(plan_launch("C:\\t\\run.bat.", "x", s),
                  (LaunchPlan{"C:\\windows\\system32\\cmd.exe",
                              "cmd.exe /e:ON /v:OFF /d /c \"\"C:\\t\\run.bat\" x\""}));
}

}  // namespace
}  // namespace varnelo
