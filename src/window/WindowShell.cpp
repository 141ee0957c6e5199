/*
 * Draws the app's controls over the visuals each frame and turns keys, fingers and pointer moves
 * into actions. draw computes the layout and then shows either the full set (panel, rail, bar,
 * hints, menu, help, dialogs) or, in the clean view, the bar alone for a while after it is woken.
 * Clicks mostly go to the app's own buttons, sliders and panels, whose state is read back on later
 * frames, so little is stored here. Fullscreen requests are left in flags. A swipe begun in
 * drawPanel is continued by followSwipe, one begun by touch in fingers, and fingerSwipe_ tells
 * them apart.
 */
#include "window/WindowShell.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/control/ControlRegistry.h"
#include "platform/core/Runtime.h"
#include "platform/ui/AnchoredRect.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NoticeBoard.h"
#include "platform/ui/PanelAnimator.h"
#include "platform/ui/ScrollingTitle.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TabStrip.h"
#include "player/Script.h"
#include "screen/Screen.h"
#include "shell/GameManager.h"
#include "shell/PanelAnimators.h"
#include "shell/SettingsMenu.h"
#include "shell/TabControlNew.h"
#include "shell/TransformGetSiblingIndex.h"
#include "window/WindowCovers.h"
#include "window/WindowFonts.h"
#include "window/WindowIcons.h"
#include "window/WindowPages.h"
#include "window/WindowTheme.h"
#include "window/WindowWidgets.h"

