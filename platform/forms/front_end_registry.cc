#include "platform/forms/front_end_registry.h"

#include <cstdio>
#include <map>

#include "platform/forms/script_front_end.h"
#include "platform/forms/settings.h"

namespace qv::forms {
namespace {

struct Registry {
  std::map<std::string, FrontEndFactory> factories;
  std::shared_ptr<FrontEnd> active;
  std::string failure;  // why none could be started, once tried
};

Registry& The() {
  static Registry r;
  return r;
}

std::shared_ptr<FrontEnd> Start(std::string* why) {
  Registry& r = The();
  std::string name = FormsSetting("QV_FRONTEND");
  if (name.empty()) {
    if (!FormsSetting("QV_DIALOG_SCRIPT").empty()) {
      name = "script";
    } else if (r.factories.count("qt") != 0) {
      name = "qt";
    } else {
      *why = "no front end: set QV_DIALOG_SCRIPT (or QV_FRONTEND)";
      return nullptr;
    }
  }
  if (name == "script") return ScriptFrontEndFromSettings();
  auto it = r.factories.find(name);
  if (it == r.factories.end()) {
    *why = "no front end named \"" + name + "\"";
    return nullptr;
  }
  std::unique_ptr<FrontEnd> fe = it->second(why);
  if (fe == nullptr && why->empty()) *why = "front end \"" + name + "\" did not start";
  return std::shared_ptr<FrontEnd>(std::move(fe));
}

}  // namespace

void RegisterFrontEnd(const std::string& name, FrontEndFactory factory) {
  The().factories[name] = std::move(factory);
}

void SetFrontEnd(std::shared_ptr<FrontEnd> front_end) {
  Registry& r = The();
  r.active = std::move(front_end);
  r.failure.clear();
}

FrontEnd* ActiveFrontEnd(std::string* why) {
  Registry& r = The();
  if (r.active != nullptr) return r.active.get();
  // A front end that could not start is not tried again at every call: one
  // reason, given once, is what the user needs.
  if (!r.failure.empty()) {
    *why = r.failure;
    return nullptr;
  }
  r.active = Start(why);
  if (r.active == nullptr) {
    r.failure = *why;
    std::fprintf(stderr, "forms: %s\n", why->c_str());
  }
  return r.active.get();
}

FrontEnd* StartedFrontEnd() { return The().active.get(); }

void ResetFrontEnd() {
  Registry& r = The();
  r.active.reset();
  r.failure.clear();
}

}  // namespace qv::forms
