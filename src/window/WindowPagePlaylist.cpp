// The playlist tab: the songs, adding music (chooser and drops), deleting and clearing, and the
// saved playlists.
#include <imgui.h>

#include <cmath>
#include <cstdio>

#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PanelAnimator.h"
#include "platform/ui/WidgetPresenter.h"
#include "player/Script.h"
#include "screen/Screen.h"
#include "window/WindowIcons.h"
#include "window/WindowPages.h"
#include "window/WindowTheme.h"
#include "window/WindowWidgets.h"

namespace orbitone {

namespace {

void drawSongs(Script& s, float height) {
  ImGui::BeginChild("songs", ImVec2(0.0f, height), false);
  const float width = ImGui::GetContentRegionAvail().x;
  // By index and re-checked each turn: a click may change the list.
  for (std::size_t i = 0; i < s._songsList.size(); ++i) {
    SceneObject* entry = s._songsList[i];
    if (!entry || entry->isDestroyed()) continue;
    Button* b = entry->component<Button>();
    if (!b) continue;
    const SongRef song = s._currentPlayList.GetSong(static_cast<int>(i));
    // The mark is on the song that sounds: a pick that failed leaves it where it was.
    const bool current = song && song == s.playingSong();
    const std::string* trouble = song ? s.songTrouble(*song) : nullptr;
    const std::string_view name = buttonCaption(*b);
    ImGui::PushID(entry);
    const ImVec2 corner = ImGui::GetCursorScreenPos();
    const float lineHeight = ImGui::GetFrameHeight() + 4.0f;
    const float rowHeight = trouble ? lineHeight + ImGui::GetTextLineHeight() : lineHeight;
    if (ImGui::Selectable("##song", current, ImGuiSelectableFlags_None, ImVec2(width, rowHeight)))
      b->click();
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
    ImGui::SetCursorScreenPos(ImVec2(corner.x + icon * 2.2f, textTop));
    ui::textFitted(name, width - icon * 2.6f, trouble != nullptr);
    if (trouble) {
      ImGui::SetCursorScreenPos(ImVec2(corner.x + icon * 2.2f, textTop + lineHeight - 6.0f));
      ImGui::PushStyleColor(ImGuiCol_Text, theme::kAmber);
      ui::textFitted(*trouble, width - icon * 2.6f, false);
      ImGui::PopStyleColor();
    }
    ImGui::SetCursorScreenPos(
        ImVec2(corner.x, corner.y + rowHeight + ImGui::GetStyle().ItemSpacing.y));
    ImGui::PopID();
  }
  if (s._songsList.empty()) {
    ImGui::Spacing();
    ui::textDim("No songs yet.");
    ui::textDim("Add music, or drop audio files or");
    ui::textDim("folders anywhere on the window.");
  }
  ImGui::EndChild();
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

  Button* add = ui::findButton(page.runtime, "/Canvas/Playlist/Add");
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
  ui::button(ui::findButton(page.runtime, "/Canvas/Playlist/Delete"), "Delete",
             "Remove the selected song from the list");
  ImGui::SameLine();
  drawClearWithConfirmation(ui::findButton(page.runtime, "/Canvas/Playlist/Clear"));
  if (page.choosing) ui::textDim("Importing...");
  if (shell.pulseHint && shell.pulseHint->ownActive())
    if (const Label* hint = shell.pulseHint->component<Label>()) ui::textDim(hint->text());

  ImGui::Spacing();
  ImGui::Separator();
  // The saved playlists slide out over the song list.
  SceneObject* listsPanel = shell.panels[0] ? shell.panels[0]->findChild("PlayLists") : nullptr;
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
    ui::button(ui::findButton(page.runtime, "/Canvas/Tabs/PlayList/HidePlayLists"),
               "Back to songs");
  } else {
    // The song list and the clip queue share the page: one shows, the other is a click away,
    // so neither covers the visuals.
    static bool showQueue = false;
    const bool hasQueue = page.queueSection && *page.queueSection;
    if (hasQueue) {
      if (ImGui::RadioButton("Songs", !showQueue)) showQueue = false;
      if (ImGui::IsItemHovered()) ImGui::SetTooltip("The songs of the playlist");
      ImGui::SameLine();
      if (ImGui::RadioButton("Clip queue", showQueue)) showQueue = true;
      if (ImGui::IsItemHovered()) ImGui::SetTooltip("The second player's queue of clips");
    }
    const float rest = ImGui::GetContentRegionAvail().y - ImGui::GetFrameHeightWithSpacing() - 4;
    if (hasQueue && showQueue) {
      ImGui::BeginChild("clip-queue", ImVec2(0.0f, rest + ImGui::GetFrameHeightWithSpacing()));
      (*page.queueSection)();
      ImGui::EndChild();
    } else {
      ui::subheading("SONGS");
      drawSongs(s, rest - ImGui::GetTextLineHeightWithSpacing());
      ui::button(ui::findButton(page.runtime, "/Canvas/Tabs/PlayList/ShowPlayLists"),
                 "Saved playlists", "The playlists kept in the data folder");
    }
  }
}

}  // namespace orbitone
