// The window's frame: UI plus visuals, with a song playing, under whatever display is there
// (run it under xvfb-run -a -s '-screen 0 1280x720x24' with SDL_AUDIODRIVER=dummy). Walks every
// page the window draws (each tab and settings page, each visual set, the quit question, the help,
// the settings menu open, the recording windows, walking, the panels hidden, a video recording in
// progress); on each it lets the page settle, then measures the frame's own work time (the
// pace-keeping wait left out) and counts the allocations of every thread. A page that allocates in
// steady state is named on a line of its own and the program exits with 1, as it does when a page
// did not open or the song stopped. ORBITONE_ALLOCATION_TRACE=1 prints where each counted
// allocation came from.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Runtime.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/PanelAnimator.h"
#include "player/Script.h"
#include "screen/Screen.h"
#include "screen/ScreenVisualSets.h"
#include "shell/GameManager.h"
#include "shell/PanelAnimators.h"
#include "shell/SettingsMenu.h"
#include "support/AudioFixtures.h"
#include "support/TempDir.h"
#include "support/counting/AllocationCounter.h"
#include "window/WindowApp.h"

namespace orbitone {
namespace {

// Until the song plays and the first fonts are built.
constexpr int kStartFrames = 240;
// After a page is opened: its tweens end and the overlay's buffers grow to the page's size.
constexpr int kSettleFrames = 90;
// A visual set newly shown: its trails grow to their longest with the music, and the renderer's
// buffers with them.
constexpr int kGrowFrames = 360;
// Counted on each page: a little over two seconds, so the time labels change on it.
constexpr int kMeasuredFrames = 150;

// A page allocated in steady state, or the walk did not reach what it meant to measure.
bool gFailed = false;

void click(Runtime& rt, const char* path) {
  if (SceneObject* o = rt.find(path))
    if (Button* b = o->component<Button>()) b->click();
}

bool shown(Runtime& rt, const char* path) {
  SceneObject* o = rt.find(path);
  return o && o->activeInTree();
}

struct Page {
  const char* name;
  std::function<void(Runtime&, ScreenParts&)> open;
  // Read once the page has settled: it really is what the window shows.
  std::function<bool(Runtime&, ScreenParts&)> showing;
  int settleFrames = kSettleFrames;
};

bool shown(const SceneObject* o) {
  return o && o->activeInTree();
}

// The tab's panel slid out.
bool onTab(ScreenParts& p, ShellTab t) {
  const PanelAnimator* panel = p.shell.panelAnimators[static_cast<int>(t)];
  return p.shell.currentTab() == t && panel && panel->showing() && shown(p.shell.chrome);
}

// In order: each page starts from where the one before it left the window.
std::vector<Page> pages() {
  auto tab = [](ShellTab t) {
    return [t](Runtime&, ScreenParts& p) {
      if (p.shell.currentTab() != t) p.shell.openTab(t);
    };
  };
  auto settingsPage = [](const char* page) {
    return [page](Runtime&, ScreenParts& p) {
      return onTab(p, ShellTab::Settings) && shown(p.shell.panels[3]->findChild(page));
    };
  };
  return {
      {"playlist", tab(ShellTab::PlayList),
       [](Runtime&, ScreenParts& p) { return onTab(p, ShellTab::PlayList); }},
      {"playlist/lists",
       [](Runtime& rt, ScreenParts&) { click(rt, "/Canvas/Tabs/PlayList/ShowPlayLists"); },
       [](Runtime& rt, ScreenParts& p) {
         return onTab(p, ShellTab::PlayList) && shown(rt, "/Canvas/Tabs/PlayList/HidePlayLists");
       }},
      {"spectrum",
       [](Runtime& rt, ScreenParts& p) {
         click(rt, "/Canvas/Tabs/PlayList/HidePlayLists");
         p.shell.openTab(ShellTab::Spectrum);
       },
       [](Runtime&, ScreenParts& p) { return onTab(p, ShellTab::Spectrum); }},
      {"spectrum/koch-box",
       [](Runtime&, ScreenParts& p) { showVisualSet(p.visualSets, VisualSet::KochBox); },
       [](Runtime&, ScreenParts& p) { return shownVisualSet(p.visualSets) == VisualSet::KochBox; },
       kGrowFrames},
      {"spectrum/circles",
       [](Runtime&, ScreenParts& p) { showVisualSet(p.visualSets, VisualSet::Circles); },
       [](Runtime&, ScreenParts& p) { return shownVisualSet(p.visualSets) == VisualSet::Circles; },
       kGrowFrames},
      {"spectrum/rays",
       [](Runtime&, ScreenParts& p) { showVisualSet(p.visualSets, VisualSet::Rays); },
       [](Runtime&, ScreenParts& p) { return shownVisualSet(p.visualSets) == VisualSet::Rays; },
       kGrowFrames},
      {"spectrum/video-window",
       [](Runtime& rt, ScreenParts& p) {
         showVisualSet(p.visualSets, VisualSet::KochLines);
         click(rt, "/Canvas/RecordChoice/RecordVideo");
       },
       [](Runtime& rt, ScreenParts& p) {
         return onTab(p, ShellTab::Spectrum) && shown(rt, "/Canvas/RecordWindows/Video");
       }},
      {"spectrum/sound-window",
       [](Runtime& rt, ScreenParts&) {
         click(rt, "/Canvas/Tabs/Spectrum/CloseRecord");
         click(rt, "/Canvas/RecordChoice/RecordSound");
       },
       [](Runtime& rt, ScreenParts& p) {
         return onTab(p, ShellTab::Spectrum) && shown(rt, "/Canvas/RecordWindows/Audio") &&
                !shown(rt, "/Canvas/RecordWindows/Video");
       }},
      {"manual",
       [](Runtime& rt, ScreenParts& p) {
         click(rt, "/Canvas/Tabs/Spectrum/CloseRecord");
         p.shell.openTab(ShellTab::Manual);
       },
       [](Runtime&, ScreenParts& p) { return onTab(p, ShellTab::Manual); }},
      {"manual/walking", [](Runtime& rt, ScreenParts&) { click(rt, "/Canvas/Tabs/Manual/Walk"); },
       [](Runtime&, ScreenParts& p) {
         return onTab(p, ShellTab::Manual) && shown(p.shell.walker);
       }},
      {"settings/sound",
       [](Runtime& rt, ScreenParts& p) {
         click(rt, "/Canvas/Tabs/Manual/Walk");
         p.shell.openTab(ShellTab::Settings);
         click(rt, "/Canvas/Tabs/Settings/ShowSound");
       },
       settingsPage("Sound")},
      {"settings/recording",
       [](Runtime& rt, ScreenParts&) { click(rt, "/Canvas/Tabs/Settings/ShowRecording"); },
       settingsPage("Recording")},
      {"settings/about",
       [](Runtime& rt, ScreenParts&) { click(rt, "/Canvas/Tabs/Settings/ShowAbout"); },
       settingsPage("About")},
      {"settings/quit-asked",
       [](Runtime& rt, ScreenParts&) { click(rt, "/Canvas/Tabs/Settings/About/Quit"); },
       [](Runtime&, ScreenParts& p) { return shown(p.shell.exitPanel); }},
      {"help",
       [](Runtime&, ScreenParts& p) {
         if (SceneObject* no = p.shell.exitPanel->findChild("No")) no->component<Button>()->click();
         if (p.shell.help) p.shell.help->openButton->component<Button>()->click();
       },
       [](Runtime&, ScreenParts& p) {
         return p.shell.helpAnimator && p.shell.helpAnimator->showing() &&
                !shown(p.shell.exitPanel);
       }},
      {"settings-menu",
       [](Runtime&, ScreenParts& p) {
         if (p.shell.help) p.shell.help->closeButton->component<Button>()->click();
         if (p.shell.menu && !p.shell.menu->isExpanded) p.shell.menu->mainButton->click();
       },
       [](Runtime&, ScreenParts& p) {
         return p.shell.menu && p.shell.menu->isExpanded && shown(p.shell.menuCover);
       }},
      {"panels-hidden",
       [](Runtime&, ScreenParts& p) {
         if (p.shell.menu && p.shell.menu->isExpanded) p.shell.menu->mainButton->click();
         if (p.shell.chromeToggle) p.shell.chromeToggle->ToggleCanvas();
       },
       [](Runtime&, ScreenParts& p) { return !shown(p.shell.chrome); }},
      {"spectrum/recording-video",  // last: the quit finishes the file
       [](Runtime& rt, ScreenParts& p) {
         if (p.shell.chromeToggle && !shown(p.shell.chrome)) p.shell.chromeToggle->ToggleCanvas();
         p.shell.openTab(ShellTab::Spectrum);
         click(rt, "/Canvas/RecordChoice/RecordVideo");
         click(rt, "/Canvas/RecordWindows/Video/Start");
       },
       [](Runtime&, ScreenParts& p) { return p.script->videoFlow().recording(); }},
  };
}

struct PageResult {
  const char* name = "";
  long allocations = 0;
  std::vector<double> micros;
  // Read as counting starts and again before its last frame.
  bool showing = true;
  bool playing = true;
};

class Walk : public WindowProbe {
 public:
  Walk() : pages_(pages()) {
    results.resize(pages_.size());
    for (PageResult& r : results) r.micros.reserve(kMeasuredFrames);
  }

