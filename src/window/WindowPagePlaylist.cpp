// The playlist tab: the songs, adding music (chooser and drops), deleting and clearing, and the
// saved playlists.
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "import/SongOrder.h"
#include "import/TagLibrary.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PanelAnimator.h"
#include "platform/ui/WidgetPresenter.h"
#include "player/Script.h"
#include "screen/Screen.h"
#include "screen/ScreenShell.h"
#include "window/OnePlayerAtATime.h"
#include "window/WindowCovers.h"
#include "window/WindowIcons.h"
#include "window/WindowPages.h"
#include "window/WindowTheme.h"
#include "window/WindowWidgets.h"

namespace orbitone {

namespace {

void drawSongRow(Script& s, std::size_t i, Button& b, const SongRef& song,
                 const std::string* trouble, float width, float lineHeight) {
  // The mark is on the song that sounds: a pick that failed leaves it where it was.
  const bool current = song && song == s.playingSong();
  const std::string_view name = buttonCaption(b);
  const ImVec2 corner = ImGui::GetCursorScreenPos();
  const float rowHeight = trouble ? lineHeight + ImGui::GetTextLineHeight() : lineHeight;
  if (ImGui::Selectable("##song", current, ImGuiSelectableFlags_None, ImVec2(width, rowHeight)))
    b.click();
  ImDrawList* list = ImGui::GetWindowDrawList();
  const float icon = lineHeight * 0.5f;
  const float textTop = corner.y + (lineHeight - ImGui::GetTextLineHeight()) / 2;
  if (current) {
    drawIcon(list, s._pause ? Icon::Pause : Icon::Play,
             ImVec2(corner.x + icon * 0.8f, corner.y + lineHeight * 0.5f), icon,
             theme::colour(theme::kCyan));
  } else {
    char number[24] = "!";
    if (!trouble) std::snprintf(number, sizeof number, "%zu", i + 1);
    list->AddText(ImVec2(corner.x + 4.0f, textTop),
                  theme::colour(trouble ? theme::kAmber : theme::kTextDim), number);
  }
  // The cover as a small picture before the name, read in the background.
  float nameAt = icon * 2.2f;
  if (song) {
    const float side = lineHeight - 4.0f;
    ImGui::SetCursorScreenPos(ImVec2(corner.x + nameAt, corner.y + 2.0f));
    if (windowCovers().draw(song->GetSavePath(), side)) nameAt += side + 6.0f;
  }
  ImGui::SetCursorScreenPos(ImVec2(corner.x + nameAt, textTop));
  ui::textFitted(name, width - nameAt - icon * 0.4f, trouble != nullptr);
  if (trouble) {
    ImGui::SetCursorScreenPos(ImVec2(corner.x + nameAt, textTop + lineHeight - 6.0f));
    ImGui::PushStyleColor(ImGuiCol_Text, theme::kAmber);
    ui::textFitted(*trouble, width - nameAt - icon * 0.4f, false);
    ImGui::PopStyleColor();
  }
}

// Which rows carry a trouble line (and so are taller), worked out again only when the troubles
// or the rows change: a frame then costs a pass over the row pointers, not a lookup a song.
class TroubledRows {
 public:
  const std::vector<std::size_t>& of(const Script& s) {
    std::uint64_t key = s.troubleRevision() * 0x9E3779B97F4A7C15ull ^ s._songsList.size();
    for (const SceneObject* entry : s._songsList)
      key = (key ^ reinterpret_cast<std::uintptr_t>(entry)) * 0x100000001b3ull;
    if (key == key_ && valid_) return rows_;
    key_ = key;
    valid_ = true;
    rows_.clear();
    for (std::size_t i = 0; i < s._songsList.size(); ++i)
      if (const SongRef song = s._currentPlayList.GetSong(static_cast<int>(i));
          song && s.songTrouble(*song))
        rows_.push_back(i);
    return rows_;
  }