namespace orbitone {

namespace {

// Windows that must rise above the others take NoBringToFrontOnFocus back out of this set.
constexpr ImGuiWindowFlags kFixed = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                    ImGuiWindowFlags_NoSavedSettings |
                                    ImGuiWindowFlags_NoBringToFrontOnFocus;

bool shown(const SceneObject* o) {
  return o && o->activeInTree();
}

// Passes null through, so an object that may be absent can be given directly.
Button* buttonOf(SceneObject* o) {
  return o ? o->component<Button>() : nullptr;
}

void placeWindow(const UiBox& box) {
  ImGui::SetNextWindowPos(ImVec2(box.min.x, box.min.y));
  // At least one pixel each way, because ImGui reads a size of zero on an axis as a request to fit
  // the content.
  ImGui::SetNextWindowSize(ImVec2(std::max(1.0f, box.size().x), std::max(1.0f, box.size().y)));
}

// The shortcuts the help panel lists, in the order it lists them.
struct Shortcut {
  const char* keys;
  const char* what;
};
// Text for the help sheet only: a shortcut changed in key() has to be changed here as well. The
// brackets, W A S D and Escape have no case in key().
constexpr Shortcut kShortcuts[] = {
    {"Space", "Play or pause"},
    {"Left / Right", "Back or forward 5 seconds"},
    {"N / P", "Next or previous song"},
    {"U", "Shuffle on or off"},
    {"L", "Repeat the list or this song"},
    {"M", "Mute or unmute"},
    {"Up / Down, + / -", "Volume up or down"},
    {"1 2 3 4", "Playlist, visuals, place sound, settings"},
    {"Ctrl+Tab", "Next tab (Shift: previous)"},
    {"Tab", "Hide or show the panels and the bar"},
    {"F or F11", "Fullscreen"},
    {"R", "Start or stop a video recording"},
    {"Shift+R", "Start or stop a sound recording"},
    {"[ / ]", "Previous or next preset of the visuals"},
    {"W A S D", "Walk (on the place sound tab)"},
    {"?", "This help"},
    {"Escape", "Close what is open; with nothing open, quit"},
};

// Indexed by tab number, like the icons below and the rail's buttons and markers, so all of them
// must stay in the order of ShellTab.
const char* kTabTips[kShellTabCount] = {"Playlist (1)", "Visuals (2)", "Place the sound (3)",
                                        "Settings (4)"};
const Icon kTabIcons[kShellTabCount] = {Icon::Playlist, Icon::Spectrum, Icon::Manual,
                                        Icon::Settings};

}  // namespace

WindowShell::WindowShell(Runtime& runtime, ScreenParts& parts, ControlRegistry& registry)
    : runtime_(runtime), parts_(parts), registry_(registry) {}

// Goes by whether the panel is meant to be out, while drawHelp goes by its opacity and so can draw
// at other moments too.
bool WindowShell::helpShown() const {
  const PanelAnimator* help = parts_.shell.helpAnimator;
  return help && help->showing();
}

// True while the playlist page is out: the full view is shown, the playlist is the current tab and
// its panel is showing. Whether queueSection holds anything is not part of the answer.
bool WindowShell::showsQueue() const {
  const ShellParts& s = parts_.shell;
  if (!shown(s.chrome) || !s.currentTab || s.currentTab() != ShellTab::PlayList) return false;
  const PanelAnimator* panel = s.panelAnimators[static_cast<int>(ShellTab::PlayList)];
  return panel && panel->showing();
}

// Returns the layout of this frame. In the clean view that layout is without the bar even while
// the bar is peeking, so the visuals do not jump when it comes and goes.
WindowLayout WindowShell::draw(const Frame& f) {
  // Kept for closeTopmost, which runs outside draw and has no frame to ask.
  fullscreen_ = f.fullscreen;
  ShellParts& s = parts_.shell;
  const int tab = static_cast<int>(s.currentTab ? s.currentTab() : ShellTab::PlayList);
  const PanelAnimator* panel = s.panelAnimators[tab];
  const bool chrome = shown(s.chrome);
  // How far the current tab's panel is out decides the layout; a tab without a panel counts as
  // fully closed.
  WindowLayout l = layoutWindow(f.display, f.scale, chrome, panel ? panel->reveal() : 0.0f);
  if (chrome) {
    // Ends any peek left over from the clean view, so returning to that view starts without the
    // bar until something wakes it.
    barPeek_.hide();
    drawPanel(l, f);
    drawRail(l, f);
    drawBar(l, f);
    drawHints(l);
    drawMenu(l);
    drawHelp(l);
    drawDialogs(f);
  } else if (barPeek_.shown(now())) {
    // The bar alone over the visuals, which keep the whole window; it stays while the pointer
    // is on it or one of its sliders is held.
    WindowLayout withBar = l;
    // Only the bar's box is borrowed from the full layout. The copy keeps the rest of l, and l
    // itself is what the caller gets.
    withBar.bar = layoutWindow(f.display, f.scale, true, 0.0f).bar;
    ImGui::PushStyleVar(ImGuiStyleVar_Alpha, barPeek_.alpha(now()));
    drawBar(withBar, f);
    ImGui::PopStyleVar();
    const ImVec2 mouse = ImGui::GetIO().MousePos;
    // An active item counts on its own, so a slider held while the pointer strays off the bar
    // keeps it up. When the pointer is outside the window ImGui reports a hugely negative
    // position, which fails the test.
    if (ImGui::IsAnyItemActive() ||
        (mouse.y >= withBar.bar.min.y && mouse.x >= 0.0f && mouse.x <= withBar.bar.max.x))
      barPeek_.wake(now());
  }
  drawNotice(l);
  drawDropTarget(l, f);
  // After drawPanel, which may have begun a swipe in this very frame, so the swipe gets its first
  // position at once.
  if (chrome) followSwipe(f);
  // The sibling-order aid's two immediate-mode buttons, while it is live.
  if (TransformGetSiblingIndex* aid = s.siblingIndex; aid && aid->isLive()) {
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::Begin("##sibling", nullptr, kFixed | ImGuiWindowFlags_AlwaysAutoResize);
    if (ImGui::Button(TransformGetSiblingIndex::kAddCaption, ImVec2(200, 40)))
      aid->AddIndexNumber();
    if (ImGui::Button(TransformGetSiblingIndex::kMinusCaption, ImVec2(200, 40)))
      aid->MinusIndexNumber();
    ImGui::End();
  }
  return l;
}

void WindowShell::drawRail(const WindowLayout& l, const Frame& f) {
  ShellParts& s = parts_.shell;
  placeWindow(l.rail);
  ImGui::PushStyleColor(ImGuiCol_WindowBg, theme::kRail);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(8 * f.scale, 12 * f.scale));
  ImGui::Begin("##rail", nullptr, kFixed);
  ImDrawList* list = ImGui::GetWindowDrawList();
  const int current = static_cast<int>(s.currentTab());
  // Seven buttons share the rail; in a short window they shrink so the last stays reachable.
  const float spacing = ImGui::GetStyle().ItemSpacing.y / f.scale;
  // Worked out in points, that is pixels divided by the scale; the 24 is the window's padding of
  // 12 at the top and bottom.
  const float railPoints = l.rail.size().y / f.scale - 24.0f;
  // What is left after the gaps is shared by the four tabs and three foot buttons, then held
  // between 24 points and the usual size. With a spacing of 8, a rail of 400 points gives (376 -
  // 48 - 24) / 7 = 43.4, and one of 240 gives 20.6, raised to 24.
  const float fitted = (railPoints - kShellTabCount * (4.0f + spacing) - 3 * spacing) /
                       static_cast<float>(kShellTabCount + 3);
  IconButtonLook railLook;
  railLook.size = std::clamp(fitted, 24.0f, theme::kIconButton);
  for (int i = 0; i < kShellTabCount; ++i) {
    ImGui::PushID(i);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    IconButtonLook look = railLook;
    look.current = i == current;
    iconButton("tab", kTabIcons[i], s.railButtons[i], kTabTips[i], look);
    // The tab's marker, as the tab switcher shows it.
    SceneObject* marker = s.buttons.railMarkers[i];
    if (shown(marker)) {
      const float h = ImGui::GetItemRectSize().y;
      // The marker sits at the rail's outer edge, inside the window's padding, so the window's own
      // clip rectangle is lifted while it is drawn.
      list->PushClipRectFullScreen();
      list->AddRectFilled(ImVec2(l.rail.min.x, at.y + h * 0.2f),
                          ImVec2(l.rail.min.x + 3 * f.scale, at.y + h * 0.8f),
                          theme::colour(theme::kCyan), 2.0f);
      list->PopClipRect();
    }
    ImGui::PopID();
    ImGui::Dummy(ImVec2(1, 4 * f.scale));
  }
  // At the foot of the rail: clean view, help, fullscreen.
  const float foot =
      l.rail.max.y - 3 * (railLook.size * f.scale + ImGui::GetStyle().ItemSpacing.y) - 12 * f.scale;
  // The cursor is only ever moved down. In a short rail where the tabs already reach past this
  // point, the foot buttons follow straight after them instead of covering them.
  if (ImGui::GetCursorScreenPos().y < foot)
    ImGui::SetCursorScreenPos(ImVec2(ImGui::GetCursorScreenPos().x, foot));
  iconButton("clean", Icon::Eye, buttonOf(&s.chromeToggle->object()),
             "Hide the panels for a clean view (Tab)", railLook);
  iconButton("help", Icon::Help, s.help ? buttonOf(s.help->openButton) : nullptr,
             "Keyboard shortcuts (?)", railLook);
  // The click is only noted in a flag; the window mode is not changed in the middle of drawing.
  if (iconAction("fullscreen", Icon::Fullscreen,
                 f.fullscreen ? "Leave fullscreen (F)" : "Fullscreen (F)", railLook))
    fullscreenToggle_ = true;
  ImGui::End();
  ImGui::PopStyleVar(2);
  ImGui::PopStyleColor();
}

void WindowShell::drawPanel(const WindowLayout& l, const Frame& f) {
  ShellParts& s = parts_.shell;
  const int tab = static_cast<int>(s.currentTab());
  const PanelAnimator* panel = s.panelAnimators[tab];
  // A closed panel is skipped altogether, so its page's widgets neither draw nor take input.
  if (!panel || panel->reveal() <= 0.0f) return;
  placeWindow(l.panel);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_Alpha,
                      std::clamp(0.35f + panel->reveal(), 0.0f, 1.0f) * panel->alpha());
  ImGui::Begin("##panel", nullptr, kFixed);
  // A tab chosen by its neighbour slides its page in from that side.
  const float slide = s.strip ? s.strip->slide() : 0.0f;
  // A full slide of 1 moves the page by 40 points, so -0.5 at scale 1 starts it 20 pixels to the
  // left.
  if (slide != 0.0f) ImGui::SetCursorPosX(ImGui::GetCursorPosX() + slide * 40.0f * f.scale);
  // The context lives for this call and holds references and pointers to members, so pages must
  // not keep it.
  PageContext page{runtime_,           parts_,       registry_, f.choosing, &importButtons,
                   &visualSetsSection, &queueSection};
  switch (static_cast<ShellTab>(tab)) {
    case ShellTab::PlayList:
      drawPlaylistPage(page);
      break;
    case ShellTab::Spectrum:
      drawSpectrumPage(page);
      break;
    case ShellTab::Manual:
      drawManualPage(page);
      break;
    case ShellTab::Settings:
      drawSettingsPage(page);
      break;
  }
  // A press on the page's empty space starts a swipe of the tab strip; one on a widget is
  // the widget's.
  if (s.strip && !s.strip->swiping() && ImGui::IsMouseClicked(ImGuiMouseButton_Left) &&
      ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows) && !ImGui::IsAnyItemHovered() &&
      !ImGui::IsAnyItemActive()) {
    // Marks the swipe as the mouse's, which is what lets followSwipe move and end it.
    fingerSwipe_ = false;
    s.strip->beginSwipe(ImGui::GetIO().MousePos.x / f.scale);
  }
  ImGui::End();
  ImGui::PopStyleVar(2);
}

