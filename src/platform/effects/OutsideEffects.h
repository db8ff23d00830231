#pragma once
// The game's effects outside its scenes (analytics events, ad requests) can
// be held for a while: a replay drives a level already played, and what the
// level asks for then was asked for when it was played. While held, the
// requests are dropped before they reach a service or the transcript; a
// rewarded video asked for is closed at once, not completed.
namespace platform {

class OutsideEffects {
 public:
  static void hold(bool on);
  static bool held();
};

}  // namespace platform
