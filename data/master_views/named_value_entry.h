#pragma once
// One queued sound-effect request: the clip name, whether it loops, its channel number
// (500 and above plays on the voice sources at the voice volume) and its clip loader.
#include <string>

#include "data/master_views/sound_source_kind.h"

namespace Brevik {

struct NamedValueEntry {
    NamedValueEntry(std::string name, int number, bool loop, SoundSourceKind source)
        : name(std::move(name)), loop(loop), number(number), source(source) {}

    std::string name;
    bool loop = false;
    int number = 0;
    SoundSourceKind source = SoundSourceKind::builtin;
};

}  // namespace Brevik
