#pragma once
// The world render kit (headless). Contract:
//  - Renderers (SpriteRenderer, TextMesh, MeshRenderer; new kinds derive from Renderer)
//    carry a sorting layer (by name, ordered by the run's SortingLayers), a sorting
//    order, a colour and world bounds. Nothing is drawn: a renderer plugs in as a
//    RenderVisitor.
//  - RenderManager (a Runtime service) walks cameras (by depth) and, per camera, the
//    renderers it shows (culling mask, view, bounds) bottom to top: sorting layer, order,
//    distance (farther first), enable order. Its hook runs in FramePhase::Render and
//    updates Renderer::isVisible; VisitFrame adds the UI kit's canvases on top.
// Frame-loop only.
#include "platform/render/collider_fit.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_manager.h"
#include "platform/render/render_types.h"
#include "platform/render/render_visitor.h"
#include "platform/render/renderer.h"
#include "platform/render/sorting_layers.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/render/world_bounds.h"
