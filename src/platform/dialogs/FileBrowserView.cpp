/*
 * Draws the browser's state afresh each frame and turns mouse and key input into calls on it,
 * keeping no copy of the listing. Within a frame the path row comes first, then the places and
 * entries panels, the message line, the filter and buttons, and last the keys. A call therefore
 * shows at once in what is drawn after it and on the next frame in what was drawn before. The one
 * thing remembered here between frames is whether the list should scroll to the cursor.
 */
#include "platform/dialogs/FileBrowserView.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <string>

#include "platform/dialogs/FileBrowser.h"

namespace orbitone {

namespace {

const ImVec4 kAccent(0.22f, 0.82f, 1.0f, 1.0f);
const ImVec4 kWarning(1.0f, 0.70f, 0.25f, 1.0f);

// Dear ImGui repeats a held key by default, so holding an arrow keeps the cursor moving.
bool pressed(ImGuiKey key) {
  return ImGui::IsKeyPressed(ImGui::GetKeyIndex(key));
}

void drawShortcuts(FileBrowser& browser) {
  ImGui::TextDisabled("Places");
  for (const BrowserShortcut& link : browser.shortcuts()) {
    // enter() strips a trailing slash, so a link to "/music/" must also match the folder "/music".
    const bool here = browser.folder() == link.path ||
                      (link.path.size() > 1 && browser.folder() + "/" == link.path);
    // The path serves as the ID, so two places with the same name stay separate items.
    ImGui::PushID(link.path.c_str());
    // Entering a folder rebuilds the entries but not the shortcuts, so this loop may go on.
    if (ImGui::Selectable(link.name.c_str(), here)) browser.enter(link.path);
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", link.path.c_str());
    ImGui::PopID();
  }
}

void drawEntries(FileBrowser& browser, bool& scrollToCursor) {
  const ImGuiIO& io = ImGui::GetIO();
  const auto& entries = browser.entries();
  if (entries.empty()) ImGui::TextDisabled("Nothing here under this filter");
  // Only rows in view are submitted, which keeps a large folder cheap to draw.
  ImGuiListClipper clipper;
  clipper.Begin(static_cast<int>(entries.size()));
  // The size of the list stands for "none", as no row has that index.
  std::size_t activated = entries.size();
  while (clipper.Step()) {
    for (int row = clipper.DisplayStart; row < clipper.DisplayEnd; ++row) {
      const auto i = static_cast<std::size_t>(row);
      const BrowserEntry& entry = entries[i];
      ImGui::PushID(row);
      const std::string label = (entry.folder ? "[dir]  " : "       ") + entry.name;
      if (entry.folder) ImGui::PushStyleColor(ImGuiCol_Text, kAccent);
      if (ImGui::Selectable(label.c_str(), browser.selected(i),
                            ImGuiSelectableFlags_AllowDoubleClick)) {
        // A double click goes to activate() alone, so Ctrl or Shift held down has no part in it.
        if (ImGui::IsMouseDoubleClicked(0))
          activated = i;
        else
          browser.click(i, io.KeyCtrl, io.KeyShift);
      }
      if (entry.folder) ImGui::PopStyleColor();
      // The request stays set until the cursor's row is drawn, then is cleared so the user can
      // scroll freely.
      if (i == browser.cursor() && scrollToCursor) {
        ImGui::SetScrollHereY();
        scrollToCursor = false;
      }
      ImGui::PopID();
    }
  }
  // Entering a folder changes the list, so it waits until the list is drawn.
  if (activated < entries.size()) browser.activate(activated);
}

// `pathActive`: the path field has the keyboard this frame, and so the keys.
void handleKeys(FileBrowser& browser, bool pathActive, bool& scrollToCursor) {
  // Checked before pathActive, so Escape cancels even while a path is being typed.
  if (pressed(ImGuiKey_Escape)) {
    browser.cancel();
    return;
  }
  // Past this point the keys belong to the list; in the path field, Backspace, Space and the
  // arrows edit the text.
  if (pathActive) return;
  const ImGuiIO& io = ImGui::GetIO();
  if (pressed(ImGuiKey_DownArrow)) {
    browser.moveCursor(1, io.KeyShift);
    scrollToCursor = true;
  }
  if (pressed(ImGuiKey_UpArrow)) {
    browser.moveCursor(-1, io.KeyShift);
    scrollToCursor = true;
  }
  if (pressed(ImGuiKey_PageDown)) {
    browser.moveCursor(10, io.KeyShift);
    scrollToCursor = true;
  }
  if (pressed(ImGuiKey_PageUp)) {
    browser.moveCursor(-10, io.KeyShift);
    scrollToCursor = true;
  }
  if (pressed(ImGuiKey_Backspace)) browser.up();
  if (io.KeyCtrl && pressed(ImGuiKey_A)) browser.selectAll();
  // Without multiple selection click() ignores the toggle, so Space simply selects the row.
  if (pressed(ImGuiKey_Space)) browser.click(browser.cursor(), true);
  if (pressed(ImGuiKey_Enter) || pressed(ImGuiKey_KeyPadEnter)) {
    const auto& entries = browser.entries();
    // In an empty folder the cursor is 0 and so is the size, so the bound check fails and Enter
    // goes to confirm().
    const std::size_t c = browser.cursor();
    // Enter on a folder opens it unless several entries are chosen, which it confirms.
    if (c < entries.size() && entries[c].folder && browser.selectionCount() <= 1)
      browser.activate(c);
    else
      browser.confirm();
  }
}

}  // namespace

void drawFileBrowser(FileBrowser& browser) {
  if (!browser.isOpen()) return;
  // Static because keys are handled after the list is drawn: a move made in this frame scrolls the
  // list in the next.
  static bool scrollToCursor = false;

  const ImVec2 display = ImGui::GetIO().DisplaySize;
  // At most 760 by 520, with 16 pixels left free on each side of a small display: 640 by 480 gives
  // 608 by 448.
  const ImVec2 size(std::min(760.0f, display.x - 32.0f), std::min(520.0f, display.y - 32.0f));
  ImGui::SetNextWindowPos(ImVec2(display.x * 0.5f, display.y * 0.5f), ImGuiCond_Always,
                          ImVec2(0.5f, 0.5f));
  ImGui::SetNextWindowSize(size, ImGuiCond_Always);
  // The browser keeps the keyboard while it is open, but not from its own popups: taking the
  // focus back every frame closed the filter list as soon as it opened.
  if (!ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel))
    ImGui::SetNextWindowFocus();
  // Dear ImGui takes the window's identity from the part after "###", so it stays the same window
  // whatever title a request brings.
  const std::string title = browser.request().title + "###orbitone-file-browser";
  bool keepOpen = true;
  if (!ImGui::Begin(title.c_str(), &keepOpen,
                    ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize |
                        ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings)) {
    // End() is due even when Begin() returns false.
    ImGui::End();
    return;
  }

