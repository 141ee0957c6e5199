#pragma once
// Sorting the song list by what its files say: the file name in natural order ("Track 2"
// before "Track 10"), the title, the artist, the album (then disc and track number), or the
// length; either way round. Songs whose tags are not read yet sort by their file name.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "player/Song.h"

namespace orbitone {

struct AudioTags;
class Script;
class TagLibrary;

enum class SongSortKey { FileName, Title, Artist, Album, Length };

// "File name", "Title", ... as the window lists them.
const char* songSortKeyName(SongSortKey key);
inline constexpr SongSortKey kSongSortKeys[] = {SongSortKey::FileName, SongSortKey::Title,
                                                SongSortKey::Artist, SongSortKey::Album,
                                                SongSortKey::Length};

// Negative, zero or positive as `a` sorts before, with or after `b`: letter case aside, runs
// of digits compare by their value.
int naturalCompare(std::string_view a, std::string_view b);

using TagsOf = std::function<const AudioTags*(const std::string& path)>;
// The indices of `songs` in sorted order; equal songs keep their order.
std::vector<std::size_t> sortedOrder(const std::vector<SongRef>& songs, SongSortKey key,
                                     bool reversed, const TagsOf& tagsOf);

// Sorts the controller's list (saved in its new order) by the tags `library` has read.
void sortSongList(Script& script, SongSortKey key, bool reversed, TagLibrary& library);

}  // namespace orbitone
