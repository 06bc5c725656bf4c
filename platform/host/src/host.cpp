#include "host.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <exception>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "model_reader.hpp"
#include "orla/vop_rec.hpp"
#include "plugin.hpp"
#include "report.hpp"

extern char** environ;

namespace qelhost {
namespace {

struct Arguments {
  std::string plugin;
  std::string solution;
  std::string model;
  std::vector<vopRec::Option> options;
};

// The arguments: flags with their values, the model file (the one argument without '=',
// wherever it stands) and the option settings NAME=VALUE. Raises std::invalid_argument with the
// message for a usage error.
Arguments parseArguments(std::span<const std::string> arguments, std::string plugin) {
  Arguments a;
  a.plugin = std::move(plugin);
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& arg = arguments[i];
    if (arg == "--plugin" || arg == "--solution") {
      if (i + 1 == arguments.size()) throw std::invalid_argument(arg + " needs a value");
      (arg == "--plugin" ? a.plugin : a.solution) = arguments[++i];
      continue;
    }
    if (arg.rfind("--", 0) == 0) throw std::invalid_argument("unknown argument '" + arg + "'");
    const auto equals = arg.find('=');
    if (equals == 0)
      throw std::invalid_argument("'" + arg + "' is not an option setting NAME=VALUE");
    if (equals != std::string::npos) {
      a.options.push_back({arg.substr(0, equals), arg.substr(equals + 1)});
    } else if (a.model.empty()) {
      a.model = arg;
    } else {
      throw std::invalid_argument("two model files given, '" + a.model + "' and '" + arg +
                                  "': an option setting is NAME=VALUE");
    }
  }
  if (a.model.empty()) throw std::invalid_argument("no model file given");
  return a;
}

// A file the results are written to, opened before the model is read, so that a path that
// cannot be written ends the run before any solve. An existing file is opened without cutting
// it, and keeps its content until the results replace it; a file the run created is removed
// again when the run ends without writing it.
class OutputFile {
 public:
  explicit OutputFile(std::string path) : path_(std::move(path)) {
    descriptor_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    created_ = descriptor_ >= 0;
    if (!created_ && errno == EEXIST) descriptor_ = open(path_.c_str(), O_WRONLY | O_CLOEXEC);
    if (descriptor_ < 0) fail(errno);
  }
  ~OutputFile() {
    close(descriptor_);
    if (created_ && !written_) unlink(path_.c_str());
  }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Replaces the file's content with the text; a file the run created and could not write
  // whole is removed.
  void write(std::string_view text) {
    struct stat status {};
    if (fstat(descriptor_, &status) != 0) fail(errno);
    if (S_ISREG(status.st_mode) && ftruncate(descriptor_, 0) != 0) fail(errno);
    while (!text.empty()) {
      const ssize_t n = ::write(descriptor_, text.data(), text.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) fail(errno);
      text.remove_prefix(static_cast<std::size_t>(n));
    }
    written_ = true;
  }

 private:
  [[noreturn]] void fail(int error) const {
    throw std::runtime_error("cannot write '" + path_ + "': " + std::strerror(error));
  }

