#pragma once
// BuildConfig: the project's build-time constants.
namespace Brevik {

struct BuildConfig {
    enum class BuildDefine { _USE_INTERNAL_RES = 0, _USE_STREAMING_ASSETBUNDLE = 1, ENGINE_ASSERTIONS = 2, _DEBUG = 3 };
    enum class AssetChangeKind { ADD = 0, DEL = 1, UPDATE = 2 };
    enum class TargetPlatform { NONE = 0, ANDROID = 1, IOS = 2, WIN = 3 };
    enum class ServerStage { NONE = 0, DEV = 1, PROD = 2 };
    enum class Region { NONE = 0, KOR = 1, JPN = 2 };
    // The folder (and bundle-manifest file) of the newest downloaded assets.
    static constexpr const char* LATEST_FOLDER = "__LATEST";
    static constexpr const char* ROOT_FOLDER = "__ROOT";
};

}  // namespace Brevik