// Used by both views. The bar is a single row of items of different heights, each placed by hand
// around one middle line, from the title on the left to the record button on the right.
void WindowShell::drawBar(const WindowLayout& l, const Frame& f) {
  Script& s = *parts_.script;
  placeWindow(l.bar);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(16 * f.scale, 8 * f.scale));
  ImGui::Begin("##bar", nullptr, kFixed);
  const float height = l.bar.size().y - 16 * f.scale;
  const float mid = ImGui::GetCursorScreenPos().y + height * 0.5f;
  const float buttonSize = 40.0f;
  // Sets the height of the next item so that it is centred on the middle line, and leaves the
  // horizontal position alone. Call it after SameLine and before the item, since SameLine puts the
  // cursor back at the previous item's height.
  auto centreRow = [&](float h) {
    ImGui::SetCursorScreenPos(ImVec2(ImGui::GetCursorScreenPos().x, mid - h * 0.5f));
  };

  // On its own in the clean view, the bar leads with the way back to the panels, so the mouse
  // alone can undo what the eye did.
  if (!shown(parts_.shell.chrome) && parts_.shell.chromeToggle) {
    centreRow(buttonSize * 0.9f * f.scale);
    iconButton("panels", Icon::Eye, buttonOf(&parts_.shell.chromeToggle->object()),
               "Show the panels (Tab)", {buttonSize * 0.9f});
    ImGui::SameLine(0.0f, 12 * f.scale);
  }

  // The playing song's cover, read in the background; nothing while there is none.
  windowCovers().frame();
  if (const SongRef& playing = s.playingSong()) {
    const float side = height * 0.9f;
    centreRow(side);
    // Room is reserved only when a cover was drawn, so the title moves left when the song has
    // none.
    if (windowCovers().draw(playing->GetSavePath(), side)) {
      ImGui::Dummy(ImVec2(side, side));
      ImGui::SameLine(0.0f, 12 * f.scale);
    }
  }

  // Now playing: the title scrolls when it is longer than its box.
  const float titleWidth = std::clamp(l.bar.size().x * 0.22f, 96.0f * f.scale, 320.0f * f.scale);
  // The block is two lines high, the title just above the middle line and the times just below it.
  const ImVec2 titleAt(ImGui::GetCursorScreenPos().x, mid - ImGui::GetTextLineHeight());
  {
    // A reference to the label's own text: a conditional with a temporary would copy the title.
    static const std::string kNoTitle;
    const std::string& raw = s.CurrentSongText ? s.CurrentSongText->text() : kNoTitle;
    // Shaped for drawing (right-to-left runs, Arabic joining, emoji); usually the text itself.
    const std::string_view title = ui::fonts().shaped(raw);
    ImDrawList* list = ImGui::GetWindowDrawList();
    // The title object may be of another kind or missing; the text then stays still at offset
    // zero.
    auto* scroller = dynamic_cast<ScrollingTitle*>(s.m_Title());
    const std::string_view shownTitle = title.empty() ? "Nothing playing" : title;
    const float textWidth =
        ImGui::CalcTextSize(shownTitle.data(), shownTitle.data() + shownTitle.size()).x;
    // The widths go in before the offset is read, so the scrolling fits the title and box of this
    // frame.
    if (scroller) scroller->setWidths(textWidth, titleWidth);
    const float offset = scroller ? scroller->offset() : 0.0f;
    list->PushClipRect(
        titleAt, ImVec2(titleAt.x + titleWidth, titleAt.y + 2 * ImGui::GetTextLineHeight()), true);
    list->AddText(ImVec2(titleAt.x - offset, titleAt.y),
                  theme::colour(title.empty() ? theme::kTextDim : theme::kText), shownTitle.data(),
                  shownTitle.data() + shownTitle.size());
    char times[64];
    std::snprintf(times, sizeof times, "%s / %s",
                  s.currentTime ? s.currentTime->text().c_str() : "0:00",
                  s.totalTime ? s.totalTime->text().c_str() : "0:00");
    // While a song loads, the loading text takes the place of the times in the same buffer.
    if (shown(s.loadObject) && s.loadText)
      std::snprintf(times, sizeof times, "%s", s.loadText->text().c_str());
    list->AddText(ImVec2(titleAt.x, titleAt.y + ImGui::GetTextLineHeight() + 2),
                  theme::colour(theme::kTextDim), times);
    list->PopClipRect();
    // Text added to a draw list does not move the cursor, so it is put past the title box by hand.
    ImGui::SetCursorScreenPos(ImVec2(titleAt.x + titleWidth + 16 * f.scale, titleAt.y));
    // Only a title too long for its box gets a hover area with the full text. SameLine then leaves
    // the cursor 16 points past the box, where it stands without the hover area too.
    if (!title.empty() && textWidth > titleWidth) {
      ImGui::SetCursorScreenPos(titleAt);
      ImGui::InvisibleButton("##title", ImVec2(titleWidth, 2 * ImGui::GetTextLineHeight()));
      if (ImGui::IsItemHovered())
        ImGui::SetTooltip("%.*s", static_cast<int>(title.size()), title.data());
      ImGui::SameLine(0.0f, 16 * f.scale);
    }
  }

  // Transport.
  const float small = buttonSize * 0.9f * f.scale;
  centreRow(small);
  const ScreenWidgets& w = parts_.widgets;
  iconButton("previous", Icon::Previous, w.previous, "Previous song (P)", {buttonSize * 0.9f});
  ImGui::SameLine();
  centreRow(buttonSize * 1.15f * f.scale);
  // The picture the player itself shows says what the button does now.
  const bool playing = s.PlayButton && s.PlayButton->sprite() == s.PauseSprite;
  IconButtonLook play;
  play.size = buttonSize * 1.15f;
  play.accent = true;
  iconButton("play", playing ? Icon::Pause : Icon::Play, w.play,
             playing ? "Pause (Space)" : "Play (Space)", play);
  ImGui::SameLine();
  centreRow(small);
  iconButton("next", Icon::Next, w.next, "Next song (N)", {buttonSize * 0.9f});
  ImGui::SameLine();
  const bool one = shown(s.repeatOne);
  IconButtonLook repeat;
  repeat.size = buttonSize * 0.9f;
  // Lit in both modes, because the button switches between two ways of repeating and the icon
  // tells which one is on.
  repeat.current = true;
  iconButton("repeat", one ? Icon::RepeatOne : Icon::RepeatAll, w.repeat,
             one ? "Repeating this song: click to repeat the list"
                 : "Repeating the list: click to repeat this song",
             repeat);
  ImGui::SameLine();
  IconButtonLook shuffle;
  shuffle.size = buttonSize * 0.9f;
  shuffle.current = s.shuffleOn();
  iconButton("shuffle", Icon::Shuffle, w.shuffle,
             s.shuffleOn() ? "Shuffle is on: click to play the list in order (U)"
                           : "Shuffle the songs (U)",
             shuffle);
  ImGui::SameLine(0.0f, 16 * f.scale);

  // Progress, volume, record: the progress is always the widest of them and takes what the
  // others leave; the volume slider gives way first in a narrow window.
  const bool recordingAny = s.videoFlow().recording() || s.soundFlow().recording();
  const float fixedRight = (16 + 22 + 12 + buttonSize * 0.9f) * f.scale +
                           3 * ImGui::GetStyle().ItemSpacing.x +
                           (recordingAny ? ImGui::CalcTextSize("REC 00:00").x : 0.0f);
  // Traced at scale 1 with a spacing of 8 and nothing recording: the fixed part is 86 + 24 = 110,
  // so 600 of room leaves 490. The volume's 147 is cut to 96 and the progress gets 394. With 100
  // left over they get 32 and 68. The progress stays at least 8 points wider than the volume.
  const float shared = std::max(0.0f, ImGui::GetContentRegionAvail().x - fixedRight);
  const float volumeWidth = std::clamp(shared * 0.3f, 32.0f * f.scale, 96.0f * f.scale);
  const float progressWidth = std::max(volumeWidth + 8.0f * f.scale, shared - volumeWidth);
  centreRow(ImGui::GetFrameHeight());
  if (Slider* progress = s.ProgressSlider) {
    ImGui::PushID("progress");
    ui::sliderTrack(progress, "##p", progressWidth, shown(&progress->object()));
    ImGui::PopID();
  }
  ImGui::SameLine(0.0f, 16 * f.scale);
  centreRow(24 * f.scale);
  // The speaker mutes and unmutes, as M does; a slash across it while muted.
  const bool muted = parts_.widgets.volume && parts_.widgets.volume->value() <= 0.0f;
  const ImVec2 speaker(ImGui::GetCursorScreenPos().x + 10 * f.scale, mid);
  ImDrawList* barList = ImGui::GetWindowDrawList();
  drawIcon(barList, Icon::Volume, speaker, 20 * f.scale,
           theme::colour(muted ? theme::kAmber : theme::kTextDim));
  if (muted)
    barList->AddLine(ImVec2(speaker.x - 9 * f.scale, speaker.y - 9 * f.scale),
                     ImVec2(speaker.x + 9 * f.scale, speaker.y + 9 * f.scale),
                     theme::colour(theme::kAmber), 2.0f * f.scale);
  if (ImGui::InvisibleButton("##mute", ImVec2(22 * f.scale, 20 * f.scale))) toggleMute();
  if (ImGui::IsItemHovered()) ImGui::SetTooltip(muted ? "Unmute (M)" : "Mute (M)");
  ImGui::SameLine();
  centreRow(ImGui::GetFrameHeight());
  if (Slider* volume = parts_.widgets.volume) {
    // ImGui edits a copy, and the real slider is told through slideTo only when the user changes
    // it. The tooltip's percentage is the value times 100.
    float v = volume->value();
    ImGui::SetNextItemWidth(volumeWidth);
    if (ImGui::SliderFloat("##volume", &v, volume->minValue(), volume->maxValue(), "",
                           ImGuiSliderFlags_NoInput))
      volume->slideTo(v);
    if (ImGui::IsItemHovered())
      ImGui::SetTooltip("Volume %.0f %% (Up / Down)", static_cast<double>(v * 100));
  }
  ImGui::SameLine(0.0f, 12 * f.scale);
  centreRow(small);
  IconButtonLook rec;
  rec.size = buttonSize * 0.9f;
  // Read once before the button, so icon, colour and tooltip agree within the frame even if the
  // click starts or stops the recording. The button follows the video alone; a sound recording
  // shows just its time.
  const bool recording = s.videoFlow().recording();
  rec.tint = recording ? theme::kAmber : theme::kRed;
  if (iconAction("record", recording ? Icon::Stop : Icon::Record,
                 recording ? "Stop the video recording (R)" : "Record a video of the visuals (R)",
                 rec))
    toggleVideoRecording();
  if (recording || s.soundFlow().recording()) {
    ImGui::SameLine();
    centreRow(ImGui::GetTextLineHeight());
    const Label* t = recording ? s.videoRecTime : s.audiorecTime;
    ImGui::TextColored(theme::kAmber, "REC %s", t ? t->text().c_str() : "");
  }
  ImGui::End();
  ImGui::PopStyleVar(2);
}

