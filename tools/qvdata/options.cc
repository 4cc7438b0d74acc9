/*
 * Turns the argument list into an Options value or a reason for refusing it. The command comes
 * first, since it decides which options are allowed; one pass then collects options and paths in
 * whatever order they stand. Only after that pass are the number of paths and the shape as a whole
 * tested, so a key may precede the length it is measured against.
 */
#include "tools/qvdata/options.h"

#include <charconv>
#include <string_view>

#include "tools/qvdata/key_text.h"

namespace qv::qvdata {
namespace {

// Zero passes because "--by 0" names the prime key; the record length refuses zero on its own.
bool ParseCount(std::string_view text, int* value) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *value);
  return ec == std::errc() && end == text.data() + text.size() && !text.empty() && *value >= 0;
}

bool ParseCommand(std::string_view text, Command* command) {
  if (text == "create") {
    *command = Command::kCreate;
  } else if (text == "load") {
    *command = Command::kLoad;
  } else if (text == "dump") {
    *command = Command::kDump;
  } else if (text == "describe") {
    *command = Command::kDescribe;
  } else if (text == "check") {
    *command = Command::kCheck;
  } else {
    return false;
  }
  return true;
}

// Which options a command takes, so that a misplaced one is refused rather
// than silently ignored.
bool Allowed(Command command, std::string_view option) {
  if (option == "--kind" || option == "--length" || option == "--key") {
    return command != Command::kDescribe;
  }
  if (option == "--new") return command == Command::kLoad;
  if (option == "--escape") return command == Command::kLoad || command == Command::kDump;
  if (option == "--by" || option == "--trim" || option == "--out") return command == Command::kDump;
  // Unknown options end here as well, so ParseOptions refuses them with the same message as
  // misplaced ones and its chain of names needs no final else.
  return false;
}

bool TakesValue(std::string_view option) {
  return option == "--kind" || option == "--length" || option == "--key" || option == "--by" ||
         option == "--out";
}

}  // namespace

const char* UsageText() {
  return "usage:\n"
         "  qvdata create FILE --length N [--key KEY]... [--kind indexed|relative|line]\n"
         "  qvdata load FILE TEXT [--new] [--escape] [--kind K --length N --key KEY...]\n"
         "  qvdata dump FILE [--by K] [--trim] [--escape] [--out TEXT] [--kind K --length N --key KEY...]\n"
         "  qvdata describe FILE\n"
         "  qvdata check FILE [--length N --key KEY...]\n"
         "KEY is offset:length, ranges of a split key joined by +, :dup for duplicates\n"
         "(0:9, 18:20:dup, 84:6+0:12:dup); the first --key is the prime key.\n";
}

// Starts from a fresh Options, so nothing is left over from an earlier call. After a false return
// it may be partly filled and should not be used.
bool ParseOptions(const std::vector<std::string>& args, Options* options, std::string* why) {
  *options = Options{};
  if (args.empty() || !ParseCommand(args[0], &options->command)) {
    *why = args.empty() ? "no command" : "unknown command \"" + args[0] + "\"";
    return false;
  }
  std::vector<std::string> paths;
  bool has_length = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // One leading dash does not make an option: "-x" is taken as a path. A bare "--" is an option
    // by this test, and Allowed refuses it.
    if (arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
      paths.push_back(arg);
      continue;
    }
    if (!Allowed(options->command, arg)) {
      *why = "\"" + arg + "\" is not an option of " + args[0];
      return false;
    }
    std::string value;
    if (TakesValue(arg)) {
      if (i + 1 >= args.size()) {
        *why = arg + " needs a value";
        return false;
      }
      // Steps over the value so that the loop does not take it for a path. The value is taken
      // whatever it looks like: in "--out --trim" the output file is named "--trim".
      value = args[++i];
    }
    if (arg == "--kind") {
      options->has_shape = true;
      if (!ParseKind(value, &options->shape.organization)) {
        *why = "unknown kind \"" + value + "\" (indexed, relative, line)";
        return false;
      }
    } else if (arg == "--length") {
      options->has_shape = true;
      has_length = true;
      if (!ParseCount(value, &options->shape.record_length) || options->shape.record_length < 1) {
        *why = "bad record length \"" + value + "\"";
        return false;
      }
    } else if (arg == "--key") {
      options->has_shape = true;
      rf::KeyDef key;
      if (!ParseKey(value, &key, why)) return false;
      // Repeated keys add up in the order given, which makes the first one the prime key. For the
      // other options that take a value, the last one given wins.
      options->shape.keys.push_back(key);
    } else if (arg == "--by") {
      if (!ParseCount(value, &options->by)) {
        *why = "bad key number \"" + value + "\"";
        return false;
      }
    } else if (arg == "--out") {
      options->out = value;
    } else if (arg == "--trim") {
      options->trim = true;
    } else if (arg == "--new") {
      options->fresh = true;
    } else if (arg == "--escape") {
      options->escape = true;
    }
  }

  const std::size_t wanted = options->command == Command::kLoad ? 2 : 1;
  if (paths.size() != wanted) {
    *why = options->command == Command::kLoad ? "load takes a data file and a text file"
                                              : args[0] + " takes one data file";
    return false;
  }
  options->file = paths[0];
  if (wanted == 2) options->text = paths[1];

  if (options->command == Command::kCreate && !options->has_shape) {
    *why = "create needs the record length and keys";
    return false;
  }
  if (options->has_shape) {
    // The flag tells whether the option was given, so the test does not rest on the record length
    // a new descriptor starts with.
    if (!has_length) {
      *why = "the record length (--length) is missing";
      return false;
    }
    // The same name ReadStoredShape sets, so descriptors from either source agree in it.
    options->shape.select_name = "QVDATA";
    if (!CheckShape(options->shape, why)) return false;
  }
  return true;
}

}  // namespace qv::qvdata
