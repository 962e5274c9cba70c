#include "cli/flags.hpp"

#include <algorithm>

#include "cli/similarity.hpp"
#include "text/utf.hpp"

namespace varnelo {
namespace {

std::optional<FlagId> find_long(std::string_view name) {
    for (const FlagSpec& f : FLAGS)
        if (f.long_name == name) return f.id;
    return std::nullopt;
}

std::optional<FlagId> find_short(char32_t letter) {
    for (const FlagSpec& f : FLAGS)
        if (char32_t(f.short_name) == letter) return f.id;
    return std::nullopt;
}

// The usage line names what was met so far, each flag once, then `extra`.
std::vector<FlagId> met_then(std::vector<FlagId> met, std::optional<FlagId> extra) {
    if (extra && std::find(met.begin(), met.end(), *extra) == met.end()) met.push_back(*extra);
    return met;
}

UsageError unexpected_word(std::string word) {
    return UsageError{UsageErrorKind::UnexpectedWord, std::move(word), {}, {}, {}};
}

class Reader {
public:
    // Applies one flag; a value when that ends the parse.
    std::optional<ParseOutcome> apply(FlagId id) {
        bool* field = nullptr;
        switch (id) {
            case FlagId::Help:
                return HelpRequested{};
            case FlagId::Version:
                return VersionRequested{};
            case FlagId::Debug:
                field = &args_.debug;
                break;
            case FlagId::Reset:
                field = &args_.reset;
                break;
            case FlagId::Config:
                field = &args_.config;
                break;
        }
        if (*field) {
            return UsageError{
                UsageErrorKind::Repeated, std::string("--") += flag_spec(id).long_name, id, {}, {}};
        }
        *field = true;
        met_.push_back(id);
        return std::nullopt;
    }

    std::optional<ParseOutcome> long_flag(std::string_view body) {
        std::size_t eq = body.find('=');
        std::string_view name = body.substr(0, eq);
        std::optional<FlagId> id = find_long(name);
        if (!id) {
            std::optional<FlagId> tip = suggest_long_flag(name);
            return UsageError{UsageErrorKind::UnknownLong,
                              std::string("--") += name,
                              {},
                              tip,
                              met_then(met_, tip)};
        }
        if (eq != std::string_view::npos) {
            return UsageError{UsageErrorKind::ValueAttached,
                              std::string(body.substr(eq + 1)),
                              id,
                              {},
                              met_then(met_, id)};
        }
        return apply(*id);
    }

    std::optional<ParseOutcome> short_cluster(std::string_view letters) {
        for (std::size_t pos = 0; pos < letters.size();) {
            std::size_t start = pos;
            std::optional<FlagId> id = find_short(text::next_code_point(letters, pos));
            if (!id) {
                return UsageError{UsageErrorKind::UnknownShort,
                                  std::string("-") += letters.substr(start, pos - start),
                                  {},
                                  {},
                                  {}};
            }
            if (auto end = apply(*id)) return end;
        }
        return std::nullopt;
    }

    const Args& args() const { return args_; }

private:
    Args args_;
    std::vector<FlagId> met_;
};

}  // namespace

// flag_spec finds a flag's entry at the place its FlagId gives.
static_assert(FLAGS.size() == std::size_t(FlagId::Version) + 1);
static_assert([] {
    for (std::size_t i = 0; i < FLAGS.size(); ++i)
        if (std::size_t(FLAGS[i].id) != i) return false;
    return true;
}());

const FlagSpec& flag_spec(FlagId id) { return FLAGS[std::size_t(id)]; }

ParseOutcome parse_flags(std::span<const std::u16string> words) {
    Reader reader;
    bool values_only = false;
    for (const std::u16string& raw : words) {
        std::optional<std::string> word = text::utf16_to_utf8(raw);
        // A word that is not valid text cannot name a flag.
        if (!word) return unexpected_word(text::utf16_to_utf8_lossy(raw));
        if (values_only) return unexpected_word(*word);
        std::optional<ParseOutcome> end;
        if (*word == "--") {
            values_only = true;
        } else if (word->starts_with("--")) {
            end = reader.long_flag(std::string_view(*word).substr(2));
        } else if (word->size() > 1 && word->front() == '-') {
            end = reader.short_cluster(std::string_view(*word).substr(1));
        } else {
            return unexpected_word(*word);
        }
        if (end) return std::move(*end);
    }
    return reader.args();
}

std::optional<FlagId> suggest_long_flag(std::string_view typed) {
    const std::u32string name = text::code_points(typed);
    const Similarity threshold{7, 10};
    std::optional<FlagId> best;
    Similarity best_score;
    for (const FlagSpec& f : FLAGS) {
        Similarity score = jaro_similarity(name, text::code_points(f.long_name));
        if (!(threshold < score)) continue;
        // Not below the best so far: a later flag wins a tie.
        if (!best || !(score < best_score)) {
            best = f.id;
            best_score = score;
        }
    }
    return best;
}

}  // namespace varnelo