// Draws the settings menu in the top part of the stage: first the cover if the menu is open, then
// the items, then the main button. Positions, opacity and rotation come from the menu's own
// objects, so its animation shows without any timing here.
void WindowShell::drawMenu(const WindowLayout& l) {
  ShellParts& s = parts_.shell;
  SettingsMenu* menu = s.menu;
  if (!menu || !menu->mainButton) return;
  const bool open = shown(s.menuCover);
  // The stage's box is stretched up to the window's top edge, and the menu's rectangles are
  // resolved against it.
  const UiBox stage{{l.stage.min.x, 0.0f}, {l.stage.max.x, l.stage.max.y}};
  if (open) {
    // The cover dims everything behind the menu and closes it when clicked.
    const Image* dim = s.menuCover->component<Image>();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0, 0, 0, dim ? dim->color().a : 0.2f));
    ImGui::Begin("##cover", nullptr, kFixed & ~ImGuiWindowFlags_NoBringToFrontOnFocus);
    if (ImGui::InvisibleButton("##dismiss", ImGui::GetIO().DisplaySize))
      s.menuCover->component<Button>()->click();
    ImGui::End();
    ImGui::PopStyleColor();
  }
  ImGui::SetNextWindowPos(ImVec2(stage.min.x, 0.0f));
  // The open menu needs the whole stage for its items. Closed, it shrinks to a strip of 90 points,
  // so the window does not take clicks meant for the stage below.
  ImGui::SetNextWindowSize(ImVec2(stage.size().x, open ? stage.size().y : 90.0f * ui::scale()));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::Begin("##menu", nullptr, kFixed | ImGuiWindowFlags_NoBackground | (open ? 0 : 0));
  ImDrawList* list = ImGui::GetWindowDrawList();
  // Items are drawn in the menu's child order: the main button last, on top.
  for (SettingsMenuItem* item : menu->menuItems) {
    if (!item || !item->rectTrans || !item->img) continue;
    // The image's opacity stands for the whole item: nearly transparent items are skipped here,
    // and a press counts only above one half, so an item that is still fading cannot be hit by
    // accident.
    const float a = item->img->color().a;
    if (a <= 0.01f) continue;
    const UiBox box = item->rectTrans->resolve(stage);
    const Label* caption = item->object().componentInTree<Label>();
    const char* text = caption ? caption->text().c_str() : "";
    const ImVec2 ts = ImGui::CalcTextSize(text);
    const float pad = 12.0f * ui::scale();
    // The chip reaches left of the item's box to hold the caption and three paddings. With the box
    // at 500, a caption of 80 and a padding of 12, it starts at 384 and the text at 396.
    const ImVec2 chipMin(box.min.x - ts.x - 3 * pad, box.min.y + 4);
    ImGui::SetCursorScreenPos(chipMin);
    ImGui::PushID(item);
    ImGui::PushStyleVar(ImGuiStyleVar_Alpha, a);
    const bool pressed =
        ImGui::InvisibleButton("##item", ImVec2(box.max.x - chipMin.x, box.size().y - 8));
    const bool hovered = ImGui::IsItemHovered();
    list->AddRectFilled(chipMin, ImVec2(box.max.x, box.max.y - 4),
                        theme::colour(hovered ? theme::kFrameHover : theme::kPanelSolid, a),
                        box.size().y * 0.5f);
    list->AddText(ImVec2(chipMin.x + pad, (box.min.y + box.max.y - ts.y) / 2),
                  theme::colour(theme::kText, a), text);
    const char* sprite = item->img->sprite().name.c_str();
    // The icon is picked by the sprite's name, and any name other than these two gets the help
    // icon.
    const Icon icon = std::string_view(sprite) == "folder"  ? Icon::Playlist
                      : std::string_view(sprite) == "sound" ? Icon::Volume
                                                            : Icon::Help;
    drawIcon(list, icon, ImVec2(box.centre().x, box.centre().y), box.size().y * 0.42f,
             theme::colour(theme::kCyan, a));
    ImGui::PopStyleVar();
    ImGui::PopID();
    if (pressed && a > 0.5f) buttonOf(&item->object())->click();
  }
  SceneObject& main = menu->mainButton->object();
  if (const auto* rect = main.component<AnchoredRect>()) {
    const UiBox box = rect->resolve(stage);
    ImGui::SetCursorScreenPos(ImVec2(box.min.x, box.min.y));
    // The main button turns with its object: read the angle back from its rotation.
    const glm::vec3 up = main.localRotation() * glm::vec3(0, 1, 0);
    IconButtonLook look;
    look.size = box.size().x / ui::scale();
    // The angle as a fraction of a full turn. A quarter turn counter-clockwise takes up to (-1,
    // 0), and atan2(1, 0) / 2 pi is 0.25.
    look.turns = std::atan2(-up.x, up.y) / 6.2831853f;
    look.current = menu->isExpanded;
    iconButton("##main", Icon::Settings, menu->mainButton,
               menu->isExpanded ? "Close the menu" : "Menu", look);
  }
  ImGui::End();
  ImGui::PopStyleVar();
}

