#include "app/NoDisplay.h"

#include <cstdio>
#include <string>

namespace orbitone {

namespace {

// A path as a shell reads it back: in single quotes, each quote in it written '\''.
std::string quoted(const std::string& path) {
  std::string out = "'";
  for (char c : path) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

int explainNoDisplayForSongs(const AppOptions& options) {
  std::string songs;
  for (const auto* list : {&options.openPaths, &options.addPaths})
    for (const std::string& path : *list) songs += " " + quoted(path);
  std::fprintf(stderr,
               "orbitone: playing songs needs a display ($DISPLAY and $WAYLAND_DISPLAY are "
               "unset), so nothing was played.\n"
               "To make a video of them instead, run:\n"
               "  orbitone render%s -o orbitone-render.mp4\n"
               "(add --audio-only -o OUT.m4a for the sound alone; orbitone render --help lists "
               "the rest)\n",
               songs.c_str());
  return 1;
}

}  // namespace orbitone
