#include "model_reader.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "lp_reader.hpp"
#include "model_text.hpp"
#include "mps_reader.hpp"

namespace qelhost {
namespace {

[[noreturn]] void fail(const std::string& path, const std::string& why) {
  throw std::runtime_error("cannot read '" + path + "': " + why);
}

// The fault, with the system's reason for it when there is one.
[[noreturn]] void failWith(const std::string& path, const char* what, int error) {
  fail(path, error == 0 ? std::string(what) : std::string(what) + ": " + std::strerror(error));
}

bool endsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         lowerCased(text.substr(text.size() - suffix.size())) == suffix;
}

// Closes the descriptor on every path.
class File {
 public:
  explicit File(int descriptor) : descriptor_(descriptor) {}
  ~File() {
    if (descriptor_ >= 0) close(descriptor_);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  [[nodiscard]] int get() const { return descriptor_; }

 private:
  int descriptor_;
};

// The whole file: a regular file in one block of its size (and a byte more, to see its end
// without growing the text), anything else as it comes.
std::string fileText(const std::string& path) {
  const File file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) failWith(path, "the file cannot be opened", errno);
  struct stat status {};
  if (fstat(file.get(), &status) != 0) failWith(path, "the file cannot be read", errno);
  if (S_ISDIR(status.st_mode)) failWith(path, "the file cannot be read", EISDIR);
  constexpr std::size_t kBlock = 1U << 16;
  std::string text(S_ISREG(status.st_mode) ? static_cast<std::size_t>(status.st_size) + 1 : kBlock,
                   '\0');
  std::size_t done = 0;
  while (true) {
    if (done == text.size()) text.resize(done + kBlock);
    const ssize_t n = read(file.get(), text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) failWith(path, "the file cannot be read", errno);
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  text.resize(done);
  return text;
}

// Closes the archive on every path.
class Archive {
 public:
  explicit Archive(const std::string& path) : file_(gzopen(path.c_str(), "rb")) {}
  ~Archive() {
    if (file_ != nullptr) gzclose(file_);
  }
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;
  [[nodiscard]] gzFile get() const { return file_; }

 private:
  gzFile file_;
};

// Raises the archive's fault, as zlib gives it (without the path it puts first).
[[noreturn]] void failArchive(const std::string& path, gzFile archive) {
  int code = Z_OK;
  std::string_view why = gzerror(archive, &code);
  if (why.rfind(path + ": ", 0) == 0) why.remove_prefix(path.size() + 2);
  fail(path, "the archive is broken (" + std::string(why) + ")");
}

// The size of a one-member gzip archive's text, as its last four bytes give it (modulo 2^32),
// so that the text is read into room of its size; 0 when the file is too short.
std::size_t packedSize(const std::string& path) {
  const File file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  unsigned char tail[4] = {};
  struct stat status {};
  if (file.get() < 0 || fstat(file.get(), &status) != 0 || status.st_size < 18 ||
      pread(file.get(), tail, sizeof tail, status.st_size - 4) != 4) {
    return 0;
  }
  const std::size_t size =
      tail[0] | (tail[1] << 8U) | (tail[2] << 16U) | (static_cast<std::size_t>(tail[3]) << 24U);
  // A broken archive's last bytes may say anything: no more than deflate can give.
  constexpr std::size_t kMostInflated = 1032;
  return std::min(size, kMostInflated * static_cast<std::size_t>(status.st_size));
}

// The text of a gzip archive, inflated block by block as it is read.
std::string archiveText(const std::string& path) {
  constexpr unsigned kBlock = 1U << 20;
  struct stat status {};
  if (stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
    failWith(path, "the file cannot be read", EISDIR);
  }
  errno = 0;
  const Archive archive(path);
  if (archive.get() == nullptr) failWith(path, "the file cannot be opened", errno);
  gzbuffer(archive.get(), kBlock);
  std::string text;
  text.reserve(packedSize(path) + kBlock);
  while (true) {
    const std::size_t done = text.size();
    text.resize(done + kBlock);
    const int n = gzread(archive.get(), text.data() + done, kBlock);
    if (n < 0) failArchive(path, archive.get());
    text.resize(done + static_cast<std::size_t>(n));
    if (n == 0) break;
  }
  if (gzdirect(archive.get()) != 0) fail(path, "the file is not a gzip archive");
  int code = Z_OK;
  gzerror(archive.get(), &code);
  if (code != Z_OK) failArchive(path, archive.get());
  return text;
}

}  // namespace

vopRec readModel(const std::string& path, std::vector<std::string>* notes) {
  const bool packed = endsWith(path, ".gz");
  const std::string_view name =
      packed ? std::string_view(path).substr(0, path.size() - 3) : std::string_view(path);
  const bool mps = endsWith(name, ".mps") || endsWith(name, ".qps");
  if (!mps && !endsWith(name, ".lp")) {
    fail(path, "the file name must end in .mps, .qps or .lp, optionally followed by .gz");
  }
  const std::string text = packed ? archiveText(path) : fileText(path);
  return mps ? readMps(text, path, notes) : readLp(text, path);
}

}  // namespace qelhost