void WindowShell::drawHelp(const WindowLayout& l) {
  ShellParts& s = parts_.shell;
  const PanelAnimator* help = s.helpAnimator;
  // Goes by opacity, so the sheet is drawn for as long as a fade leaves it visible.
  if (!help || help->alpha() <= 0.0f) return;
  const float scale = ui::scale();
  // Every key on one sheet, as tall as its rows; a short window scrolls it.
  const float rows = static_cast<float>(std::size(kShortcuts));
  // With lines of 16 and a cell padding of 2, the 17 rows take 340, and 230 points are added for
  // the heading and the tutorial part: 570 at scale 1. With the bar's top at 400 the sheet is
  // limited to 384.
  const float wanted =
      rows * (ImGui::GetTextLineHeight() + 2 * ImGui::GetStyle().CellPadding.y) + 230 * scale;
  const float room = l.bar.min.y > 0 ? l.bar.min.y - 16 * scale : wanted;
  const ImVec2 size(440 * scale, std::min(wanted, room));
  const glm::vec2 c = l.stage.centre();
  ImGui::SetNextWindowPos(
      ImVec2(c.x - size.x / 2, c.y - size.y / 2 + (1.0f - help->alpha()) * 20 * scale));
  ImGui::SetNextWindowSize(size);
  ImGui::PushStyleVar(ImGuiStyleVar_Alpha, help->alpha());
  ImGui::PushStyleColor(ImGuiCol_WindowBg, theme::kPanelSolid);
  ImGui::Begin("##help", nullptr, kFixed & ~ImGuiWindowFlags_NoBringToFrontOnFocus);
  ui::heading("Keyboard shortcuts");
  ImGui::SameLine(ImGui::GetWindowWidth() - 48 * scale);
  iconButton("close", Icon::Close, buttonOf(s.help->closeButton), "Close (Escape)", {28.0f});
  ImGui::Separator();
  if (ImGui::BeginTable("keys", 2)) {
    ImGui::TableSetupColumn("k", ImGuiTableColumnFlags_WidthFixed, 150 * scale);
    for (const Shortcut& k : kShortcuts) {
      ImGui::TableNextRow();
      ImGui::TableNextColumn();
      ImGui::TextColored(theme::kCyan, "%s", k.keys);
      ImGui::TableNextColumn();
      ui::text(k.what);
    }
    ImGui::EndTable();
  }
  ImGui::Spacing();
  ui::textDim("Drop audio files or folders on the window to add them.");
  // The tutorial stays here once its chip is gone, and says why when it could not open.
  if (GameManager* game = s.game; game && !game->tutorialAddress.empty()) {
    if (ImGui::Button("Watch the tutorial")) game->TakeToYoutube();
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Opens the tutorial video in your browser");
    // The address is offered for copying only after an attempt has failed, as a way on when the
    // browser does not open.
    if (!game->linkOpener.failure().empty()) {
      ImGui::TextColored(theme::kAmber, "The video did not open: %s.",
                         game->linkOpener.failure().c_str());
      ui::textFitted(game->tutorialAddress, ImGui::GetContentRegionAvail().x, true);
      if (ImGui::Button("Copy the address")) ImGui::SetClipboardText(game->tutorialAddress.c_str());
    }
  }
  ImGui::End();
  ImGui::PopStyleColor();
  ImGui::PopStyleVar();
}