 private:
  std::vector<std::size_t> rows_;
  std::uint64_t key_ = 0;
  bool valid_ = false;
};

// Only the rows in sight are drawn, so a list of any length scrolls at the frame rate; a row
// with a trouble line is taller, and the rows above the view are placed by counting them.
void drawSongs(Script& s, float height) {
  static TroubledRows troubled;
  ImGui::BeginChild("songs", ImVec2(0.0f, height), false);
  const float width = ImGui::GetContentRegionAvail().x;
  const float lineHeight = ImGui::GetFrameHeight() + 4.0f;
  const float step = lineHeight + ImGui::GetStyle().ItemSpacing.y;
  const float extra = ImGui::GetTextLineHeight();
  const float viewTop = ImGui::GetScrollY();
  const float viewBottom = viewTop + ImGui::GetWindowHeight();
  const ImVec2 origin = ImGui::GetCursorScreenPos();
  const float originY = origin.y;  // row 0, scrolled with the list
  const std::vector<std::size_t>& tall = troubled.of(s);
  // The top of row i, from the list's top.
  auto top = [&](std::size_t i) {
    const auto taller = std::lower_bound(tall.begin(), tall.end(), i) - tall.begin();
    return static_cast<float>(i) * step + static_cast<float>(taller) * extra;
  };
  const std::size_t count = s._songsList.size();
  // The first row whose bottom is in sight.
  std::size_t lo = 0;
  std::size_t hi = count;
  while (lo < hi) {
    const std::size_t mid = lo + (hi - lo) / 2;
    if (top(mid + 1) <= viewTop)
      lo = mid + 1;
    else
      hi = mid;
  }
  // By index and re-checked each turn: a click may change the list.
  for (std::size_t i = lo; i < s._songsList.size(); ++i) {
    const float y = top(i);
    if (y > viewBottom) break;
    SceneObject* entry = s._songsList[i];
    Button* b = entry && !entry->isDestroyed() ? entry->component<Button>() : nullptr;
    if (!b) continue;
    const SongRef song = s._currentPlayList.GetSong(static_cast<int>(i));
    ImGui::SetCursorScreenPos(ImVec2(origin.x, originY + y));
    ImGui::PushID(entry);
    drawSongRow(s, i, *b, song, song ? s.songTrouble(*song) : nullptr, width, lineHeight);
    ImGui::PopID();
  }
  // The whole list's height, so the scroll bar is the list's.
  ImGui::SetCursorScreenPos(ImVec2(origin.x, originY + top(count)));
  if (count > 0) ImGui::Dummy(ImVec2(width, 0.0f));
  if (s._songsList.empty()) {
    ImGui::Spacing();
    ui::textDim("No songs yet.");
    ui::textDim("Add music, or drop audio files or");
    ui::textDim("folders anywhere on the window.");
  }
  ImGui::EndChild();
}

// Sorting the list by a tag, either way round; the new order is saved as the list's.
void drawSortControls(Script& s) {
  static int key = 0;
  static bool reversed = false;
  const bool usable = s._currentPlayList.TotalSongs() > 1;
  ImGui::BeginDisabled(!usable);
  ImGui::SetNextItemWidth(190.0f * ui::scale());
  if (ImGui::BeginCombo("##sort",
                        (std::string("Sort: ") + songSortKeyName(kSongSortKeys[key])).c_str())) {
    for (int i = 0; i < static_cast<int>(std::size(kSongSortKeys)); ++i)
      if (ImGui::Selectable(songSortKeyName(kSongSortKeys[i]), i == key)) {
        key = i;
        sortSongList(s, kSongSortKeys[key], reversed, TagLibrary::shared());
      }
    ImGui::EndCombo();
  }
  if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
    ImGui::SetTooltip("Put the songs in order; the order is kept in the playlist");
  ImGui::SameLine();
  if (ImGui::Button(reversed ? "Z-A" : "A-Z")) {
    reversed = !reversed;
    sortSongList(s, kSongSortKeys[key], reversed, TagLibrary::shared());
  }
  if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
    ImGui::SetTooltip("Sort the other way round");
  ImGui::EndDisabled();
}

// Clearing empties the list and saves it, so it asks first.
void drawClearWithConfirmation(Button* clear) {
  constexpr const char* kQuestion = "Clear the song list?";
  const bool usable = clear && clear->interactable() && clear->isLive();
  ImGui::BeginDisabled(!usable);
  if (ImGui::Button("Clear")) ImGui::OpenPopup(kQuestion);
  if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
    ImGui::SetTooltip("Remove every song from the list");
  ImGui::EndDisabled();
  if (ImGui::BeginPopupModal(
          kQuestion, nullptr,
          ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings)) {
    ui::text("Every song leaves the list, also after a restart.");
    ui::textDim("The music files themselves stay where they are.");
    if (ImGui::Button("Clear the list")) {
      clear->click();
      ImGui::CloseCurrentPopup();
    }
    ImGui::SameLine();
    if (ImGui::Button("Keep it")) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
  }
}

}  // namespace

void drawPlaylistPage(PageContext& page) {
  Script& s = *page.parts.script;
  const ShellParts& shell = page.parts.shell;
  ui::heading("Playlist");
  if (s.currentPlayListName && !s.currentPlayListName->text().empty())
    ui::textFitted(s.currentPlayListName->text(), ImGui::GetContentRegionAvail().x, true);
  ImGui::Spacing();

  const ScreenWidgets& w = page.parts.widgets;
  Button* add = w.add;
  ui::button(add, "+  Add music", "Browse for music to add (it is saved in the playlist)");
  if (shell.pulseHint && shell.pulseHint->ownActive()) {
    // The first-run hint pulses beside the button until it has been seen.
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    const float t = static_cast<float>(ImGui::GetTime());
    const float glow = 0.5f + 0.5f * std::sin(t * 4.0f);
    ImGui::GetWindowDrawList()->AddRect(ImVec2(min.x - 3, min.y - 3), ImVec2(max.x + 3, max.y + 3),
                                        theme::colour(theme::kCyan, 0.35f + 0.65f * glow),
                                        theme::kRounding, 0, 2.0f);
  }
  if (page.importButtons && *page.importButtons) {
    ImGui::SameLine();
    (*page.importButtons)();
  }
  ui::button(w.deleteSong, "Delete", "Remove the selected song from the list");
  ImGui::SameLine();
  drawClearWithConfirmation(w.clear);
  if (page.choosing) ui::textDim("Importing...");
  if (shell.pulseHint && shell.pulseHint->ownActive())
    if (const Label* hint = shell.pulseHint->component<Label>()) ui::textDim(hint->text());

  // In a short window every line of the header given up is another song in view.
  const bool shortPanel = ImGui::GetWindowHeight() < 440.0f * ui::scale();
  if (!shortPanel) ImGui::Spacing();
  ImGui::Separator();
  // The saved playlists slide out over the song list.
  SceneObject* listsPanel = shell.buttons.playlistsPanel;
  const PanelAnimator* lists = listsPanel ? listsPanel->component<PanelAnimator>() : nullptr;
  const float listHeight =
      ImGui::GetContentRegionAvail().y - ImGui::GetFrameHeightWithSpacing() - 4;
  if (lists && lists->showing()) {
    ui::subheading("SAVED PLAYLISTS");
    ImGui::BeginChild("playlists",
                      ImVec2(0.0f, listHeight - ImGui::GetTextLineHeightWithSpacing()));
    for (const Playlist& p : s._playLists)
      ui::textFitted(p.GetName(), ImGui::GetContentRegionAvail().x);
    if (s._playLists.empty()) ui::textDim("None saved yet.");
    ImGui::EndChild();
    ui::button(shell.buttons.hidePlaylists, "Back to songs");
  } else {
    // The song list and the clip queue share the page: one shows, the other is a click away,
    // so neither covers the visuals.
    static bool showQueue = false;
    const bool hasQueue = page.queueSection && *page.queueSection;
    if (hasQueue) {
      // Each player says whether it plays: only one sounds at a time, and the user sees which.
      const bool songsOn = songPlayerSounding(&s);
      const bool queueOn = queuePlayerSounding(page.parts.queue);
      if (ImGui::RadioButton(songsOn ? "Songs (playing)" : "Songs", !showQueue)) showQueue = false;
      if (ImGui::IsItemHovered())
        ImGui::SetTooltip("The songs of the playlist%s",
                          songsOn ? ": playing" : ": paused, or nothing chosen");
      ImGui::SameLine();
      if (ImGui::RadioButton(queueOn ? "Clip queue (playing)" : "Clip queue", showQueue))
        showQueue = true;
      if (ImGui::IsItemHovered())
        ImGui::SetTooltip("The second player's queue of clips%s",
                          queueOn ? ": playing" : ": paused, or nothing queued");
    }
    const float rest = ImGui::GetContentRegionAvail().y - ImGui::GetFrameHeightWithSpacing() - 4;
    if (hasQueue && showQueue) {
      ImGui::BeginChild("clip-queue", ImVec2(0.0f, rest + ImGui::GetFrameHeightWithSpacing()));
      (*page.queueSection)();
      ImGui::EndChild();
    } else {
      if (!shortPanel) ui::subheading("SONGS");
      drawSortControls(s);
      drawSongs(s, rest - (shortPanel ? 0.0f : ImGui::GetTextLineHeightWithSpacing()) -
                       ImGui::GetFrameHeightWithSpacing());
      ui::button(shell.buttons.showPlaylists, "Saved playlists",
                 "The playlists kept in the data folder");
    }
  }
}

}  // namespace orbitone
