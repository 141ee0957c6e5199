// Orbitone's entry point. The window, headless mode and the render command arrive in stages;
// until then this reports what the build contains.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::puts("orbitone 0.1.0");
      return 0;
    }
  }
  std::puts("orbitone 0.1.0: runtime core, song and playlist store.");
  return 0;
}