void WindowShell::drawDialogs(const Frame& f) {
  ShellParts& s = parts_.shell;
  // Both questions share one shape: a dimmed window over everything, then a centred box with the
  // harmless answer first and the destructive one tinted red. It returns without drawing when the
  // panel is hidden or null.
  auto dialog = [&](SceneObject* panel, Button* yesButton, Button* noButton, const char* id,
                    const char* dimId, const char* title, const char* body, const char* yes,
                    const char* no) {
    if (!shown(panel)) return;
    ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0, 0, 0, 0.55f));
    // An empty window the size of the display. Besides dimming, it lies over the controls behind
    // it and takes the clicks meant for them.
    ImGui::Begin(dimId, nullptr, kFixed & ~ImGuiWindowFlags_NoBringToFrontOnFocus);
    ImGui::End();
    ImGui::PopStyleColor();
    // The width is fixed and the height of zero lets the box fit its text.
    const ImVec2 size(420 * f.scale, 0);
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x / 2, io.DisplaySize.y / 2), 0,
                            ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(size);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, theme::kPanelSolid);
    ImGui::Begin(
        id, nullptr,
        (kFixed & ~ImGuiWindowFlags_NoBringToFrontOnFocus) | ImGuiWindowFlags_AlwaysAutoResize);
    ui::heading(title);
    ImGui::PushTextWrapPos(400 * f.scale);
    ImGui::TextUnformatted(body);
    ImGui::PopTextWrapPos();
    ImGui::Spacing();
    ui::button(noButton, no, "Escape");
    ImGui::SameLine();
    ImGui::PushStyleColor(ImGuiCol_Button,
                          ImVec4(theme::kRed.x, theme::kRed.y, theme::kRed.z, 0.35f));
    ui::button(yesButton, yes);
    ImGui::PopStyleColor();
    ImGui::End();
    ImGui::PopStyleColor();
  };
  dialog(s.exitPanel, s.buttons.exitYes, s.buttons.exitNo, "##exit", "##exitdim", "Quit Orbitone?",
         "Temporary media files in the app's installation data folder (.wav, .mp4, .m4a) are "
         "deleted. Your saved recordings and playlists stay.",
         "Quit", "Stay");
  dialog(s.clearListsPanel, s.buttons.clearYes, s.buttons.clearNo, "##clearlists",
         "##clearlistsdim", "Delete all playlists?",
         "Every saved playlist file is deleted and Orbitone closes. Your music files are not "
         "touched.",
         "Delete playlists", "Keep them");
}

void WindowShell::drawHints(const WindowLayout& l) {
  ShellParts& s = parts_.shell;
  if (!shown(s.tutorialButton)) return;
  // The chip greets a new user for a while and then leaves the visuals alone; the Help sheet
  // keeps the tutorial, and the chip's x puts it away for good.
  if (hintsSince_ < 0.0) hintsSince_ = now();
  if (now() - hintsSince_ > kHintSeconds) return;
  const float scale = ui::scale();
  // In a narrow stage the chip keeps to the window's right edge, so its x stays in reach.
  const bool narrow = l.stage.size().x < 420 * scale;
  // The last argument is the pivot: the chip hangs by its bottom right corner in a narrow stage
  // and by its bottom left corner otherwise, so it grows inwards either way.
  ImGui::SetNextWindowPos(ImVec2(narrow ? l.stage.max.x - 8 * scale : l.stage.min.x + 16 * scale,
                                 l.stage.max.y - 16 * scale),
                          0, ImVec2(narrow ? 1.0f : 0.0f, 1.0f));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(12 * scale, 8 * scale));
  ImGui::Begin("##tutorial", nullptr, kFixed | ImGuiWindowFlags_AlwaysAutoResize);
  // A narrow stage has no room for the greeting beside the button, which says it all anyway.
  if (!narrow) {
    ui::textDim("New here?");
    ImGui::SameLine();
  }
  ui::button(buttonOf(s.tutorialButton), "Watch the tutorial",
             "Opens the tutorial video in your browser");
  ImGui::SameLine();
  if (ImGui::SmallButton("x") && s.game) s.game->DismissTutorial();
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("Hide this; Help (?) still has the tutorial");
  ImGui::End();
  ImGui::PopStyleVar();
}

