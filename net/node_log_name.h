#pragma once
// NodeLogName: a node's path as log lines show it. The key under "data_continue" (a
// continuation code) and under "gamecenter_key" (a platform account id) open an account:
// it is written as "<key>".
#include <string>
#include <string_view>

namespace Brevik {

inline std::string NodeLogName(std::string_view path) {
    for (std::string_view root : {std::string_view("data_continue/"), std::string_view("gamecenter_key/")}) {
        const auto at = path.find(root);
        if (at == std::string_view::npos || (at != 0 && path[at - 1] != '/')) continue;
        const auto start = at + root.size();
        const auto end = path.find('/', start);
        std::string out(path.substr(0, start));
        out += "<key>";
        if (end != std::string_view::npos) out += path.substr(end);
        return out;
    }
    return std::string(path);
}

}  // namespace Brevik
