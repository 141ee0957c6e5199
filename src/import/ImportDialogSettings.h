#pragma once
// The file-browser settings each import writes before its dialog opens. They are app-wide:
// whichever import writes last decides what the next dialog shows. Every writer puts "All
// audio" (every kind the player reads, and song lists) first among its own filters, so the
// preferred ".mp3" makes it the filter a dialog opens with.
#include <string>
#include <vector>

namespace orbitone {

class BrowserSettings;
class FileBrowser;

// The folder import's, at its set-up: hides link, temporary, archive and program files, offers
// the "All audio" and "Music" filters and all files, prefers ".mp3", and adds the
// "Phone Storage" and "All Drives" links.
void writeFolderImportSettings(BrowserSettings& settings);
// The import object's, when it is made: the same hidden extensions, "All audio" and "Music"
// without all files, ".mp3" preferred.
void writeImportObjectSettings(BrowserSettings& settings);
// The single-folder selection's (the import object's and the clip loader's FileSelect): the
// "All audio" and the wider "Music" filter, all files offered; the default filter is unchanged.
void writeFileSelectSettings(BrowserSettings& settings);

}  // namespace orbitone

namespace orbitone {

// What a folder chosen in `browser` gives, so Load takes what the browser showed: the
// extensions of its filter when that filter is narrower than every audio kind, else nothing
// (every audio file). Read before the browser is closed.
std::vector<std::string> folderExtensionsShown(const FileBrowser& browser);

}  // namespace orbitone
