#pragma once
// The data folder of one render run, "<root>/orbitone-render-XXXXXX": the screen keeps its
// playlists, installation data and recordings there, so a render never reads or writes the
// user's own. The folder holds a lock for as long as the run lives; making a new one first
// removes the folders whose lock nobody holds any more (runs that were killed).
#include <string>

namespace orbitone {

class RenderScratch {
 public:
  explicit RenderScratch(const std::string& root);
  ~RenderScratch();
  RenderScratch(const RenderScratch&) = delete;
  RenderScratch& operator=(const RenderScratch&) = delete;

  // Empty when the folder could not be made; error() says why.
  const std::string& path() const { return path_; }
  const std::string& error() const { return error_; }

 private:
  std::string path_;
  std::string error_;
  int lockFd_ = -1;
};

}  // namespace orbitone
