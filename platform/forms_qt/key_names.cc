/*
 * Turns a key name from a screen definition into Qt key sequences. The name is lowered, modifier
 * prefixes are taken off its front into a bit mask, and what is left is looked up as one key. The
 * Enter and Escape tests compare the whole name, so "Ctrl-Enter" is an ordinary key sequence and
 * not plain Enter.
 */
#include "platform/forms_qt/key_names.h"

#include <string>

namespace qv::forms_qt {
namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The key of a name without modifiers; 0 when it is none.
int KeyOf(const std::string& k) {
  static const struct {
    const char* name;
    int key;
  } kNamed[] = {
      {"enter", Qt::Key_Return},     {"return", Qt::Key_Return},
      {"escape", Qt::Key_Escape},    {"esc", Qt::Key_Escape},
      {"tab", Qt::Key_Tab},          {"backspace", Qt::Key_Backspace},
      {"insert", Qt::Key_Insert},    {"delete", Qt::Key_Delete},
      {"home", Qt::Key_Home},        {"end", Qt::Key_End},
      {"pageup", Qt::Key_PageUp},    {"pagedown", Qt::Key_PageDown},
      {"up", Qt::Key_Up},            {"down", Qt::Key_Down},
      {"left", Qt::Key_Left},        {"right", Qt::Key_Right},
      {"space", Qt::Key_Space},
  };
  for (const auto& n : kNamed) {
    if (k == n.name) return n.key;
  }
  // "f12" gives n = 12 and so Key_F1 + 11; "f0" and "f25" are out of range and give 0. A bare "f"
  // is too short for this branch and is taken as a letter below.
  if (k.size() >= 2 && k.size() <= 3 && k[0] == 'f') {
    int n = 0;
    for (std::size_t i = 1; i < k.size(); ++i) {
      if (k[i] < '0' || k[i] > '9') return 0;
      n = n * 10 + (k[i] - '0');
    }
    return (n >= 1 && n <= 24) ? Qt::Key_F1 + (n - 1) : 0;
  }
  if (k.size() == 1 && k[0] >= 'a' && k[0] <= 'z') return Qt::Key_A + (k[0] - 'a');
  if (k.size() == 1 && k[0] >= '0' && k[0] <= '9') return Qt::Key_0 + (k[0] - '0');
  return 0;
}

}  // namespace

QList<QKeySequence> KeySequences(std::string_view name) {
  std::string rest = Lower(name);
  int modifiers = 0;
  // Passes repeat until one takes nothing, so the prefixes may stand in any order: "shift-ctrl-a"
  // loses "shift-" in the first pass and "ctrl-" in the second. The size test leaves a bare
  // "ctrl-" whole, and KeyOf then rejects it.
  for (bool more = true; more;) {
    more = false;
    static const struct {
      const char* prefix;
      int modifier;
    } kMods[] = {{"ctrl-", Qt::ControlModifier}, {"alt-", Qt::AltModifier},
                 {"shift-", Qt::ShiftModifier}};
    for (const auto& m : kMods) {
      const std::string p = m.prefix;
      if (rest.size() > p.size() && rest.compare(0, p.size(), p) == 0) {
        modifiers |= m.modifier;
        rest.erase(0, p.size());
        more = true;
      }
    }
  }
  const int key = KeyOf(rest);
  if (key == 0) return {};
  QList<QKeySequence> out{QKeySequence(key | modifiers)};
  if (key == Qt::Key_Return) out.append(QKeySequence(Qt::Key_Enter | modifiers));
  return out;
}

bool IsEnterKey(std::string_view name) {
  const std::string k = Lower(name);
  return k == "enter" || k == "return";
}

bool IsEscapeKey(std::string_view name) {
  const std::string k = Lower(name);
  return k == "escape" || k == "esc";
}

}  // namespace qv::forms_qt
