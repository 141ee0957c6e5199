// The playlist tab: the songs, adding music (chooser and drops), deleting and clearing, and the
// saved playlists.
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>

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

// Only the rows in sight are drawn, so a list of any length scrolls at the frame rate. Rows
// are one height until a song has trouble to show under its name; then the heights of the rows
// above the view are added up (looked up, not drawn).
void drawSongs(Script& s, float height) {
  ImGui::BeginChild("songs", ImVec2(0.0f, height), false);
  const float width = ImGui::GetContentRegionAvail().x;
  const float lineHeight = ImGui::GetFrameHeight() + 4.0f;
  const float spacing = ImGui::GetStyle().ItemSpacing.y;
  const float viewTop = ImGui::GetScrollY();
  const float viewBottom = viewTop + ImGui::GetWindowHeight();
  const bool uneven = s.hasSongTrouble();
  const ImVec2 origin = ImGui::GetCursorScreenPos();
  const float originY = origin.y - viewTop;  // where row 0 sits when unscrolled
  const std::size_t count = s._songsList.size();
  std::size_t i = 0;
  float y = 0.0f;  // the top of row i, from the list's top
  if (!uneven) {
    i = std::min(count, static_cast<std::size_t>(std::max(0.0f, viewTop) / (lineHeight + spacing)));
    y = static_cast<float>(i) * (lineHeight + spacing);
  }
  // By index and re-checked each turn: a click may change the list.
  for (; i < s._songsList.size(); ++i) {
    const SongRef song = uneven ? s._currentPlayList.GetSong(static_cast<int>(i)) : nullptr;
    const std::string* trouble = song ? s.songTrouble(*song) : nullptr;
    const float rowHeight = trouble ? lineHeight + ImGui::GetTextLineHeight() : lineHeight;
    if (y + rowHeight >= viewTop && y <= viewBottom) {
      SceneObject* entry = s._songsList[i];
      Button* b = entry && !entry->isDestroyed() ? entry->component<Button>() : nullptr;
      if (b) {
        ImGui::SetCursorScreenPos(ImVec2(origin.x, originY + y));
        ImGui::PushID(entry);
        drawSongRow(s, i, *b, uneven ? song : s._currentPlayList.GetSong(static_cast<int>(i)),
                    trouble, width, lineHeight);
        ImGui::PopID();
      }
    } else if (y > viewBottom && !uneven) {
      break;
    }
    y += rowHeight + spacing;
  }
  if (!uneven && count > 0) y = static_cast<float>(count) * (lineHeight + spacing);
  // The whole list's height, so the scroll bar is the list's.
  ImGui::SetCursorScreenPos(ImVec2(origin.x, originY + y));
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

  ImGui::Spacing();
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
      ui::subheading("SONGS");
      drawSortControls(s);
      drawSongs(s,
                rest - ImGui::GetTextLineHeightWithSpacing() - ImGui::GetFrameHeightWithSpacing());
      ui::button(shell.buttons.showPlaylists, "Saved playlists",
                 "The playlists kept in the data folder");
    }
  }
}

}  // namespace orbitone
