/*
 * Sorts the song list by working out an order of indices rather than moving songs. sortedOrder
 * gathers the fields of each song once and sorts the indices with compareBy, which relies on
 * naturalCompare for text. sortSongList takes in finished tags first and gives the resulting order
 * to Script::ReorderSongs. A song without tags still takes part, with its name as title and its
 * other fields empty or zero.
 */
#include "import/SongOrder.h"

#include <algorithm>
#include <cctype>
#include <numeric>
#include <tuple>

#include "import/TagLibrary.h"
#include "platform/audio/AudioTags.h"
#include "player/Script.h"

namespace orbitone {

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Folds one byte at a time; the cast keeps tolower defined for bytes above 127.
char folded(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

struct SortFields {
  std::string name;
  std::string title;
  std::string artist;
  std::string album;
  int disc = 0;
  int track = 0;
  double length = 0.0;
};

SortFields fieldsOf(const Song& song, const AudioTags* tags) {
  SortFields f;
  f.name = song.GetName();
  if (tags) {
    f.title = tags->title;
    f.artist = tags->artist;
    f.album = tags->album;
    f.disc = tags->disc;
    f.track = tags->track;
    f.length = tags->durationSeconds;
  }
  if (f.title.empty()) f.title = f.name;
  return f;
}

// Negative, zero or positive, by `key`; the file name settles what the key leaves equal.
int compareBy(SongSortKey key, const SortFields& a, const SortFields& b) {
  // Compares instead of subtracting, which could overflow for numbers far apart.
  auto numbers = [](int x, int y) { return x < y ? -1 : (x > y ? 1 : 0); };
  int c = 0;
  switch (key) {
    case SongSortKey::FileName:
      break;
    case SongSortKey::Title:
      c = naturalCompare(a.title, b.title);
      break;
    case SongSortKey::Artist:
      // Each further field counts only while all the earlier ones are equal, so an artist's albums
      // stay together with their discs and tracks in order.
      c = naturalCompare(a.artist, b.artist);
      if (c == 0) c = naturalCompare(a.album, b.album);
      if (c == 0) c = numbers(a.disc, b.disc);
      if (c == 0) c = numbers(a.track, b.track);
      break;
    case SongSortKey::Album:
      c = naturalCompare(a.album, b.album);
      if (c == 0) c = numbers(a.disc, b.disc);
      if (c == 0) c = numbers(a.track, b.track);
      break;
    case SongSortKey::Length:
      c = a.length < b.length ? -1 : (a.length > b.length ? 1 : 0);
      break;
  }
  return c != 0 ? c : naturalCompare(a.name, b.name);
}

}  // namespace

const char* songSortKeyName(SongSortKey key) {
  switch (key) {
    case SongSortKey::FileName:
      return "File name";
    case SongSortKey::Title:
      return "Title";
    case SongSortKey::Artist:
      return "Artist";
    case SongSortKey::Album:
      return "Album, disc and track";
    case SongSortKey::Length:
      return "Length";
  }
  return "";
}

// Walks both texts together, taking digit runs as whole numbers and other bytes one by one with
// case folded. The runs are never converted to an integer, so their length can't overflow
// anything.
int naturalCompare(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (isDigit(a[i]) && isDigit(b[j])) {
      // Compare the runs by value: skip leading zeros, then the longer run is larger.
      std::size_t ai = i;
      std::size_t bj = j;
      while (ai < a.size() && a[ai] == '0') ++ai;
      while (bj < b.size() && b[bj] == '0') ++bj;
      std::size_t ae = ai;
      std::size_t be = bj;
      while (ae < a.size() && isDigit(a[ae])) ++ae;
      while (be < b.size() && isDigit(b[be])) ++be;
      // With leading zeros gone, more digits means a larger number: "Track 2" against "Track 10"
      // is 1 digit against 2, so "Track 2" comes first. Runs of equal length compare correctly as
      // text.
      if (ae - ai != be - bj) return ae - ai < be - bj ? -1 : 1;
      if (const int c = a.substr(ai, ae - ai).compare(b.substr(bj, be - bj)); c != 0)
        return c < 0 ? -1 : 1;
      // Both runs are passed whole, zeros included: "02b" and "2a" tie on the number and are
      // decided by "b" against "a".
      i = ae;
      j = be;
      continue;
    }
    const char x = folded(a[i]);
    const char y = folded(b[j]);
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y) ? -1 : 1;
    ++i;
    ++j;
  }
  // One text is used up and all before matched, so the shorter one sorts first.
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  // Equal but for case and zeros: the plain bytes decide, so the order is total.
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::vector<std::size_t> sortedOrder(const std::vector<SongRef>& songs, SongSortKey key,
                                     bool reversed, const TagsOf& tagsOf) {
  std::vector<SortFields> fields;
  fields.reserve(songs.size());
  // The fields are copied before sorting, so tagsOf is called once per song and not in every
  // comparison.
  for (const SongRef& song : songs) fields.push_back(fieldsOf(*song, tagsOf(song->GetSavePath())));
  std::vector<std::size_t> order(songs.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
    const int c = compareBy(key, fields[x], fields[y]);
    // Turning the test round, instead of reversing the finished order, lets equal songs keep their
    // places. Both tests are strict, as stable_sort requires. The file name tie-break is turned
    // round too.
    return reversed ? c > 0 : c < 0;
  });
  return order;
}

void sortSongList(Script& script, SongSortKey key, bool reversed, TagLibrary& library) {
  // Has to come before the lookups, or tags that finished since the last collect() would be
  // missed. A lookup of a path not asked for before also queues it for reading.
  library.collect();
  const TagsOf tagsOf = [&library](const std::string& path) { return library.find(path); };
  script.ReorderSongs(sortedOrder(script._currentPlayList._songs, key, reversed, tagsOf));
}

}  // namespace orbitone