  int frames() const {
    int n = kStartFrames;
    for (const Page& p : pages_) n += p.settleFrames + kMeasuredFrames;
    return n;
  }

  void frameStarting(Runtime& runtime, ScreenParts& parts) override {
    if (frame_ < kStartFrames || page_ >= pages_.size()) return;
    const Page& page = pages_[page_];
    PageResult& r = results[page_];
    if (within_ == 0) {
      r.name = page.name;
      page.open(runtime, parts);
    } else if (within_ == page.settleFrames || within_ == page.settleFrames + kMeasuredFrames - 1) {
      r.showing = r.showing && page.showing(runtime, parts);
      r.playing = r.playing && parts.script->audioPlayer && parts.script->audioPlayer->isPlaying();
    }
  }

  void frameDone(double workMicros) override {
    if (frame_++ < kStartFrames || page_ >= pages_.size()) return;
    const Page& page = pages_[page_];
    PageResult& r = results[page_];
    if (within_ == page.settleFrames - 1) {
      if (std::getenv("ORBITONE_ALLOCATION_TRACE")) std::fprintf(stderr, "--- %s\n", r.name);
      test::startCountingAllocations();
    } else if (within_ >= page.settleFrames) {
      r.micros.push_back(workMicros);
      if (within_ == page.settleFrames + kMeasuredFrames - 1)
        r.allocations = test::stopCountingAllocations();
    }
    if (++within_ == page.settleFrames + kMeasuredFrames) {
      within_ = 0;
      ++page_;
    }
  }

