#pragma once
// Tween kit: eased tweens of values, transforms, graphics and audio, played by the
// frame loop. Contract:
//  - One TweenManager per Runtime (a service stepping at FramePhase::Tweens); tweens run
//    on scaled time, or unscaled with SetUpdate(true) (they play while timeScale is 0).
//  - Handles (Tween, Tweener, Sequence) are weak: once a tween is killed (or completes
//    with auto-kill) its handle reads null and calls on it do nothing. Tweens are never
//    recycled. OnKill runs on every kill; Kill(complete = true) first completes.
//  - Safe mode (default): a tween whose target Object died is dropped quietly, with no
//    further call-backs; awaiters of AwaitCompletion() are released.
//  - Sequences run their nested tweens; call-backs and items fire at exact times.
//  - Tweens made during an update first play in the next; nothing allocates per frame.
#include "platform/tween/do_virtual.h"
#include "platform/tween/dotween.h"
#include "platform/tween/ease.h"
#include "platform/tween/media_shortcuts.h"
#include "platform/tween/sequence.h"
#include "platform/tween/transform_shortcuts.h"
#include "platform/tween/tween_handle.h"
#include "platform/tween/tween_manager.h"
#include "platform/tween/tween_path.h"
#include "platform/tween/tween_settings.h"
#include "platform/tween/tween_types.h"
#include "platform/tween/tweener.h"