  if (ImGui::Button("Up")) browser.up();
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("Parent folder (Backspace)");
  ImGui::SameLine();
  ImGui::TextUnformatted(browser.folder().c_str());

  ImGui::SetNextItemWidth(-1.0f);
  if (ImGui::InputTextWithHint("##path", "Type a path and press Enter", &browser.pathField,
                               ImGuiInputTextFlags_EnterReturnsTrue))
    browser.submitPath();
  // Enter ends the field's editing in the same frame: that key press is the field's, not the
  // list's.
  const bool pathActive = ImGui::IsItemActive() || ImGui::IsItemDeactivated();

  // Room for the message line and the filter row. A negative child height leaves that much free
  // below: with a frame height of 23 including spacing, 54 pixels.
  const float footer = ImGui::GetFrameHeightWithSpacing() * 2.0f + 8.0f;
  ImGui::BeginChild("places", ImVec2(150.0f, -footer), true);
  drawShortcuts(browser);
  ImGui::EndChild();
  ImGui::SameLine();
  ImGui::BeginChild("entries", ImVec2(0.0f, -footer), true);
  drawEntries(browser, scrollToCursor);
  ImGui::EndChild();

  // Some text is drawn in every case, if only an empty one, so the filter row below does not jump
  // when a message comes or goes.
  if (!browser.message().empty())
    ImGui::TextColored(kWarning, "%s", browser.message().c_str());
  else if (browser.request().multiple)
    ImGui::TextDisabled("%zu chosen. Ctrl+click adds, Shift+click selects a range.",
                        browser.selectionCount());
  else
    ImGui::TextUnformatted("");

  const auto& filters = browser.filters();
  ImGui::SetNextItemWidth(260.0f);
  // The index is valid because open() puts in an "All files" filter when the settings have none.
  const std::string current = filters[browser.filterIndex()].label();
  if (ImGui::BeginCombo("##filter", current.c_str())) {
    for (std::size_t i = 0; i < filters.size(); ++i)
      if (ImGui::Selectable(filters[i].label().c_str(), i == browser.filterIndex()))
        browser.chooseFilter(i);
    ImGui::EndCombo();
  }
  // Two buttons of 96 pixels and 8 for the gap between them, measured back from the right edge.
  const float buttons = 200.0f;
  ImGui::SameLine(std::max(ImGui::GetCursorPosX(), ImGui::GetWindowContentRegionMax().x - buttons));
  if (ImGui::Button(browser.request().confirmText.c_str(), ImVec2(96.0f, 0.0f))) browser.confirm();
  ImGui::SameLine();
  // The title bar's close box clears keepOpen and counts as Cancel. If confirm() has just
  // succeeded, cancel() does nothing.
  if (ImGui::Button("Cancel", ImVec2(96.0f, 0.0f)) || !keepOpen) browser.cancel();

  // The buttons above may have ended the dialog in this frame, so the keys are read only if it is
  // still open.
  if (browser.isOpen() && ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows))
    handleKeys(browser, pathActive, scrollToCursor);
  ImGui::End();
}

}  // namespace orbitone
