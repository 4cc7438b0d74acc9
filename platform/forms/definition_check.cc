/*
 * Compares a definition with the layout a program states in code and gathers each disagreement as
 * a line of text, going on after the first. The header values come first, then the message field,
 * then the listed fields, whose paths ResolveField turns into offsets in the data block. A
 * definition can also be loaded from a file on the way in, and a folder can be searched for such
 * files.
 */
#include "platform/forms/definition_check.h"

#include <algorithm>

#include "platform/forms/definition_parser.h"
#include "platform/sys/env.h"

namespace qv::forms {

std::vector<std::string> CheckDefinition(const Definition& def, const ProgramLayout& layout) {
  std::vector<std::string> out;
  // Both values are widened to long long, so the unsigned version and the int offsets compare
  // without wrapping.
  auto differ = [&](const std::string& what, long long in_def, long long in_program) {
    if (in_def != in_program) {
      out.push_back(what + ": definition " + std::to_string(in_def) + ", program " +
                    std::to_string(in_program));
    }
  };
  if (def.program != layout.program) {
    out.push_back("program: definition " + def.program + ", program " + layout.program);
  }
  differ("data-block version", def.version, layout.version);
  differ("data-block size", def.size, layout.size);
  differ("action-code offset", def.action_offset, layout.action_offset);

  // A negative offset means the program has no message field; offset 0 is a real place.
  if (layout.message_offset < 0) {
    if (!def.message_field.empty()) {
      out.push_back("message field: the definition has " + def.message_field +
                    ", the program none");
    }
  } else if (def.message_field.empty()) {
    out.push_back("message field: the definition has none, the program one at " +
                  std::to_string(layout.message_offset));
  } else {
    FieldRef ref;
    std::string why;
    ResolveField(def, def.message_field, &ref, &why);
    differ("message field offset", ref.offset, layout.message_offset);
    differ("message field width", ref.length, layout.message_width);
  }

  for (const LayoutField& f : layout.fields) {
    FieldRef ref;
    std::string why;
    if (!ResolveField(def, f.path, &ref, &why)) {
      out.push_back(f.path + ": " + why);
      // An unresolved path leaves no offset or length worth comparing, so it counts as one
      // difference.
      continue;
    }
    differ(f.path + " offset", ref.offset, f.offset);
    differ(f.path + " length", ref.length, f.length);
  }
  return out;
}

std::vector<std::string> CheckDefinitionFile(const std::string& path, const ProgramLayout& layout) {
  std::shared_ptr<const Definition> def;
  std::string why;
  if (LoadDefinition(path, &def, &why) != LoadResult::kOk) return {why};
  return CheckDefinition(*def, layout);
}

std::vector<std::string> InstalledDefinitions(const std::string& host_folder) {
  std::vector<std::string> out;
  qv::sys::Env& env = qv::sys::CurrentEnv();
  std::vector<std::string> names;
  env.ListFolder(host_folder, &names);
  std::string folder = host_folder;
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  for (const std::string& name : names) {
    const std::string path = folder + "/" + name;
    const std::size_t dot = name.rfind('.');
    // The dot must not come first, so a file named by the extension alone is skipped.
    if (dot != std::string::npos && dot > 0 && name.substr(dot) == kDefinitionExtension &&
        env.Stat(path, true).is_regular) {
      out.push_back(path);
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace qv::forms
