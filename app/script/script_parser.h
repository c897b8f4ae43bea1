#pragma once
// The scripted-play file of `brevik --script FILE`: one step a line.
//   tap PATH            the first active object at that slash path, tapped at its centre
//   key NAME            a key pressed and released (Escape, Back, Return, Space, A..Z, 0..9,
//                       F1..F12, Up, Down, Left, Right)
//   wait S              S seconds of game time
//   wait-scene NAME [S] until NAME is the active scene and no change runs
//   wait-dialog NAME [S] until an active object NAME (or "NAME(Clone)") exists
//   wait-closed NAME [S] until none does
//   tutorial [S]        while a tutorial group runs: taps the talk box once its line is
//                       complete, the highlight window once it takes taps, "no" to the
//                       skip question; over when the group has ended
//   battle [S]          plays the running battle every 0.2 s of game time (the soul button
//                       when no summon button is affordable at the current maximum, else the
//                       cheapest ready one; the reward dialogs closed) until a result
//                       dialog opens; logs the result
//   dismiss NAME [S]    closes the dialog NAME by its close button if it opens within S
//                       seconds (5 unless given); goes on either way
//   away S              the app paused for S seconds of clock (a manual clock moves on;
//                       the real one is only paused and resumed)
//   quit                ends the run (exit 0)
// Blank lines and lines starting with '#' are skipped. Waits end at their limit (60 s of
// game time unless given; tutorial, battle and dismiss count real time). A bad line fails the whole file with one message naming the
// source and the line number, never quoting the line. Bounds: kMaxBytes of text,
// kMaxLineBytes a line, kMaxSteps steps, seconds in (0, kMaxSeconds].
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Brevik::Script {

inline constexpr std::size_t kMaxBytes = 256 * 1024;
inline constexpr std::size_t kMaxLineBytes = 1024;
inline constexpr std::size_t kMaxSteps = 10000;
inline constexpr double kMaxSeconds = 24 * 3600;
inline constexpr double kDefaultLimitSeconds = 60;
inline constexpr double kDefaultBattleSeconds = 900;
inline constexpr double kDefaultDismissSeconds = 5;

enum class StepKind {
    Tap,
    Key,
    Wait,
    WaitScene,
    WaitDialog,
    WaitClosed,
    Quit,
    Tutorial,
    Battle,
    Dismiss,
    Away
};

struct Step {
    StepKind kind = StepKind::Quit;
    std::string argument;  // the path, key or name
    int keyCode = 0;       // eng::input::KeyCode of a key step
    double seconds = 0;    // a wait's length, or a wait's limit
    int line = 0;
};

class ScriptError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The steps of the text; ScriptError "<source>:<line>: <reason>" (or "<source>: <reason>").
std::vector<Step> ParseScript(std::string_view text, std::string_view source);

// The name a step kind is written with.
const char* StepName(StepKind kind);

}  // namespace Brevik::Script
