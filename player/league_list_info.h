#pragma once
// The remote lists of special users (remote value "as_users"): a load list nobody reads,
// the user list (app unique ids) and the league list (pid, uid).
// Save form: {"load_as": [text], "fenn": [text], "league_as": [{"pid": int, "uid": text}]};
// a missing list reads as empty.
#include <string>
#include <string_view>
#include <vector>

#include "platform/codec/fields.h"

namespace Brevik::Data {

struct DataLeagueAS {
    int pid = 0;
    std::string uid;
    bool operator==(const DataLeagueAS&) const = default;
};
ENG_FIELDS(DataLeagueAS, pid, uid);

}  // namespace Brevik::Data

namespace Brevik {

class LeagueListInfo {
  public:
    struct DTO {
        std::vector<std::string> load_as;
        std::vector<std::string> fenn;
        std::vector<Data::DataLeagueAS> league_as;
    };

    LeagueListInfo() = default;
    explicit LeagueListInfo(const DTO& dto);
    // From the JSON text of the save form; an empty text gives empty lists.
    // eng::codec::JsonError for text that is not the save form.
    static LeagueListInfo FromJsonText(std::string_view text);

    DTO ToDto() const;

    const std::vector<std::string>& GetLoadList() const { return loadList_; }
    const std::vector<std::string>& GetUserList() const { return userList_; }
    const std::vector<Data::DataLeagueAS>& GetLeagueList() const { return leagueList_; }

    bool ContainsUser(std::string_view uid) const;
    // The league entry of the user, or null.
    const Data::DataLeagueAS* FindLeagueEntry(std::string_view uid) const;

  private:
    std::vector<std::string> loadList_;
    std::vector<std::string> userList_;
    std::vector<Data::DataLeagueAS> leagueList_;
};

ENG_FIELDS(LeagueListInfo::DTO, load_as, fenn, league_as);

}  // namespace Brevik
