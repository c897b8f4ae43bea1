#pragma once

#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>

namespace eng_testing {

// Free text cut to its words for a test listing: letters, digits and the signs in `keep` stay,
// each run of anything else (quotes, brackets, spaces) becomes one `gap`. ctest keeps the
// printed parameter in the test's name, where quotes, brackets and ';' do harm.
inline std::string PlainWords(std::string_view text, char gap = ' ',
                              std::string_view keep = ".,-+_", std::size_t limit = 60) {
    std::string out;
    bool apart = false;
    for (char ch : text) {
        if (out.size() >= limit) break;
        if (std::isalnum(static_cast<unsigned char>(ch)) || keep.find(ch) != keep.npos) {
            if (apart && !out.empty()) out += gap;
            out += ch;
            apart = false;
        } else {
            apart = true;
        }
    }
    return out;
}

// A parameterised test's case name from free text: gtest allows only letters, digits and '_',
// and the index keeps two cases with the same text apart.
inline std::string CaseName(std::size_t index, std::string_view text) {
    std::string words = PlainWords(text, '_', "_");
    return "c" + std::to_string(index) + (words.empty() ? "" : "_" + words);
}

}  // namespace eng_testing
