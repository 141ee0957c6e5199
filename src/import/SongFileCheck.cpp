/*
 * Judges a path by one stat and words the refusal. The path overload passes the stat result to the
 * second overload, or the errno to songFileProblemForErrno; songPathFromCaller makes the path
 * absolute first and then runs the same check.
 */
#include "import/SongFileCheck.h"

#include <cerrno>

#include "platform/storage/FileSystem.h"

namespace orbitone {

SongProblem songFileProblem(const std::string& path, std::string* detail) {
  struct stat status {};
  // An empty path never reaches stat, so errno would be left from some earlier call; ENOENT stands
  // in for it.
  if (path.empty() || ::stat(path.c_str(), &status) != 0)
    return songFileProblemForErrno(path.empty() ? ENOENT : errno, detail);
  return songFileProblem(status);
}

SongProblem songFileProblem(const struct stat& status) {
  // The type is settled before the size: a pipe can report size 0 and would otherwise be called
  // empty.
  if (S_ISDIR(status.st_mode)) return SongProblem::Folder;
  if (!S_ISREG(status.st_mode)) return SongProblem::NotAFile;
  if (status.st_size == 0) return SongProblem::Empty;
  return SongProblem::None;
}

SongProblem songFileProblemForErrno(int error, std::string* detail) {
  const SongProblem problem = songProblemForErrno(error);
  // Written for every problem, so a caller's old text can't linger.
  if (detail) *detail = problem == SongProblem::CannotOpen ? plainErrnoText(error) : "";
  return problem;
}

std::string songPathFromCaller(const std::string& path, std::string* why) {
  std::string reason;
  const std::string absolute = fs::absolutePath(path, &reason);
  if (absolute.empty()) {
    if (why) *why = "Not added: " + (path.empty() ? "(an empty path)" : path) + ": " + reason;
    return "";
  }
  std::string detail;
  const SongProblem problem = songFileProblem(absolute, &detail);
  if (problem == SongProblem::None) return absolute;
  // Said as a chosen path that is not there is said: it was never in the list to be gone.
  if (why)
    *why =
        "Not added: " + (problem == SongProblem::Gone ? absolute + " does not exist"
                                                      : songProblemText(problem, absolute, detail));
  return "";
}

}  // namespace orbitone