// Shows the board's current message at the top centre of the stage, shifted by the board's own
// offset and faded by its opacity.
void WindowShell::drawNotice(const WindowLayout& l) {
  const NoticeBoard* notice = parts_.shell.notice;
  if (!notice || !notice->visible() || notice->alpha() <= 0.0f) return;
  const float scale = ui::scale();
  const glm::vec2 at(l.stage.centre().x + notice->offset().x, 20 * scale + notice->offset().y);
  ImGui::SetNextWindowPos(ImVec2(at.x, at.y), 0, ImVec2(0.5f, 0.0f));
  // The box fits its text up to the stage's width less 40 points, but that limit does not fall
  // below 200 pixels. The text wraps a little earlier, which leaves room for the padding.
  ImGui::SetNextWindowSizeConstraints(
      ImVec2(0, 0), ImVec2(std::max(200.0f, l.stage.size().x - 40 * scale), 200 * scale));
  ImGui::PushStyleVar(ImGuiStyleVar_Alpha, notice->alpha());
  ImGui::PushStyleColor(ImGuiCol_WindowBg, theme::kPanelSolid);
  // NoInputs lets clicks pass through the message to whatever lies under it.
  ImGui::Begin("##notice", nullptr,
               kFixed | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoInputs);
  const ImVec4 colour = notice->kind() == NoticeKind::Error     ? theme::kRed
                        : notice->kind() == NoticeKind::Warning ? theme::kAmber
                        : notice->kind() == NoticeKind::Success ? theme::kGreen
                                                                : theme::kText;
  ImGui::PushStyleColor(ImGuiCol_Text, colour);
  ImGui::PushTextWrapPos(std::max(200.0f, l.stage.size().x - 80 * scale));
  ui::fonts().note(notice->text());
  ImGui::TextUnformatted(notice->text().c_str());
  ImGui::PopTextWrapPos();
  ImGui::PopStyleColor();
  ImGui::End();
  ImGui::PopStyleColor();
  ImGui::PopStyleVar();
}

// Errors and warnings keep their kind and any other level becomes plain information. Without a
// notice board the message is dropped.
void WindowShell::notify(const std::string& text, LogLevel level) {
  if (NoticeBoard* notice = parts_.shell.notice)
    notice->show(text,
                 level == LogLevel::Error     ? NoticeKind::Error
                 : level == LogLevel::Warning ? NoticeKind::Warning
                                              : NoticeKind::Info,
                 6.0f);
}

// One clock for the bar's peek, the hint's age and sideways scrolling. Times from another clock
// must not be mixed in, because the values are compared with each other.
double WindowShell::now() const {
  return runtime_.clock().unscaledTime();
}

// Counts the bar that is peeking in the clean view as well as the one in the full view.
bool WindowShell::barShown() const {
  return shown(parts_.shell.chrome) || barPeek_.shown(now());
}

void WindowShell::pointerMoved() {
  // Outside the clean view the bar is there anyway, so a move has nothing to wake.
  if (!shown(parts_.shell.chrome)) barPeek_.wake(now());
}

void WindowShell::scrolledSideways(float steps) {
  TabStrip* strip = parts_.shell.strip;
  if (strip && shown(parts_.shell.chrome)) strip->scroll(steps, now());
}

// Takes a touch position in pixels. The first call begins a swipe and later ones move it, and it
// is ignored in the clean view, where there are no panels to swipe.
void WindowShell::fingers(float x) {
  TabStrip* strip = parts_.shell.strip;
  if (!strip || !shown(parts_.shell.chrome)) return;
  const float points = x / ui::scale();
  if (!strip->swiping()) {
    strip->beginSwipe(points);
  } else if (!fingerSwipe_) {
    return;  // a mouse swipe already runs (the first finger's, as SDL reports touches)
  }
  // Claims the swipe for touch, so followSwipe leaves it alone and fingersLifted is what ends it.
  fingerSwipe_ = true;
  strip->swipeTo(points);
}

void WindowShell::fingersLifted() {
  TabStrip* strip = parts_.shell.strip;
  // A swipe begun by the mouse is not ended by lifting fingers.
  if (!strip || !fingerSwipe_) return;
  fingerSwipe_ = false;
  strip->endSwipe();
}

// The mouse's swipe, begun on the panel's empty space, follows the pointer until the button
// is let go.
void WindowShell::followSwipe(const Frame& f) {
  TabStrip* strip = parts_.shell.strip;
  if (!strip || !strip->swiping() || fingerSwipe_) return;
  // The position is passed on before the button is checked, so the last movement counts when the
  // swipe ends in the same frame.
  strip->swipeTo(ImGui::GetIO().MousePos.x / f.scale);
  if (!ImGui::IsMouseDown(ImGuiMouseButton_Left)) strip->endSwipe();
}

