#pragma once
// One gift of the remote configuration's gift list (key "gift"), as the configuration
// writes it. Texts default to empty, numbers to 0.
#include <string>

#include "platform/codec/fields.h"

namespace Brevik {

struct RemoteGiftEntry {
    int uid = 0;
    std::string title;  // Korean
    std::string desc;
    std::string titleJp;
    std::string descJp;
    std::string titleEng;
    std::string descEng;
    int r_id = 0;
    int item_id = 0;
    int item_count = 0;
    std::string item_category;
    std::string endtime;
    std::string starttime;
    std::string target;
    std::string ver_ios;  // not used
    std::string ver_and;
    int ver_n = 0;
    std::string platform;
    bool operator==(const RemoteGiftEntry&) const = default;
};

ENG_FIELDS(RemoteGiftEntry, uid, title, desc, titleJp, descJp, titleEng, descEng, r_id, item_id,
           item_count, item_category, endtime, starttime, target, ver_ios, ver_and, ver_n,
           platform);

}  // namespace Brevik
