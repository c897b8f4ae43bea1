#pragma once
// RandomNameGenerator: names from three word lists (the text resource "names": a JSON
// object {"boys": [...], "girls": [...], "last": [...]}). Every draw comes from the
// sources given: `random` for the words, `global` for GetRandomName's choice of list
// (the game passes its shared source; tests a seeded one). A missing, unreadable or empty
// list makes both name operations answer "unknown".
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/codec/fields.h"

namespace Brevik {

class RandomSource;

struct NameList {
    std::optional<std::vector<std::string>> boys;
    std::optional<std::vector<std::string>> girls;
    std::optional<std::vector<std::string>> last;
};
ENG_FIELDS(NameList, boys, girls, last);

class RandomNameGenerator {
  public:
    enum class NameSex { Male = 0, Female = 1 };

    static constexpr const char* kResourcePath = "names";
    static constexpr const char* kUnknown = "unknown";

    // Reads the resource; a missing or unreadable one is logged and leaves no lists.
    RandomNameGenerator(std::shared_ptr<RandomSource> random, std::shared_ptr<RandomSource> global);
    RandomNameGenerator(std::shared_ptr<RandomSource> random, std::shared_ptr<RandomSource> global,
                        const NameList& names);

    bool IsLoaded() const;
    std::string GetRandomName();
    std::string Generate(NameSex sex, int middleNames, bool initials);
    std::vector<std::string> GenerateMany(int count, int maxMiddle,
                                          std::optional<NameSex> sex = std::nullopt,
                                          std::optional<bool> initials = std::nullopt);

  private:
    const std::string& Draw(const std::vector<std::string>& list);

    std::shared_ptr<RandomSource> random_;
    std::shared_ptr<RandomSource> global_;
    std::optional<std::vector<std::string>> boys_;
    std::optional<std::vector<std::string>> girls_;
    std::optional<std::vector<std::string>> last_;
};

}  // namespace Brevik
