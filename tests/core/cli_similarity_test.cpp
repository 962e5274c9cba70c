#include "cli/similarity.hpp"

#include <gtest/gtest.h>

#include <string>

namespace varnelo {
namespace {

TEST(CliSimilarity, JaroSimilarity) {
    struct JaroCase {
        std::u32string a, b;
        Similarity expected;
    };
    const JaroCase cases[] = {
        {U"debgu", U"debug", {14, 15}},
        {U"verbose", U"version", {26, 35}},
        {U"conf", U"config", {8, 9}},
        {U"cfg", U"config", {2, 3}},
        {U"hepl", U"help", {11, 12}},
        {U"abc", U"abc", {1, 1}},
        {U"", U"abc", {0, 1}},
        {U"abc", U"", {0, 1}},
        {U"abc", U"xyz", {0, 1}},
        // two empty words are alike; one letter has a window of its own place
        {U"", U"", {1, 1}},
        {U"a", U"a", {1, 1}},
        // a letter matches once, at the first free place in its window
        {U"abcd", U"aacd", {5, 6}},
        // two letters: the window is empty, so swapped letters do not match
        {U"ab", U"ba", {0, 1}},
        // four letters out of order count as two transpositions
        {U"abcd", U"badc", {5, 6}},
        // three out of order: one and a half, rounded down to one
        {U"abcdef", U"bcaxyz", {5, 9}},
        // compared by code point, not by byte
        {U"дебг", U"дебаг", {14, 15}},
        // 64 letters fill their match marks to the end: nothing past them is read
        {std::u32string(64, U'a'), U"a", {129, 192}},
    };
    for (const JaroCase& c : cases) {
        Similarity got = jaro_similarity(c.a, c.b);
        EXPECT_EQ(got, c.expected) << got.num << "/" << got.den;
        EXPECT_EQ(jaro_similarity(c.b, c.a), c.expected) << "reversed";
    }
}

TEST(CliSimilarity, ComparesExactly) {
    EXPECT_EQ((Similarity{11, 15}), (Similarity{22, 30}));
    EXPECT_LT((Similarity{7, 10}), (Similarity{701, 1000}));
    EXPECT_FALSE((Similarity{7, 10}) < (Similarity{14, 20}));
}

}  // namespace
}  // namespace varnelo
