// The release as a user receives it: the exe's version information and
// manifest, and the zip that carries the exe, the licence and the guide.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "support/files.hpp"
#include "support/process.hpp"

namespace varnelo::test {
namespace {

// The machine field of a PE file's header (IMAGE_FILE_MACHINE_*); 0 when
// the file is no PE image.
WORD pe_machine(const std::wstring& file) {
    std::string bytes = read_file(file);
    if (bytes.size() < 0x40 || bytes.compare(0, 2, "MZ") != 0) return 0;
    std::uint32_t header = 0;
    std::memcpy(&header, bytes.data() + 0x3c, sizeof header);
    if (header > bytes.size() - 6 || bytes.compare(header, 4, std::string("PE\0\0", 4)) != 0)
        return 0;
    WORD machine = 0;
    std::memcpy(&machine, bytes.data() + header + 4, sizeof machine);
    return machine;
}

// What the exe beside the tests is built for, as the release names it: the
// zip by the Windows it runs on, the file description by its bits.
struct Architecture {
    std::wstring zip;
    std::wstring bits;
};

Architecture built_for() {
    switch (pe_machine(build_file(L"varnelo.exe"))) {
        case IMAGE_FILE_MACHINE_AMD64:
            return {L"varnelo-0.1.0-win64.zip", L"64-bit"};
        case IMAGE_FILE_MACHINE_I386:
            return {L"varnelo-0.1.0-win32.zip", L"32-bit"};
        default:
            return {};
    }
}

const std::wstring PACKAGE_ZIP = built_for().zip;

// Both the exe the build links and the stripped copy that goes into the zip.
std::vector<std::wstring> shipped_exes() {
    return {build_file(L"varnelo.exe"), build_file(L"package\\varnelo.exe")};
}

// The sources the release is made from, copied as test data beside the tests.
std::wstring source_file(const std::string& relative) {
    std::wstring path = build_file(L"test-data");
    for (char c : "/" + relative) path += c == '/' ? L'\\' : wchar_t(c);
    return path;
}

std::string narrow(const std::wstring& w) { return std::string(w.begin(), w.end()); }

// ---- version resource ------------------------------------------------------

std::vector<char> version_block(const std::wstring& file) {
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
    std::vector<char> block(size);
    if (size == 0 || !GetFileVersionInfoW(file.c_str(), 0, size, block.data())) block.clear();
    return block;
}

// Looks a string up under the translation the file declares, as Explorer does.
std::optional<std::wstring> version_string(std::vector<char>& block, const std::wstring& name) {
    struct Translation {
        WORD language;
        WORD code_page;
    };
    void* data = nullptr;
    UINT len = 0;
    if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &data, &len) ||
        len < sizeof(Translation))
        return std::nullopt;
    auto* t = static_cast<Translation*>(data);
    wchar_t key[128];
    swprintf(key, 128, L"\\StringFileInfo\\%04x%04x\\%ls", t->language, t->code_page, name.c_str());
    if (!VerQueryValueW(block.data(), key, &data, &len)) return std::nullopt;
    return std::wstring(static_cast<const wchar_t*>(data));
}

// The exe's header, so that the names below are checked against what it is.
TEST(ReleaseVersion, ExeIsBuiltForX64OrX86) {
    for (const std::wstring& exe : shipped_exes()) {
        SCOPED_TRACE(narrow(exe));
        WORD machine = pe_machine(exe);
        EXPECT_TRUE(machine == IMAGE_FILE_MACHINE_AMD64 || machine == IMAGE_FILE_MACHINE_I386)
            << "machine " << machine;
        EXPECT_EQ(machine, pe_machine(build_file(L"varnelo.exe")));
    }
    EXPECT_FALSE(PACKAGE_ZIP.empty());
}

TEST(ReleaseVersion, FixedNumbersAreZeroOneZero) {
    for (const std::wstring& exe : shipped_exes()) {
        SCOPED_TRACE(narrow(exe));
        std::vector<char> block = version_block(exe);
        ASSERT_FALSE(block.empty()) << "no version resource, error " << GetLastError();
        void* data = nullptr;
        UINT len = 0;
        ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", &data, &len));
        ASSERT_GE(len, sizeof(VS_FIXEDFILEINFO));
        auto* fixed = static_cast<VS_FIXEDFILEINFO*>(data);
        EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
        EXPECT_EQ(fixed->dwFileVersionMS, (0u << 16) | 1u);
        EXPECT_EQ(fixed->dwFileVersionLS, (0u << 16) | 0u);
        EXPECT_EQ(fixed->dwProductVersionMS, (0u << 16) | 1u);
        EXPECT_EQ(fixed->dwProductVersionLS, (0u << 16) | 0u);
        EXPECT_EQ(fixed->dwFileType, DWORD(VFT_APP));
    }
}

