#pragma once
// Copying a finished recording to where the user chose. A copy never replaces a file that is
// there unless the caller says the user agreed; a copy that fails half way leaves nothing
// behind, and a replacing copy leaves the old file whole until the new one is complete.
#include <string>

namespace orbitone {

struct CopyOutcome {
  enum class Kind { Copied, TargetExists, Failed };
  Kind kind = Kind::Failed;
  // Why it failed, readable by a user.
  std::string error;
};

enum class Replacing { Never, Agreed };

// Copies `from` to `to`. With Replacing::Never an existing `to` (a file, a folder or a link,
// even one created while the copy runs) gives TargetExists and is not touched. Copying a file
// onto itself is refused.
CopyOutcome copyFile(const std::string& from, const std::string& to, Replacing replacing);

}  // namespace orbitone
