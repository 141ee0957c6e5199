// The render's last step: moving the finished file to OUT. Across file systems it is a copy,
// and a copy that fails part-way (a full disk) must leave no cut or empty output behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "render/RenderOutput.h"

namespace orbitone {
namespace {

namespace stdfs = std::filesystem;

// A fresh folder of its own on the file system of `root`; removed with the object.
class FolderOn {
 public:
  explicit FolderOn(const std::string& root) {
    std::string pattern = root + "/orbitone-move-XXXXXX";
    if (::mkdtemp(pattern.data())) path = pattern;
  }
  ~FolderOn() {
    std::error_code ec;
    if (!path.empty()) stdfs::remove_all(path, ec);
  }
  FolderOn(const FolderOn&) = delete;
  FolderOn& operator=(const FolderOn&) = delete;

  dev_t device() const {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_dev : 0;
  }
  std::string path;
};

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What placeOutput answers when run in a child whose files may not grow past `limit` bytes;
// the write then fails with EFBIG (SIGXFSZ ignored) as it would on a full disk.
std::string placeUnderFileSizeLimit(const std::string& from, const std::string& to, rlim_t limit) {
  int answer[2];
  if (::pipe(answer) != 0) return "(pipe failed)";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(answer[0]);
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit small{limit, limit};
    ::setrlimit(RLIMIT_FSIZE, &small);
    const std::string why = placeOutput(from, to, false);
    const ssize_t written = ::write(answer[1], why.data(), why.size());
    ::_exit(written == static_cast<ssize_t>(why.size()) ? 0 : 2);
  }
  ::close(answer[1]);
  std::string why;
  char buffer[512];
  for (ssize_t n; (n = ::read(answer[0], buffer, sizeof buffer)) > 0;)
    why.append(buffer, static_cast<std::size_t>(n));
  ::close(answer[0]);
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0)
    return "(the child did not answer)";
  return why;
}

TEST(RenderOutput, ACopyFailingAcrossFileSystemsLeavesNoOutputAndSaysWhy) {
  // Two places on different file systems: the render's scratch folder and OUT's folder.
  std::vector<std::unique_ptr<FolderOn>> places;
  for (const std::string& root :
       {stdfs::temp_directory_path().string(), std::string("/dev/shm"), std::string("/run"),
        std::string("/var/tmp"), stdfs::current_path().string()}) {
    auto place = std::make_unique<FolderOn>(root);
    if (!place->path.empty() && place->device() != 0) places.push_back(std::move(place));
  }
  FolderOn* scratch = nullptr;
  FolderOn* target = nullptr;
  for (std::size_t i = 0; i < places.size() && !target; ++i)
    for (std::size_t j = i + 1; j < places.size() && !target; ++j)
      if (places[i]->device() != places[j]->device()) {
        scratch = places[i].get();
        target = places[j].get();
      }
  if (!target)
    GTEST_SKIP() << "the temporary folder, /dev/shm, /run, /var/tmp and the build folder are all "
                    "one file system here, so a move between two cannot be made";

  const std::string recording = scratch->path + "/render.mp4";
  const std::string content(256 * 1024, 'x');
  std::ofstream(recording, std::ios::binary) << content;
  const std::string out = target->path + "/song.mp4";

  const std::string why = placeUnderFileSizeLimit(recording, out, 64 * 1024);
  EXPECT_NE(why.find("copying to " + target->path + " failed"), std::string::npos) << why;
  EXPECT_NE(why.find("File too large"), std::string::npos) << why;
  EXPECT_FALSE(stdfs::exists(out)) << "a cut output was left";
  EXPECT_TRUE(stdfs::is_empty(target->path)) << "the part file was left";
  EXPECT_EQ(readAll(recording), content) << "the recording must survive a failed move";

  // With room to write, the same move goes through whole.
  EXPECT_EQ(placeOutput(recording, out, false), "");
  EXPECT_EQ(readAll(out), content);
  EXPECT_FALSE(stdfs::exists(recording));
}

// --force replaces a file of a render's own kind and nothing else: whatever else sits at OUT
// (a device, a pipe, a link, a folder) may belong to something else and is refused by name.
TEST(RenderOutput, ForceReplacesRegularFilesOnlyAndSaysWhatElseIsThere) {
  FolderOn dir(stdfs::temp_directory_path().string());
  ASSERT_FALSE(dir.path.empty());
  const std::string file = dir.path + "/old.mp4";
  std::ofstream(file) << "an older render";
  const std::string pipe = dir.path + "/pipe.mp4";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string link = dir.path + "/link.mp4";
  stdfs::create_symlink(file, link);
  const std::string dangling = dir.path + "/dangling.mp4";
  stdfs::create_symlink(dir.path + "/nothing", dangling);
  const std::string folder = dir.path + "/folder.mp4";
  stdfs::create_directory(folder);
  const std::string longName = dir.path + "/" + std::string(300, 'x') + ".mp4";

  struct Case {
    std::string out;
    bool replace;
    std::string said;  // "" when the output may be written
  };
  const std::vector<Case> cases = {
      {dir.path + "/new.mp4", false, ""},
      {file, true, ""},
      {file, false, "already exists (--force replaces it)"},
      {"/dev/null", true, "/dev/null is a device (--force replaces regular files only)"},
      {pipe, true, "is a named pipe"},
      {link, true, "is a symbolic link"},
      {dangling, true, "is a symbolic link"},
      {folder, true, "is a folder"},
      {folder, false, "is a folder"},
      {longName, true, "File name too long"},
  };
  for (const Case& c : cases) {
    const std::string why = refusedOutput(c.out, c.replace);
    if (c.said.empty())
      EXPECT_EQ(why, "") << c.out;
    else
      EXPECT_NE(why.find(c.said), std::string::npos) << c.out << ": " << why;
  }
  // And the move itself refuses as well (what sits at OUT may change during a render).
  const std::string recording = dir.path + "/render.mp4";
  std::ofstream(recording) << "new";
  EXPECT_NE(placeOutput(recording, pipe, true), "");
  EXPECT_TRUE(stdfs::is_fifo(pipe));
  EXPECT_EQ(placeOutput(recording, file, true), "");
  EXPECT_EQ(readAll(file), "new");
}

}  // namespace
}  // namespace orbitone
