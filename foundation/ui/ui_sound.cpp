/*
 * Keeps one SoundPlayer pointer in a service of the current Runtime and hands clip names to that
 * player; without a Runtime or a player the calls do nothing.
 */
#include "foundation/ui/ui_sound.h"

#include "foundation/sound/sound_player.h"
#include "platform/runtime/runtime.h"

namespace Brevik::Core {

namespace {
struct UiSoundState {
    SoundPlayer* player = nullptr;
};
UiSoundState* State() {
    eng::Runtime* rt = eng::Runtime::Current();
    return rt ? &rt->Service<UiSoundState>() : nullptr;
}
}  // namespace

void UiSound::SetPlayer(SoundPlayer* player) {
    if (auto* s = State()) s->player = player;
}
SoundPlayer* UiSound::Player() {
    auto* s = State();
    return s ? s->player : nullptr;
}
// Clears the pointer only on a match: if player B has replaced A, a late release by A leaves B in
// place.
void UiSound::Release(SoundPlayer* player) {
    eng::Runtime* rt = eng::Runtime::Current();
    UiSoundState* s = rt ? rt->FindService<UiSoundState>() : nullptr;
    if (s && s->player == player) s->player = nullptr;
}
void UiSound::Play(std::string_view clip) {
    if (SoundPlayer* p = Player())
        p->PlaySoundNamed(clip, kChannel, false, SoundSourceKind::builtin);
}

}  // namespace Brevik::Core