  std::vector<PageResult> results;

 private:
  std::vector<Page> pages_;
  int frame_ = 0;
  std::size_t page_ = 0;
  int within_ = 0;  // frames done on the current page
};

double percentile(std::vector<double> v, int p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[v.size() * static_cast<std::size_t>(p) / 100];
}

double mean(const std::vector<double>& v) {
  double sum = 0;
  for (double m : v) sum += m;
  return v.empty() ? 0.0 : sum / static_cast<double>(v.size());
}

void BM_WindowFrame(benchmark::State& state) {
  if (!displayAvailable()) {
    state.SkipWithError("no display: run under xvfb-run");
    return;
  }
  for (auto _ : state) {
    test::DataDirScope data;
    // A returning user: the first-run hint was seen, so it is not retired (and stored) while a
    // page is measured.
    KeyValueStore::openSettings().set(GameManager::saved, 1);
    // A name past the short-string buffer, so a copy of it each frame would show.
    const std::string song = data.path() + "/A song whose name is far too long for the bar.mp3";
    test::writeToneMp3(song, 440.0, 180.0);
    Walk walk;
    AppOptions options;
    options.addPaths = {song};
    options.play = true;
    options.quitAfterFrames = walk.frames() + 1;
    runWindow(options, &walk);

    std::vector<double> all;
    long allocations = 0;
    std::printf("%-24s %12s %9s %9s\n", "page", "allocs/frame", "mean_ms", "p95_ms");
    for (const PageResult& r : walk.results) {
      all.insert(all.end(), r.micros.begin(), r.micros.end());
      allocations += r.allocations;
      std::printf("%-24s %12.3f %9.2f %9.2f\n", r.name,
                  static_cast<double>(r.allocations) / kMeasuredFrames, mean(r.micros) / 1000.0,
                  percentile(r.micros, 95) / 1000.0);
    }
    for (const PageResult& r : walk.results) {
      if (r.allocations != 0)
        std::printf("STEADY-STATE ALLOCATIONS on %s: %ld in %d frames\n", r.name, r.allocations,
                    kMeasuredFrames);
      if (!r.showing) std::printf("PAGE NOT SHOWN: %s did not open\n", r.name);
      if (!r.playing) std::printf("NO SONG PLAYING on %s\n", r.name);
      if (r.allocations != 0 || !r.showing || !r.playing) gFailed = true;
    }
    state.counters["mean_ms"] = mean(all) / 1000.0;
    state.counters["p95_ms"] = percentile(all, 95) / 1000.0;
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocations) /
        static_cast<double>(std::max<std::size_t>(1, all.size()));
  }
}
BENCHMARK(BM_WindowFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orbitone

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return orbitone::gFailed ? 1 : 0;
}