  std::string path_;
  int descriptor_ = -1;
  bool created_ = false;
  bool written_ = false;
};

// Runs the option listing with --link and the given arguments, so that it lists the plug-in's
// options and then the host link's; its standard output goes to out.
int listOptions(const std::string& tool, std::span<const std::string> arguments, std::ostream& out,
                std::ostream& err) {
  static char link[] = "--link";
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(tool.c_str()));
  argv.push_back(link);
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) {
    err << "qelhost: cannot list the options: " << std::strerror(errno) << '\n';
    return 2;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, tool.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  if (spawned != 0) {
    close(pipeEnds[0]);
    err << "qelhost: cannot run '" << tool << "': " << std::strerror(spawned) << '\n';
    return 2;
  }
  std::array<char, 4096> block;
  for (ssize_t n; (n = read(pipeEnds[0], block.data(), block.size())) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    out.write(block.data(), n);
  }
  close(pipeEnds[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}

// Frees the handle on every path.
class Handle {
 public:
  Handle(const Plugin& plugin, void* handle) : plugin_(plugin), handle_(handle) {}
  ~Handle() { plugin_.free(&handle_); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  [[nodiscard]] void* get() const { return handle_; }

 private:
  const Plugin& plugin_;
  void* handle_;
};

// Loads, solves and frees; false after a failure, which is then reported on err.
bool solve(const std::string& pluginPath, vopRec& model, std::ostream& err) {
  const Plugin plugin(pluginPath);
  void* created = nullptr;
  std::array<char, 512> buffer{};
  if (plugin.create(&created, buffer.data(), static_cast<int>(buffer.size())) != 0) {
    // The text fills the buffer without a terminator when it is as long as the buffer.
    err << "qelhost: the solver cannot be created: "
        << std::string_view(buffer.data(), strnlen(buffer.data(), buffer.size())) << '\n';
    return false;
  }
  int result = 0;
  {
    const Handle handle(plugin, created);
    result = plugin.readyApi(handle.get(), &model);
    if (result == 0) result = plugin.callSolver(handle.get());
  }
  for (const std::string& message : model.messages) err << "qelhost: " << message << '\n';
  if (result != 0 && model.messages.empty()) err << "qelhost: the solver failed\n";
  return result == 0;
}

}  // namespace

const char* usage() {
  return "usage: qelhost [--plugin LIB] [--solution FILE] [NAME=VALUE]... MODEL [NAME=VALUE]...\n"
         "       qelhost --options [--contains TEXT] [--name NAME] [--key KEY]\n"
         "       qelhost --help\n"
         "Solves MODEL, an .mps, .qps or .lp file (each also packed with gzip, .gz), with the\n"
         "solver plug-in: shows the optimizer's log, then prints the solve status, the objective\n"
         "value, the value and reduced cost of every column and the activity and dual of every\n"
         "row. MODEL is the one argument without '=', wherever it stands.\n"
         "  NAME=VALUE       sets an option; names are matched in any case\n"
         "  --solution FILE  also writes the columns and rows as CSV to FILE, which is opened\n"
         "                   before the model is read (an existing FILE keeps its content\n"
         "                   until the results replace it)\n"
         "  --plugin LIB     the plug-in library (default: ../lib/libqellink64.so from the\n"
         "                   folder of qelhost, as built and as installed)\n"
         "  --options        lists the options qelhost accepts as YAML, narrowed by the\n"
         "                   filters: the plug-in's, then the host link's (by: host link)\n"
         "Exit status: 0 solved, 1 no solution (infeasible, unbounded, or a limit reached\n"
         "without one), 2 error.\n";
}

int run(std::span<const std::string> arguments, const Paths& paths, std::ostream& out,
        std::ostream& err) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (arguments[i] == "--help" || arguments[i] == "-h") {
      out << usage();
      return 0;
    }
    if (arguments[i] == "--options") {
      return listOptions(paths.optionsTool, arguments.subspan(i + 1), out, err);
    }
    if (arguments[i] == "--plugin" || arguments[i] == "--solution") ++i;
  }
  Arguments a;
  try {
    a = parseArguments(arguments, paths.plugin);
  } catch (const std::invalid_argument& e) {
    err << "qelhost: " << e.what() << '\n' << usage();
    return 2;
  }
  vopRec model;
  try {
    std::optional<OutputFile> solution;
    if (!a.solution.empty()) solution.emplace(a.solution);
    std::vector<std::string> notes;
    model = readModel(a.model, &notes);
    for (const std::string& note : notes) err << "qelhost: warning: " << note << '\n';
    model.options = a.options;
    model.releaseTerms = true;
    model.log = [&out](std::string_view text) { out << text << std::flush; };
    if (!solve(a.plugin, model, err)) return 2;
    writeSummary(out, model);
    if (solution) {
      std::ostringstream csv;
      writeSolutionCsv(csv, model);
      solution->write(csv.view());
    }
  } catch (const std::exception& e) {
    err << "qelhost: " << e.what() << '\n';
    return 2;
  }
  return exitStatus(model.results);
}

}  // namespace qelhost