TEST(ReleaseVersion, StringsNameTheProduct) {
    struct Case {
        const wchar_t* name;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L"FileVersion", L"0.1.0"},
        {L"ProductVersion", L"0.1.0"},
        {L"ProductName", L"varnelo"},
        {L"CompanyName", L"brenwick"},
        {L"OriginalFilename", L"varnelo.exe"},
    };
    for (const std::wstring& exe : shipped_exes()) {
        SCOPED_TRACE(narrow(exe));
        std::vector<char> block = version_block(exe);
        ASSERT_FALSE(block.empty());
        for (const Case& c : cases) {
            SCOPED_TRACE(narrow(c.name));
            std::optional<std::wstring> value = version_string(block, c.name);
            ASSERT_TRUE(value.has_value());
            EXPECT_EQ(*value, c.expected);
        }
        std::optional<std::wstring> description = version_string(block, L"FileDescription");
        ASSERT_TRUE(description.has_value());
        EXPECT_EQ(*description,
                  L"Opens the newest NC program in CIMCO Edit (" + built_for().bits + L")");
        std::optional<std::wstring> copyright = version_string(block, L"LegalCopyright");
        ASSERT_TRUE(copyright.has_value());
        EXPECT_NE(copyright->find(L"brenwick"), std::wstring::npos) << narrow(*copyright);
    }
}

// ---- application manifest --------------------------------------------------

std::optional<std::string> manifest_of(const std::wstring& exe) {
    HMODULE module = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) return std::nullopt;
    std::optional<std::string> text;
    if (HRSRC res = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {
        HGLOBAL loaded = LoadResource(module, res);
        const void* bytes = loaded ? LockResource(loaded) : nullptr;
        if (bytes) text = std::string(static_cast<const char*>(bytes), SizeofResource(module, res));
    }
    FreeLibrary(module);
    return text;
}

TEST(ReleaseManifest, DeclaresInvokerRightsLongPathsAndSupportedSystems) {
    const char* required[] = {
        "level=\"asInvoker\"",
        ">true</longPathAware>",
        "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  // Windows 7
        "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  // Windows 8
        "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  // Windows 8.1
        "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  // Windows 10 and 11
    };
    for (const std::wstring& exe : shipped_exes()) {
        SCOPED_TRACE(narrow(exe));
        std::optional<std::string> manifest = manifest_of(exe);
        ASSERT_TRUE(manifest.has_value()) << "no manifest resource";
        for (const char* fragment : required)
            EXPECT_NE(manifest->find(fragment), std::string::npos) << fragment;
        // The console code page is the user's; the program converts at the boundary itself.
        EXPECT_EQ(manifest->find("activeCodePage"), std::string::npos);
    }
}

// ---- the zip ---------------------------------------------------------------

struct ZipEntry {
    std::string name;
    std::uint32_t crc = 0;
    std::uint32_t size = 0;  // uncompressed
};

std::uint32_t le16(const std::string& b, std::size_t at) {
    return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8;
}
std::uint32_t le32(const std::string& b, std::size_t at) {
    return le16(b, at) | le16(b, at + 2) << 16;
}

// Reads the central directory; nothing when the archive is malformed.
std::optional<std::vector<ZipEntry>> zip_entries(const std::string& zip) {
    constexpr std::size_t END_RECORD = 22;
    if (zip.size() < END_RECORD) return std::nullopt;
    std::size_t end = std::string::npos;
    for (std::size_t at = zip.size() - END_RECORD;; --at) {
        if (le32(zip, at) == 0x06054b50) {
            end = at;
            break;
        }
        if (at == 0 || zip.size() - at > END_RECORD + 0xFFFF) break;
    }
    if (end == std::string::npos) return std::nullopt;
    std::uint32_t count = le16(zip, end + 10);
    std::size_t at = le32(zip, end + 16);
    std::vector<ZipEntry> entries;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (at + 46 > end || le32(zip, at) != 0x02014b50) return std::nullopt;
        std::size_t name_len = le16(zip, at + 28);
        std::size_t extra_len = le16(zip, at + 30);
        std::size_t comment_len = le16(zip, at + 32);
        if (at + 46 + name_len > end) return std::nullopt;
        entries.push_back({zip.substr(at + 46, name_len), le32(zip, at + 16), le32(zip, at + 24)});
        at += 46 + name_len + extra_len + comment_len;
    }
    return entries;
}

