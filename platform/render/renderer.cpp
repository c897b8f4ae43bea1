/*
 * Ties a renderer's enabled state to its entry in the RenderManager.
 */
#include "platform/render/renderer.h"

#include <algorithm>

#include "platform/render/render_manager.h"
#include "platform/render/sorting_layers.h"
#include "platform/runtime/runtime.h"

namespace eng::render {

// visible_ and registered_ are left at false. A copied registered_ would make Register return
// early, and the clone would never be listed.
Renderer::Renderer(const Renderer& other)
    : Behaviour(other),
      sortingLayerName_(other.sortingLayerName_),
      sortingOrder_(other.sortingOrder_),
      material_(other.material_) {}

Renderer::~Renderer() {
    // Find, unlike Current, does not create the manager just to leave it.
    if (registered_)
        if (auto* m = RenderManager::Find()) m->Unregister(*this);
}

int Renderer::sortingLayerValue() const {
    if (Runtime::Current()) return SortingLayers::Current().ValueOrDefault(sortingLayerName_);
    return 0;
}

void Renderer::SetSortingOrder(int order) {
    // An order of 40000 is stored as 32767.
    sortingOrder_ = std::clamp(order, -32768, 32767);
}

Color Renderer::drawColor() const {
    return material_ ? material_->color : Color::white();
}

void Renderer::OnEnable() {
    if (Runtime::Current()) RenderManager::Current().Register(*this);
}

void Renderer::OnDisable() {
    visible_ = false;
    if (auto* m = RenderManager::Find()) m->Unregister(*this);
}

}  // namespace eng::render
