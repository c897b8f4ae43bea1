/*
 * Holds the battle camera's size and position within the field. Awake finds the camera and the
 * screen factor and InitCamera measures the field; the limits mean nothing before both. Size
 * requests go through SetOrthgraphicSize, which then corrects x and height, while drags and the
 * idle follow write the position and clamp it afterwards. Drags and zooms reset the idle time that
 * Update counts up before it starts following.
 */
#include "battle/battle_camera.h"

#include "platform/camera/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/input/screen.h"
#include "platform/render/sprite_renderer.h"
#include "platform/runtime/runtime.h"

namespace Brevik {

namespace {

float FrameTime() {
    // Without a runtime the frame time is 0, so neither the idle time nor the follow advances.
    auto* rt = eng::Runtime::Current();
    return rt != nullptr ? rt->time().deltaTime() : 0.0f;
}

}  // namespace

void BattleCamera::Awake() {
    mainCamera_ = GetComponent<eng::camera::Camera>();
    RefreshScreenFactor();
}

void BattleCamera::RefreshScreenFactor() {
    const auto& screen = eng::input::Screen::Current();
    // A screen of 1920 x 1080 gives 1920 / 540 = 3.556, so size 265 shows about 942 units. With no
    // height yet, the former factor stays.
    if (screen.height() > 0) {
        screenFactor_ =
            static_cast<float>(screen.width()) / (static_cast<float>(screen.height()) * 0.5f);
    }
}

eng::camera::Camera* BattleCamera::mainCamera() const {
    return mainCamera_.get();
}

void BattleCamera::SetWorldRoot(eng::Transform* root) {
    worldRoot_ = root;
}

void BattleCamera::InitCamera(const eng::Transform& leftEnd, const eng::Transform& rightEnd) {
    // Ends at -1000 and 1000 give a width of 2400. Only the width is kept, and the clamping takes
    // x = 0 as the middle, so the ends have to lie evenly around it.
    fieldWidth_ = (rightEnd.position().x + kFieldMargin) - (leftEnd.position().x - kFieldMargin);
    halfFieldWidth_ = fieldWidth_ * 0.5f;
    mask_ = nullptr;
    if (eng::Transform* child = transform()->Find("mask")) {
        mask_ = child->gameObject()->GetComponent<eng::render::SpriteRenderer>();
    }
    if (!hooked_) {
        ClampPosition();
        AdjustHeight();
        hooked_ = true;
    }
    // The size comes first because MoveToLeftEnd works out the view's width from it.
    SetOrthgraphicSize(defaultSize_);
    MoveToLeftEnd();
}

float BattleCamera::GetCurrentOrthgraphicSize() const {
    auto* cam = mainCamera_.get();
    return cam != nullptr ? cam->orthographicSize() : 0.0f;
}

// The size at which the view is exactly as wide as the field: 2400 / 3.556 = 675.
float BattleCamera::GetOrthgraphicMaxSize() const {
    return screenFactor_ > 0.0f ? fieldWidth_ / screenFactor_ : 0.0f;
}

void BattleCamera::SetOrthgraphicSize(float size) {
    auto* cam = mainCamera_.get();
    if (cam == nullptr) return;
    if (!(size >= kMinSize)) size = kMinSize;  // also a NaN request
    cam->SetOrthographicSize(size);
    // Clamping may reduce the size again, so the height is set after it, from the final size.
    ClampPosition();
    AdjustHeight();
}

void BattleCamera::Zoom(float delta) {
    // A positive delta zooms in: size 265 with delta 15 becomes 250.
    SetOrthgraphicSize(GetCurrentOrthgraphicSize() - delta);
    idleTime_ = 0.0f;
}

void BattleCamera::OnPinch(eng::Vector3 /*point*/, float delta) {
    Zoom(delta);
}

void BattleCamera::OnDrag(eng::Vector3 move) {
    // The same screen distance at every zoom level, 568 being the reference size.
    const float k = GetCurrentOrthgraphicSize() / kReferenceSize;
    eng::Vector3 p = transform()->position();
    // Subtracted, so that the field moves along with the finger.
    p.x -= move.x * k;
    p.z -= move.z * k;
    transform()->SetPosition(p);
    ClampPosition();
    idleTime_ = 0.0f;
}

void BattleCamera::MoveToLeftEnd() {
    eng::Vector3 p = transform()->position();
    // Puts the view's left edge on the field's: with half width 1200 and a view 942 wide, x
    // becomes -729.
    p.x = -(halfFieldWidth_ - GetCurrentOrthgraphicSize() * screenFactor_ * 0.5f);
    transform()->SetPosition(p);
}

void BattleCamera::ClampPosition() {
    auto* cam = mainCamera_.get();
    if (cam == nullptr) return;
    const float w = cam->orthographicSize() * screenFactor_;
    eng::Vector3 p = transform()->position();
    if (fieldWidth_ < w) {
        // The whole field is in view: show it whole, centred.
        if (screenFactor_ > 0.0f && fieldWidth_ > 0.0f) {
            // Set on the camera directly, since SetOrthgraphicSize would call back into this
            // method. The field outranks kMinSize here: a width of 600 at factor 3.556 gives
            // 168.75.
            cam->SetOrthographicSize(fieldWidth_ / screenFactor_);
        }
        p.x = 0.0f;
    } else {
        const float x = p.x;
        // The view is no wider than the field here, so at most one edge can stick out and the two
        // corrections never compete.
        if (x - w * 0.5f < -halfFieldWidth_) p.x = -(halfFieldWidth_ - w * 0.5f);
        if (x + w * 0.5f > halfFieldWidth_) p.x = halfFieldWidth_ - w * 0.5f;
    }
    transform()->SetPosition(p);
}

void BattleCamera::AdjustHeight() {
    auto* cam = mainCamera_.get();
    if (cam == nullptr) return;
    const float size = cam->orthographicSize();
    if (size <= 0.0f) return;
    auto* root = worldRoot_.get();
    const float rootY = root != nullptr ? root->position().y : 0.0f;
    eng::Vector3 p = transform()->position();
    // Keeps the root at the same relative height in the view. With rootY -100, size 568 gives y =
    // 0 and size 284 gives y = -50; the root then lies 50 below the centre instead of 100, in a
    // view half as high.
    p.y = -((size / kReferenceSize - 1.0f) * rootY);
    transform()->SetPosition(p);
}

// The alpha passed in is ignored in favour of kMaskAlpha, so the tint has the same strength for
// every colour.
void BattleCamera::SetColorMask(float r, float g, float b, float /*a*/) {
    auto* mask = mask_.get();
    if (mask == nullptr) return;
    mask->gameObject()->SetActive(true);
    mask->SetColor(eng::Color(r, g, b, kMaskAlpha));
}

void BattleCamera::ClearColorMask() {
    if (auto* mask = mask_.get()) mask->gameObject()->SetActive(false);
}

void BattleCamera::Update() {
    if (!followEnabled_) return;
    const float dt = FrameTime();
    idleTime_ += dt;
    // Following does not reset the idle time, so it continues each frame until the next drag or
    // zoom.
    if (idleTime_ <= kIdleSeconds || target_ == nullptr) return;
    eng::Vector3 lead;
    if (!target_->TryGetLeadingMonsterCenter(lead)) return;
    // Leftover scroll inertia would otherwise pull against the follow.
    target_->StopElastic();
    eng::Vector3 p = transform()->position();
    // Covers a share of the remaining distance: at 60 frames a second 0.025 of it, so 10 units
    // when 400 remain.
    p.x = eng::Mathf::Lerp(p.x, lead.x, dt * kFollowRate);
    transform()->SetPosition(p);
    ClampPosition();
}

}  // namespace Brevik
