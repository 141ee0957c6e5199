// Writes each fuzzer's seed corpus with the real writers into $ORBITONE_FUZZ_CORPUS/<fuzzer>/,
// and checks that the real readers take every seed, so fuzzing starts from inputs that reach
// past the first checks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "ControlFuzzTargets.h"
#include "FuzzScratch.h"
#include "platform/audio/AudioDecoder.h"
#include "platform/audio/Mp3Writer.h"
#include "platform/storage/DataFolders.h"
#include "platform/storage/FileSystem.h"
#include "player/Playlist.h"

namespace orbitone {
namespace {

namespace stdfs = std::filesystem;

// Returns the seed folder of one fuzzer, creating it and its parents when absent; a folder that
// already exists is fine.
std::string corpusFolder(const std::string& fuzzer) {
  // An unset or empty variable falls back to a folder under the working directory, so "playlist"
  // then gives fuzz-corpus/playlist.
  const char* root = std::getenv("ORBITONE_FUZZ_CORPUS");
  stdfs::path folder = stdfs::path(root && *root ? root : "fuzz-corpus") / fuzzer;
  stdfs::create_directories(folder);
  return folder.string();
}

// Binary mode keeps line ends and MP3 bytes exactly as stored. A file that cannot be opened reads
// as an empty string.
std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The stream is a temporary, so the seed is flushed and closed when the statement ends. A seed of
// the same name is overwritten, which lets the test be run again on the same corpus.
void writeSeed(const std::string& fuzzer, const std::string& name, const std::string& bytes) {
  std::ofstream(corpusFolder(fuzzer) + "/" + name, std::ios::binary) << bytes;
}

// Records each path as the reader hands it over, duplicates and order included, so a loaded list
// can be compared directly with the one saved.
class SongCounter : public SongSink {
 public:
  void AddSong(const std::string& path) override { paths.push_back(path); }
  std::vector<std::string> paths;
};

// Each list goes through Save and Load before its file becomes a seed, so the bytes are the
// writer's own and not a copy of the format kept here.
TEST(SeedCorpus, PlaylistFilesAsThePlayerSavesThem) {
  DataFolders::setDataDir(fuzz::scratchFolder());
  fs::createFolder(Playlist::Folder());
  const std::vector<std::vector<std::string>> lists = {
      {"/music/a.mp3"},
      {"/music/a.mp3", "/music/b.mp3", "/other/c.mp3"},
      {"/home/me/Música/canción número 1.mp3", "relative/song.mp3", "/with space/x y.MP3"},
  };
  int n = 0;
  for (const auto& songs : lists) {
    Playlist playlist("Music_playlist");
    // All three lists use the same playlist name, so the file left by the previous pass is removed
    // before this one is saved.
    fs::remove(playlist.FilePath());
    for (const auto& path : songs) playlist.AddSong(std::make_shared<Song>(path));
    playlist.Save();
    SongCounter read;
    playlist.Load(read);
    EXPECT_EQ(read.paths, songs);
    writeSeed("playlist", "saved-" + std::to_string(++n), readBytes(playlist.FilePath()));
  }
  // Files written by other tools: a byte-order mark, Windows and old Mac line ends.
  writeSeed("playlist", "bom-crlf", "\xEF\xBB\xBF/music/a.mp3\r\n/music/b.mp3\r\n");
  writeSeed("playlist", "cr", "/music/a.mp3\r/music/b.mp3\r");
  DataFolders::setDataDir("");
}

// Sends each request to a live session before storing it as a seed.
TEST(SeedCorpus, ControlRequestsAsTheDocsShowThem) {
  // One world serves the requests in order, so effects carry over: "Next" raises the counter
  // before the "get" on that field reads it.
  fuzz::ControlWorld world;
  const std::vector<std::string> requests = {
      R"({"cmd":"list"})",
      R"({"cmd":"call","target":"Script","op":"AddSong","args":["/music/a.mp3"],"id":4})",
      R"({"cmd":"call","target":"Script","op":"Next"})",
      R"({"cmd":"call","target":"Script","op":"VolumeChange","args":[0.5]})",
      R"({"cmd":"call","target":"Script","op":"DirectivityCase","args":[2]})",
      R"({"cmd":"call","target":"Script","op":"PitchCase","args":[true]})",
      R"({"cmd":"call","target":"Script","op":"Echo","args":[{"a":[1,2,{"b":null}]}]})",
      R"({"cmd":"get","target":"Script","field":"counter","id":"x"})",
      R"({"cmd":"get","target":"AudioSource:Speaker","field":"time"})",
      R"({"cmd":"get","path":"/Canvas/Play"})",
      R"({"cmd":"tree","path":"/Canvas"})",
      R"({"cmd":"press","path":"/Canvas/Play"})",
      R"({"cmd":"slide","path":"/Canvas/Volume","value":0.25})",
      R"({"cmd":"key","key":"Escape","state":"tap"})",
      R"({"cmd":"axis","name":"Horizontal","value":1})",
      R"({"cmd":"touch","id":0,"phase":"began","x":120,"y":300})",
      R"({"cmd":"step","frames":3,"dt":0.0166667})",
      R"({"cmd":"log","since":0})",
  };
  // Seeds are numbered by position, request-1 to request-18, so inserting a request in the middle
  // renames those after it.
  int n = 0;
  for (const auto& request : requests) {
    SCOPED_TRACE(request);
    const std::string answer = world.session.handleLine(request);
    EXPECT_TRUE(fuzz::answerIsWellFormed(answer)) << answer;
    // Stricter than the check above, which also accepts a well-formed refusal: a seed has to be
    // carried out, not just answered.
    EXPECT_EQ(Json::parse(answer)["ok"], true) << answer;
    writeSeed("control", "request-" + std::to_string(++n), request);
  }
}

// Encodes short tones, decodes them again and stores the encoded bytes, covering mono and stereo
// at three sample rates.
TEST(SeedCorpus, ShortMp3FilesTheDecoderReads) {
  struct Seed {
    const char* name;
    int channels, rate, bitRate;
    double seconds;
  };
  const std::vector<Seed> seeds = {{"mono-22k", 1, 22050, 32000, 0.1},
                                   {"stereo-44k", 2, 44100, 64000, 0.1},
                                   {"stereo-48k", 2, 48000, 96000, 0.2}};
  for (const Seed& seed : seeds) {
    SCOPED_TRACE(seed.name);
    // Frames count one sample per channel: 0.2 s at 48000 Hz is 9600 frames, so the stereo buffer
    // holds 19200 floats.
    const int frames = static_cast<int>(seed.seconds * seed.rate);
    std::vector<float> pcm(static_cast<std::size_t>(frames) * seed.channels);
    // Samples are interleaved by channel. The first channel carries 440 Hz and the second 880 Hz,
    // both peaking at 0.5, so the two stereo channels differ.
    for (int i = 0; i < frames; ++i)
      for (int c = 0; c < seed.channels; ++c)
        pcm[static_cast<std::size_t>(i) * seed.channels + c] =
            0.5f * static_cast<float>(std::sin(2.0 * M_PI * 440.0 * (c + 1) * i / seed.rate));
    const std::string path = fuzz::scratchFolder() + "/" + seed.name + ".mp3";
    ASSERT_EQ(writeMp3File(path, pcm, seed.channels, seed.rate, seed.bitRate), "");
    DecodeResult decoded = decodeAudioFile(path, AudioType::MPEG, seed.name);
    // Has to stop the test on failure, since the next lines read through the clip.
    ASSERT_TRUE(decoded.clip) << decoded.error;
    EXPECT_EQ(decoded.clip->channels(), seed.channels);
    const std::string bytes = readBytes(path);
    // The decoder fuzzer turns away inputs above 65536 bytes, so a larger seed would be useless.
    // The longest one here is about 96000 * 0.2 / 8 = 2400 bytes of audio, far below that.
    EXPECT_LT(bytes.size(), 1u << 16) << "the fuzzer takes files up to 64 KB";
    writeSeed("decoder", seed.name, bytes);
  }
}

}  // namespace
}  // namespace orbitone
