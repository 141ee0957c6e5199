#pragma once
// The file-browser settings each import writes before its dialog opens. They are app-wide:
// whichever import writes last decides what the next dialog shows.
namespace orbitone {

// The folder import's, at its set-up: hides link, temporary, archive and program files, offers
// the "Music" and "Audio files" filters and all files, prefers ".mp3", and adds the
// "Phone Storage" and "All Drives" links.
void writeFolderImportSettings();
// The import object's, when it is made: the same hidden extensions, "Music" and "Audio files"
// without all files, ".mp3" preferred.
void writeImportObjectSettings();
// The single-folder selection's (the import object's and the clip loader's FileSelect): the
// wider "Music" filter and "Audio files", all files offered; the default filter is unchanged.
void writeFileSelectSettings();

}  // namespace orbitone
