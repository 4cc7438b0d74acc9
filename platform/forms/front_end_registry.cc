/*
 * Chooses, starts and keeps the one front end that serves the process. ActiveFrontEnd does this on
 * first need: ChosenName reads the settings, Start finds or loads the factory, and the registry
 * then remembers either the front end or the reason there is none. SetFrontEnd goes round the
 * settings, while ResetFrontEnd clears both outcomes so that the next call chooses afresh;
 * registered factories survive either.
 */
#include "platform/forms/front_end_registry.h"

#include <cstdio>
#include <map>

#include "platform/forms/front_end_library.h"
#include "platform/forms/script_front_end.h"
#include "platform/forms/settings.h"

namespace qv::forms {
namespace {

// `active` and `failure` are never both set: a failure is recorded only while `active` is null,
// and setting a front end clears it.
struct Registry {
  std::map<std::string, FrontEndFactory> factories;
  std::shared_ptr<FrontEnd> active;
  std::string active_name;
  std::string failure;  // why none could be started, once tried
};

// Never destroyed: see EndFrontEnd.
Registry& The() {
  static auto* r = new Registry();
  return *r;
}

// The name the settings choose; "" with `why` when they choose none.
std::string ChosenName(std::string* why) {
  std::string name = FormsSetting("QV_FRONTEND");
  // An explicit name wins over everything below: with "qt" here, a dialog script in the settings
  // is not looked at.
  if (!name.empty() && name != "auto") return name;
  if (!FormsSetting("QV_DIALOG_SCRIPT").empty()) return "script";
  if (DisplayPresent()) return "qt";
  *why = "no front end: no display (DISPLAY, WAYLAND_DISPLAY) and no dialog script "
         "(QV_DIALOG_SCRIPT); see QV_FRONTEND";
  return "";
}

std::shared_ptr<FrontEnd> Start(std::string* name, std::string* why) {
  Registry& r = The();
  *name = ChosenName(why);
  if (name->empty()) return nullptr;
  if (*name == "script") return ScriptFrontEndFromSettings();
  if (r.factories.count(*name) == 0 && !LoadFrontEndLibrary(*name, why)) return nullptr;
  // Looked up again because loading a library runs its registration entry, which is expected to
  // have added the factory.
  auto it = r.factories.find(*name);
  if (it == r.factories.end()) {
    *why = "no front end named \"" + *name + "\"";
    return nullptr;
  }
  std::unique_ptr<FrontEnd> fe = it->second(why);
  // A reason is needed here because ActiveFrontEnd takes an empty `failure` to mean that no start
  // was tried.
  if (fe == nullptr && why->empty()) *why = "front end \"" + *name + "\" did not start";
  return std::shared_ptr<FrontEnd>(std::move(fe));
}

}  // namespace

void RegisterFrontEnd(const std::string& name, FrontEndFactory factory) {
  The().factories[name] = std::move(factory);
}

void SetFrontEnd(std::shared_ptr<FrontEnd> front_end) {
  Registry& r = The();
  r.active = std::move(front_end);
  r.active_name.clear();
  r.failure.clear();
}

// The registry keeps ownership; the pointer is good only until SetFrontEnd or ResetFrontEnd lets
// the front end go.
FrontEnd* ActiveFrontEnd(std::string* why) {
  Registry& r = The();
  if (r.active != nullptr) return r.active.get();
  // A front end that could not start is not tried again at every call: one
  // reason, given once, is what the user needs.
  if (!r.failure.empty()) {
    *why = r.failure;
    return nullptr;
  }
  r.active = Start(&r.active_name, why);
  if (r.active == nullptr) {
    r.active_name.clear();
    r.failure = *why;
    std::fprintf(stderr, "forms: %s\n", why->c_str());
  }
  return r.active.get();
}

FrontEnd* StartedFrontEnd() { return The().active.get(); }

std::string FrontEndName() {
  Registry& r = The();
  if (r.active != nullptr) return r.active_name;
  std::string why;
  return ChosenName(&why);
}

void ResetFrontEnd() {
  Registry& r = The();
  r.active.reset();
  r.active_name.clear();
  r.failure.clear();
}

}  // namespace qv::forms

namespace qv::forms {

void EndFrontEnd() {
  // Must come first: a front end's destructor may still need the toolkit that the next call ends.
  ResetFrontEnd();
  EndFrontEndLibraries();
}

}  // namespace qv::forms