void WindowShell::drawDropTarget(const WindowLayout& l, const Frame& f) {
  // Recorded before the early returns, so it tells that files are over the window even when the
  // box turns out too small to draw.
  dropTargetShown_ = f.filesOver;
  if (!f.filesOver) return;
  const ShellParts& s = parts_.shell;
  // Over the playlist when its panel is out, where the songs will show; else over the stage.
  UiBox box = l.stage;
  const PanelAnimator* list = s.panelAnimators[static_cast<int>(ShellTab::PlayList)];
  if (shown(s.chrome) && s.currentTab() == ShellTab::PlayList && list && list->reveal() > 0.5f)
    box = {{std::max(l.panel.min.x, l.rail.max.x), l.panel.min.y}, l.panel.max};
  const float scale = f.scale;
  const float pad = 16.0f * scale;
  const ImVec2 a(box.min.x + pad, box.min.y + pad);
  const ImVec2 b(box.max.x - pad, box.max.y - pad);
  if (b.x <= a.x || b.y <= a.y) return;
  // The foreground list is painted over all ordinary windows, so the target covers the panel, the
  // bar and the dialogs.
  ImDrawList* d = ImGui::GetForegroundDrawList();
  d->AddRectFilled(ImVec2(0, 0), ImGui::GetIO().DisplaySize, theme::colour(theme::kStage, 0.35f));
  d->AddRectFilled(a, b, theme::colour(theme::kPanelSolid, 0.9f), theme::kRounding * scale);
  d->AddRect(a, b, theme::colour(theme::kCyan), theme::kRounding * scale, 0, 2.5f * scale);
  const ImVec2 centre((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
  drawIcon(d, Icon::Plus, ImVec2(centre.x, centre.y - 40 * scale), 56 * scale,
           theme::colour(theme::kCyan));
  ImFont* title = ui::fonts().font(WindowFonts::Size::Title);
  const char* heading = "Drop songs to add them";
  // Measured with the title font itself, since ImGui::CalcTextSize would use the current font and
  // the heading would be off centre.
  const ImVec2 hs = title->CalcTextSizeA(title->FontSize, FLT_MAX, 0.0f, heading);
  d->AddText(title, title->FontSize, ImVec2(centre.x - hs.x * 0.5f, centre.y + 4 * scale),
             theme::colour(theme::kText), heading);
  const char* detail = "MP3 files, or folders with MP3 files";
  const ImVec2 ds = ImGui::CalcTextSize(detail);
  d->AddText(ImVec2(centre.x - ds.x * 0.5f, centre.y + 12 * scale + hs.y),
             theme::colour(theme::kTextDim), detail);
}

// Negative seconds go back. Nothing happens while the slider is missing, disabled or has no
// length, as with no song to seek in.
void WindowShell::seekBy(float seconds) {
  Slider* progress = parts_.script->ProgressSlider;
  if (!progress || !progress->interactable() || progress->maxValue() <= 0.0f) return;
  // As a user's drag: hold, move, let go (the player seeks on the release).
  progress->press();
  progress->setValue(progress->value() + seconds);
  progress->release();
}

void WindowShell::volumeBy(float step) {
  if (Slider* volume = parts_.widgets.volume) volume->slideTo(volume->value() + step);
}

// Muting stores the volume and slides to zero; unmuting slides back, for example 0.4 to 0 to 0.4.
// If the volume reached zero in another way, the value of the last mute is used, or full volume
// when none is stored.
void WindowShell::toggleMute() {
  Slider* volume = parts_.widgets.volume;
  if (!volume) return;
  if (volume->value() > 0.0f) {
    unmutedVolume_ = volume->value();
    volume->slideTo(0.0f);
  } else {
    volume->slideTo(unmutedVolume_ > 0.0f ? unmutedVolume_ : 1.0f);
  }
}

// While a sound recording runs this presses its stop button. Otherwise it opens the sound
// recording window first and then presses start, so the controls for stopping are in view.
void WindowShell::toggleSoundRecording() {
  Script& s = *parts_.script;
  if (s.soundFlow().recording()) {
    if (Button* stop = parts_.widgets.audio.stop) stop->click();
    return;
  }
  registry_.call("VideoPanelController", "TakeMeToRecAudio");
  if (Button* start = parts_.widgets.audio.start) start->click();
}

// The same steps for video, shared by the R key and the bar's record button.
void WindowShell::toggleVideoRecording() {
  Script& s = *parts_.script;
  if (s.videoFlow().recording()) {
    if (Button* stop = parts_.widgets.video.stop) stop->click();
    return;
  }
  // The target is looked up by these two strings, so they must match the names known to the
  // registry.
  registry_.call("VideoPanelController", "TakeMeToRecVid");
  if (Button* start = parts_.widgets.video.start) start->click();
}

// Closes one thing per call and returns true, or returns false when nothing is left to close. The
// order of the tests is the order of priority: questions, help, menu, clean view, fullscreen, then
// the open panel. Each return uses the comma operator to act and then yield true.
bool WindowShell::closeTopmost() {
  ShellParts& s = parts_.shell;
  if (shown(s.exitPanel)) return s.buttons.exitNo->click(), true;
  if (shown(s.clearListsPanel)) return s.buttons.clearNo->click(), true;
  if (helpShown()) return s.help->CloseNotification(), true;
  if (s.menu && s.menu->isExpanded) return s.menu->mainButton->click(), true;
  if (!shown(s.chrome)) return s.chromeToggle->ToggleCanvas(), true;
  // Only raises a flag, and the assignment is what the comma operator runs before the true.
  if (fullscreen_) return leaveFullscreen_ = true, true;
  const int tab = static_cast<int>(s.currentTab());
  if (s.panelAnimators[tab] && s.panelAnimators[tab]->showing())
    return s.selectTab(static_cast<ShellTab>(tab)), true;
  return false;
}

// Returns true when the key was used, so the caller can offer the others elsewhere. Missing
// buttons are passed over by click, and the key still counts as used.
bool WindowShell::key(SDL_Keycode key, Uint16 mod) {
  ShellParts& s = parts_.shell;
  // Any key but the one that leaves the clean view shows its bar, so what the key did shows.
  if (!shown(s.chrome) && key != SDLK_TAB) barPeek_.wake(now());
  const bool ctrl = (mod & KMOD_CTRL) != 0;
  const bool shift = (mod & KMOD_SHIFT) != 0;
  const ScreenWidgets& w = parts_.widgets;
  auto click = [](Button* b) {
    if (b) b->click();
  };
  switch (key) {
    case SDLK_SPACE:
      click(w.play);
      return true;
    case SDLK_LEFT:
      seekBy(-5.0f);
      return true;
    case SDLK_RIGHT:
      seekBy(5.0f);
      return true;
    case SDLK_n:
      click(w.next);
      return true;
    case SDLK_p:
      click(w.previous);
      return true;
    case SDLK_u:  // not S: W, A, S and D walk on the manual tab
      click(w.shuffle);
      return true;
    case SDLK_UP:
    case SDLK_PLUS:
    // On many keyboards plus is Shift with the equals key, and SDL reports the unshifted key, so
    // equals counts as plus.
    case SDLK_EQUALS:
    case SDLK_KP_PLUS:
      // Steps of 0.05 are five points of the percentage shown in the bar's tooltip.
      volumeBy(0.05f);
      return true;
    case SDLK_DOWN:
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
      volumeBy(-0.05f);
      return true;
    case SDLK_f:
    case SDLK_F11:
      fullscreenToggle_ = true;
      return true;
    case SDLK_r:
      if (shift)
        toggleSoundRecording();
      else
        toggleVideoRecording();
      return true;
    case SDLK_l:
      click(w.repeat);
      return true;
    case SDLK_m:
      toggleMute();
      return true;
    case SDLK_SLASH:
    case SDLK_QUESTION:
      // The question mark often arrives as a slash with Shift held; a plain slash is not the
      // shortcut and is left to others.
      if (key == SDLK_SLASH && !shift) return false;
      if (helpShown())
        s.help->CloseNotification();
      else
        s.help->OpenNotification();
      return true;
    case SDLK_TAB:
      if (ctrl) {
        const int tab = static_cast<int>(s.currentTab());
        // With Shift it adds one less than the number of tabs instead of subtracting one, which
        // would give a negative remainder at the first tab. From tab 0 that is (0 + 3) % 4 = 3,
        // and from tab 3 without Shift it is 4 % 4 = 0.
        s.openTab(static_cast<ShellTab>((tab + (shift ? kShellTabCount - 1 : 1)) % kShellTabCount));
      } else {
        s.chromeToggle->ToggleCanvas();
      }
      return true;
    case SDLK_1:
    case SDLK_2:
    case SDLK_3:
    case SDLK_4:
      // The digit key codes follow one another, so the difference is the tab's index: the 3 key
      // gives 2, the place sound tab.
      s.openTab(static_cast<ShellTab>(key - SDLK_1));
      return true;
    default:
      return false;
  }
}

}  // namespace orbitone
