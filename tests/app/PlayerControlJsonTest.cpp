/*
 * Checks the JSON that controlValue gives for a song, a playlist and a list of songs, comparing
 * the first two as whole objects so an extra or missing key fails too.
 */
#include "screen/PlayerControlJson.h"

#include <gtest/gtest.h>

#include "platform/control/ControlValue.h"

namespace orbitone {
namespace {

TEST(PlayerControlJsonTest, SongsAndPlaylistsReadAsTheirPathsAndNames) {
  auto a = std::make_shared<Song>("/music/a.mp3");
  auto b = std::make_shared<Song>("/music/b c.mp3");
  EXPECT_EQ(controlValue(a),
            Json::parse(R"({"name":"a.mp3","path":"/music/a.mp3","run":"file:////music/a.mp3"})"));
  Playlist playlist("Music_playlist");
  playlist.AddSong(a);
  playlist.AddSong(b);
  EXPECT_EQ(controlValue(playlist),
            Json::parse(R"({"name":"Music_playlist","songs":["/music/a.mp3","/music/b c.mp3"]})"));
  std::vector<SongRef> list{b};
  EXPECT_EQ(controlValue(list)[0]["name"], "b c.mp3");
}

}  // namespace
}  // namespace orbitone
