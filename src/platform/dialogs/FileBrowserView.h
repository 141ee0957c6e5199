#pragma once
// Draws the in-app file browser inside the window's user interface and feeds it the user's
// clicks and keys: shortcut links on the left, the folder's entries in the middle, the path
// field on top, the filter list and the answer buttons below.
//   Up/Down move (Shift extends), Enter opens or chooses, Backspace goes up, Ctrl+A selects
//   all, Space toggles the entry under the cursor, Escape cancels; a path typed in the path
//   field and Enter go there (a folder) or choose it (a file).
namespace orbitone {

class FileBrowser;

// Call once per frame between the interface's frame begin and end; draws nothing when the
// browser is not open.
void drawFileBrowser(FileBrowser& browser);

}  // namespace orbitone
