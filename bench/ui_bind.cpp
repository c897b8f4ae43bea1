// UI binding and the standard boxes: BindComponents on a screen of 30 bound members (the
// first call on a new screen, which adds what is missing, and the later calls a screen
// makes at every data set-up), and a DefaultYesNo opened and closed through the dialog
// manager. Microseconds and heap allocations per call; after the cycles, the live objects
// against the count at the start.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "bench/alloc_counter.h"
#include "data/game_context.h"
#include "data/game_settings.h"
#include "data/local_database_file.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/util/ui_binder.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/docdb/database.h"
#include "platform/reflect/registry.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_manager.h"
#include "platform/settings/settings.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr const char* kKey = "x'5A1F3C9E2B7D4A6081C3E5F7092B4D6F8A1C3E5079B2D4F6A8C0E2F4A6B8D0E1'";

#define BENCH_MEMBERS(X)                                                                     \
    X(t0)                                                                                    \
    X(t1) X(t2) X(t3) X(t4) X(t5) X(t6) X(t7) X(t8) X(t9) X(t10) X(t11) X(t12) X(t13) X(t14) \
        X(t15) X(t16) X(t17) X(t18) X(t19)
#define BENCH_BUTTONS(X) X(b0) X(b1) X(b2) X(b3) X(b4) X(b5) X(b6) X(b7) X(b8) X(b9)

// A screen of 20 bound texts ("row_<n>/txt") and 10 bound buttons.
class BenchScreen : public eng::Behaviour {
  public:
#define DECLARE_TEXT(n) eng::Ref<eng::ui::Text> n;
#define DECLARE_BUTTON(n) eng::Ref<eng::ui::Button> n;
    BENCH_MEMBERS(DECLARE_TEXT)
    BENCH_BUTTONS(DECLARE_BUTTON)
    static void Reflect(eng::reflect::TypeBuilder<BenchScreen>& t) {
#define FIELD_TEXT(n) t.Field(#n, &BenchScreen::n, eng::reflect::Bind("row_" #n "/txt"));
#define FIELD_BUTTON(n) t.Field(#n, &BenchScreen::n, eng::reflect::Bind("btn_" #n));
        BENCH_MEMBERS(FIELD_TEXT)
        BENCH_BUTTONS(FIELD_BUTTON)
    }
};

eng::GameObject* MakeScreen() {
    eng::GameObject* go = eng::GameObject::CreateUI("screen");
    for (int i = 0; i < 20; ++i) {
        auto* row = eng::GameObject::CreateUI("row_t" + std::to_string(i), go->transform());
        eng::GameObject::CreateUI("txt", row->transform())->AddComponent<eng::ui::Text>();
    }
    for (int i = 0; i < 10; ++i) {
        auto* b = eng::GameObject::CreateUI("btn_b" + std::to_string(i), go->transform());
        b->AddComponent<eng::ui::Image>();
        if (i % 2 == 0) b->AddComponent<eng::ui::Button>();  // the others get one added
    }
    go->AddComponent<BenchScreen>();
    return go;
}

struct Run {
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("brevik-bench-ui-" + std::to_string(::getpid()));
    std::unique_ptr<eng::Runtime> runtime;

    Run() {
        eng::RuntimeOptions o;
        o.clock = std::make_shared<eng::ManualClock>();
        o.resourcesPath = BREVIK_SOURCE_DIR "/assets/Resources";
        o.persistentDataPath = root / "persistent";
        o.streamingAssetsPath = root / "package";
        runtime = std::make_unique<eng::Runtime>(o);
        Brevik::GameSettings::Current().Use(
            eng::Settings(nlohmann::json{{"docdb", {{"password", kKey}}}}));
        const auto data = o.persistentDataPath / Brevik::LocalDatabaseFile::kDataFolderName;
        std::filesystem::create_directories(data);
        Write(data / "masterdb.db", "CommonValueMaster", {});
        Write(data / "localize.db", "L_System",
              {{{"Key", "YES"}, {"ENG", "Yes"}}, {{"Key", "NO"}, {"ENG", "No"}}});
        Brevik::GameContext::OpenDatabases();
        eng::reflect::Registry::Register<BenchScreen>("BenchScreen");
        Brevik::GameContext::DialogManager().Init();
    }
    ~Run() {
        Brevik::GameContext::CloseDatabases();
        runtime.reset();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    static void Write(const std::filesystem::path& path, const std::string& table,
                      const std::vector<nlohmann::json>& rows) {
        eng::docdb::Database db(path, kKey, eng::docdb::OpenMode::Create);
        db.Collection(table).InsertMany(rows);
        db.Dispose();
    }
};

int CountObjects(const eng::GameObject* go) {
    int n = 1;
    for (int i = 0; i < go->childCount(); ++i) n += CountObjects(go->GetChildObject(i));
    return n;
}
int LiveObjects() {
    int n = 0;
    eng::GameObject* root = Brevik::GameContext::DialogManager().Root();
    for (eng::Scene scene : {eng::SceneManager::Current().GetActiveScene(), root->scene()})
        for (eng::GameObject* go : scene.GetRootGameObjects()) n += CountObjects(go);
    return n;
}

void Report(benchmark::State& state, long long allocations) {
    state.counters["allocs_per_call"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void BM_BindFirstCall(benchmark::State& state) {
    Run run;
    long long allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        eng::GameObject* screen = MakeScreen();
        auto* c = screen->GetComponent<BenchScreen>();
        const long long before = gAllocations.load();
        state.ResumeTiming();
        Brevik::Util::UiBinder::BindComponents(*c);
        state.PauseTiming();
        allocations += gAllocations.load() - before;
        eng::Object::DestroyImmediate(screen);
        state.ResumeTiming();
    }
    Report(state, allocations);
}
BENCHMARK(BM_BindFirstCall)->Unit(benchmark::kMicrosecond);

void BM_BindAgain(benchmark::State& state) {
    Run run;
    eng::GameObject* screen = MakeScreen();
    auto* c = screen->GetComponent<BenchScreen>();
    Brevik::Util::UiBinder::BindComponents(*c);
    const long long before = gAllocations.load();
    for (auto _ : state) Brevik::Util::UiBinder::BindComponents(*c);
    Report(state, gAllocations.load() - before);
}
BENCHMARK(BM_BindAgain)->Unit(benchmark::kMicrosecond);

void BM_YesNoOpenClose(benchmark::State& state) {
    Run run;
    auto& dialogs = Brevik::GameContext::DialogManager();
    auto cycle = [&] {
        auto* box = dialogs.ShowYesNo("Leave the battle?", [](bool) {});
        run.runtime->Tick(kFrame);
        box->Close(false);
        run.runtime->Tick(kFrame);
    };
    cycle();  // templates loaded, type tables built
    const int start = LiveObjects();
    const long long before = gAllocations.load();
    for (auto _ : state) cycle();
    Report(state, gAllocations.load() - before);
    for (int i = 0; i < 1000; ++i) cycle();
    const int after = LiveObjects();
    state.counters["live_objects_start"] = start;
    state.counters["live_objects_after_1000"] = after;
    std::printf("live objects: %d at the start, %d after 1,000 more open-close cycles\n", start,
                after);
}
BENCHMARK(BM_YesNoOpenClose)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
