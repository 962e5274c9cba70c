#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "handoff/discovery.hpp"

namespace varnelo {
namespace {

const std::vector<std::string> NC_ONLY = {"nc"};

TEST(HandoffDiscoveryExtension, NameExtension) {
    struct Case {
        std::u16string name;
        std::optional<std::u16string> extension;
    };
    const Case cases[] = {
        {u"PART.NC", u"NC"},      {u"a.b.nc", u"nc"},     {u"PART.", u""},
        {u"PART", std::nullopt},  {u".nc", std::nullopt}, {u"..nc", u"nc"},
        {u"", std::nullopt},      {u".", std::nullopt},   {u"a.", u""},
        {u"PART.NC.bak", u"bak"},
    };
    for (const Case& c : cases) {
        std::optional<std::u16string_view> got = name_extension(c.name);
        ASSERT_EQ(got.has_value(), c.extension.has_value())
            << std::string(c.name.begin(), c.name.end());
        if (got) {
            EXPECT_EQ(std::u16string(*got), *c.extension);
        }
    }
}

TEST(HandoffDiscoveryExtension, AcceptedNames) {
    struct Case {
        std::u16string name;
        std::vector<std::string> extensions;
        bool accepted;
    };
    const Case cases[] = {
        {u"PART.NC", NC_ONLY, true},
        {u"part.nc", NC_ONLY, true},
        {u"Part.Nc", NC_ONLY, true},
        {u"a.b.nc", NC_ONLY, true},
        {u".nc", NC_ONLY, false},
        {u"PART", NC_ONLY, false},
        {u"PART.NC.bak", NC_ONLY, false},
        {u"PART.", NC_ONLY, false},
        {u"PART.", {"nc", ""}, true},   // an empty entry matches the empty extension
        {u"PART.ncx", NC_ONLY, false},  // exact length, no prefix match
        {u"PART.n", NC_ONLY, false},
        // Entries are used as written: capitals or a dot never match anything.
        {u"PART.NC", {"NC"}, false},
        {u"part.nc", {"NC"}, false},
        {u"part.nc", {".nc"}, false},
        {u"part.nc", {" nc"}, false},
        {u"part.nc", {"eia", "mpf", "nc"}, true},  // any entry, not only the first
        {u"PART.H", {"nc", "eia", "mpf", "spf", "tap", "pbg", "h"}, true},
        {u"part.nc", {}, false},
        // Cyrillic extension, lower-cased beyond ASCII.
        {u"ДЕТАЛЬ.УП", {"уп"}, true},
        {u"ДЕТАЛЬ.УП", {"УП"}, false},
        // İ lower-cases to two code points, "i" and a combining dot.
        {u"PART.\u0130NC", {"i\xCC\x87nc"}, true},
        {u"PART.\u0130NC", {"inc"}, false},
        {u"PART.\u0130NC", {"\xC4\xB1nc"}, false},  // not the dotless i
        {u"PART.\u212ANC", {"knc"}, true},          // kelvin sign
        // An unpaired surrogate in the extension reads as U+FFFD.
        {u"PART.N\xD800", {"n\xEF\xBF\xBD"}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(has_supported_extension(c.name, c.extensions), c.accepted)
            << "name #" << (&c - cases) << " first entry "
            << (c.extensions.empty() ? "(none)" : c.extensions.front());
    }
}

NcCandidate candidate(std::string name, std::int64_t modified) {
    return NcCandidate{"C:\\out\\" + name, name, std::u16string(name.begin(), name.end()),
                       modified};
}

TEST(HandoffDiscoveryPickNewest, Choice) {
    struct Case {
        std::vector<NcCandidate> list;
        std::optional<std::string> chosen;
    };
    const std::int64_t MIN = std::numeric_limits<std::int64_t>::min();
    const std::int64_t MAX = std::numeric_limits<std::int64_t>::max();
    const Case cases[] = {
        {{}, std::nullopt},
        {{candidate("a", 5)}, "a"},
        {{candidate("a", 9), candidate("b", 5), candidate("c", 7)}, "a"},
        {{candidate("a", 1), candidate("b", 5), candidate("c", 3)}, "b"},
        {{candidate("a", 1), candidate("b", 5), candidate("c", 5)}, "c"},  // tie: later listed
        {{candidate("a", 5), candidate("b", 5), candidate("c", 5)}, "c"},
        {{candidate("a", 5), candidate("b", 5), candidate("c", 4)}, "b"},
        // Times compare as signed numbers: a time with the top bit set is the oldest.
        {{candidate("a", -1), candidate("b", 0)}, "b"},
        {{candidate("a", 0), candidate("b", -1)}, "a"},
        {{candidate("a", MIN), candidate("b", -5), candidate("c", MIN)}, "b"},
        {{candidate("a", MAX), candidate("b", MIN)}, "a"},
        {{candidate("a", -3), candidate("b", -3)}, "b"},
    };
    for (const Case& c : cases) {
        std::optional<NcCandidate> got = pick_newest(c.list);
        ASSERT_EQ(got.has_value(), c.chosen.has_value()) << "case #" << (&c - cases);
        if (got) {
            EXPECT_EQ(got->name, *c.chosen) << "case #" << (&c - cases);
            EXPECT_EQ(*got, *std::find_if(c.list.begin(), c.list.end(), [&](const NcCandidate& x) {
                return x.name == *c.chosen;
            }));
        }
    }
}

}  // namespace
}  // namespace varnelo
