#pragma once
// A test component that writes every lifecycle call and handler call into
// one shared journal, "label:event", so tests can read the order.
#include <string>
#include <vector>

#include "engine/scene/Reflection.h"

namespace testing_support {

std::vector<std::string>& journal();

class Probe : public engine::Component {
  TREKMOOR_REFLECT(Probe)

 public:
  std::string label = "probe";
  int32_t count = 0;
  engine::GameObject* partner = nullptr;
  std::vector<engine::GameObject*> others;
  std::vector<Probe*> peers;  // probes by reference, "PATH" or "PATH#N"

  void awake() override { note("awake"); }
  void onEnable() override { note("onEnable"); }
  void start() override { note("start"); }
  void update() override {
    if (logUpdates_) note("update");
  }
  void onDisable() override { note("onDisable"); }
  void onDestroy() override { note("onDestroy"); }
  void Ping() { note("Ping"); ++count; }
  void PingN(int32_t n) { note("PingN " + std::to_string(n)); count += n; }
  void note(const std::string& what) { journal().push_back(label + ":" + what); }
  void setLogUpdates(bool on) { logUpdates_ = on; }

 private:
  bool logUpdates_ = false;
};

}  // namespace testing_support
