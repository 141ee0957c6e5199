#pragma once
// The media library's own messages go to the developer log at debug level, never raw to
// stderr: one damaged file can make it print thousands of lines ("Header missing"), while the
// user needs the one line the decoder writes about that file.
#include <cstddef>

namespace orbitone {

// Installs the route once for the whole process; later calls do nothing.
void routeMediaLibraryMessagesToLog();

// While one exists on a thread, that thread's library messages are counted against it and only
// the first kKept reach the log; the rest are summed up in one line when it ends.
class MediaLibraryMessageLimit {
 public:
  static constexpr std::size_t kKept = 20;
  MediaLibraryMessageLimit();
  ~MediaLibraryMessageLimit();
  MediaLibraryMessageLimit(const MediaLibraryMessageLimit&) = delete;
  MediaLibraryMessageLimit& operator=(const MediaLibraryMessageLimit&) = delete;

  // Counts one message; true while it is still among the kept ones.
  bool admit() { return ++seen_ <= kKept; }

 private:
  MediaLibraryMessageLimit* outer_;
  std::size_t seen_ = 0;
};

}  // namespace orbitone
