#pragma once
// Thin file-system helpers. Operations that the callers treat as fallible throw
// std::filesystem::filesystem_error or std::ios_base::failure.
#include <string>
#include <vector>

namespace orbitone::fs {

// Files (not folders) directly in `folder`, full paths, in the order the file system gives.
std::vector<std::string> listFiles(const std::string& folder);
// Every file below `folder`, in the file system's order (depth-first).
std::vector<std::string> listFilesRecursive(const std::string& folder);
std::vector<std::string> listFolders(const std::string& folder);
bool exists(const std::string& path);
bool isFolder(const std::string& path);
void createFolder(const std::string& path);  // with parents; no error when it exists
// Appends `text` with a single write so concurrent appenders never interleave within it.
void appendText(const std::string& path, const std::string& text);
std::string readText(const std::string& path);
void writeTextAtomically(const std::string& path, const std::string& text);
void move(const std::string& from, const std::string& to);
bool remove(const std::string& path);
// `path` made absolute against the working folder and normalised, or "" with the reason in
// `why` (the working folder was removed, or cannot be read). Never throws.
std::string absolutePath(const std::string& path, std::string* why = nullptr);
// The text after the last '/' (the whole path when there is none).
std::string fileName(const std::string& path);
std::string extension(const std::string& path);  // ".mp3", lower case as written

}  // namespace orbitone::fs
