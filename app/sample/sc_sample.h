#pragma once
// ScSample: the sample screen (template "Scene/ScSample"), reached only by loading it
// directly (`brevik --scene ScSample`). When created it shows its start panel with 0,
// pushes `pnl_sample` on the panel stack and opens a yes/no box whose answer is ignored.
// Its argument is ignored.
#include "app/scene_roots.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"

namespace Brevik::Common {
class SampleStartPanel;
}

namespace Brevik::Scene {

class ScSample final : public BaseSceneIgnoringArgument {
  public:
    static constexpr const char* kSceneName = "ScSample";
    static constexpr const char* kQuestion = "asdfasfd";

    static void Reflect(eng::reflect::TypeBuilder<ScSample>& t);
    void Init() override {}
    void Start() override;

    Common::SampleStartPanel* Panel() const { return panel.get(); }

  private:
    eng::Ref<Common::SampleStartPanel> panel;
};

}  // namespace Brevik::Scene
