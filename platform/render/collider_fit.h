#pragma once
// Sizes a 2D box collider to what a renderer draws: the renderer's world bounds, brought
// into the collider's local space (its object's position, rotation-free scale), become the
// collider's size and offset. Only the collider's public size and offset are set, so it
// fits any physics back end. False (the collider unchanged) when the renderer draws
// nothing or a scale is zero.
namespace eng::physics2d {
class BoxCollider2D;
}

namespace eng::render {

class Renderer;

bool FitBoxCollider2DToRenderer(physics2d::BoxCollider2D& collider, const Renderer& renderer);

}  // namespace eng::render