std::uint32_t crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char c : bytes) {
        crc ^= std::uint8_t(c);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::string with_crlf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

std::vector<ZipEntry> package_entries() {
    bool ok = false;
    std::string zip = read_file(build_file(PACKAGE_ZIP), &ok);
    EXPECT_TRUE(ok) << "cannot read " << narrow(PACKAGE_ZIP);
    std::optional<std::vector<ZipEntry>> entries = zip_entries(zip);
    EXPECT_TRUE(entries.has_value()) << "malformed central directory";
    return entries.value_or(std::vector<ZipEntry>{});
}

const ZipEntry* find_entry(const std::vector<ZipEntry>& entries, const std::string& name) {
    for (const ZipEntry& e : entries)
        if (e.name == name) return &e;
    return nullptr;
}

TEST(ReleasePackage, HoldsExactlyTheExeTheWrapperTheLicenceAndTheGuide) {
    std::vector<std::string> names;
    for (const ZipEntry& e : package_entries()) names.push_back(e.name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"LICENSE", "README.ru.txt",
                                               "varnelo-pause-on-error.cmd", "varnelo.exe"}));
}

// A user learns what each file is for from the guide.
TEST(ReleasePackage, GuideNamesEveryOtherFile) {
    bool ok = false;
    std::string guide = read_file(build_file(L"package\\README.ru.txt"), &ok);
    ASSERT_TRUE(ok);
    for (const ZipEntry& e : package_entries()) {
        if (e.name == "README.ru.txt") continue;
        EXPECT_NE(guide.find(e.name), std::string::npos) << e.name;
    }
}

TEST(ReleasePackage, TextFilesAreWindowsText) {
    struct Case {
        const char* entry;
        const char* source;
        bool bom;
    };
    const Case cases[] = {
        {"README.ru.txt", "docs/README.ru.md", true},
        {"LICENSE", "LICENSE", false},
        {"varnelo-pause-on-error.cmd", "dist/varnelo-pause-on-error.cmd", false},
    };
    std::vector<ZipEntry> entries = package_entries();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        bool ok = false;
        std::string source = read_file(source_file(c.source), &ok);
        ASSERT_TRUE(ok);
        // The repo keeps LF line ends; the conversion must not meet a CR already there.
        ASSERT_EQ(source.find('\r'), std::string::npos);
        std::string expected =
            (c.bom ? std::string("\xEF\xBB\xBF") : std::string()) + with_crlf(source);
        const ZipEntry* e = find_entry(entries, c.entry);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->size, expected.size());
        EXPECT_EQ(e->crc, crc32(expected));
    }
}

// Notepad shows Markdown markup as it is, so the guide is plain text: no "#"
// headings, "|" tables or fenced blocks outside its indented examples.
TEST(ReleasePackage, GuideHasNoMarkdownMarkup) {
    bool ok = false;
    std::string guide = read_file(build_file(L"package\\README.ru.txt"), &ok);
    ASSERT_TRUE(ok);
    const std::string bom = "\xEF\xBB\xBF";
    if (guide.starts_with(bom)) guide.erase(0, bom.size());
    std::size_t line_number = 0;
    for (std::size_t from = 0; from < guide.size();) {
        std::size_t end = guide.find('\n', from);
        if (end == std::string::npos) end = guide.size();
        std::string line = guide.substr(from, end - from);
        from = end + 1;
        ++line_number;
        // Four spaces or more make an example block, which may hold anything.
        std::size_t text = line.find_first_not_of(' ');
        if (text == std::string::npos || text >= 4) continue;
        std::string start = line.substr(text);
        bool markup = start.starts_with('#') || start.starts_with('|') || start.starts_with("```");
        EXPECT_FALSE(markup) << "line " << line_number << ": " << line;
    }
}

TEST(ReleasePackage, ExeIsTheStrippedCopy) {
    bool ok = false;
    std::string stripped = read_file(build_file(L"package\\varnelo.exe"), &ok);
    ASSERT_TRUE(ok);
    std::string linked = read_file(build_file(L"varnelo.exe"), &ok);
    ASSERT_TRUE(ok);

    std::vector<ZipEntry> entries = package_entries();
    const ZipEntry* e = find_entry(entries, "varnelo.exe");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->size, stripped.size());
    EXPECT_EQ(e->crc, crc32(stripped));
    EXPECT_LE(stripped.size(), linked.size());

    // No COFF symbol table left: the PE header's pointer and count are zero.
    ASSERT_GT(stripped.size(), 0x40u);
    std::size_t pe = le32(stripped, 0x3C);
    ASSERT_GT(stripped.size(), pe + 24);
    ASSERT_EQ(stripped.compare(pe, 4, std::string("PE\0\0", 4)), 0);
    EXPECT_EQ(le32(stripped, pe + 4 + 8), 0u) << "PointerToSymbolTable";
    EXPECT_EQ(le32(stripped, pe + 4 + 12), 0u) << "NumberOfSymbols";
}

}  // namespace
}  // namespace varnelo::test
