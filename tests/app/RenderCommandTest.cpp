// The render command end to end: a real song in, a real MP4 out, read back with libavformat.
#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/ChildApp.h"
#include "support/AudioFixtures.h"
#include "support/MediaProbe.h"
#include "support/TempDir.h"

namespace orbitone {
namespace {

// Runs the render command as a child process and judges it by its exit code, its messages and the
// file it leaves. Movies are decoded in full into a DecodedMovie, so the tests can compare length,
// size, tags, loudness and brightness with what the options asked for; sound files are also probed
// for their tracks and codec. Songs are tones generated with a known length, which makes the
// expected durations simple arithmetic. Exit code 2 stands for a refused command line and 1 for a
// run that could not produce its output. Each test works in its own temporary folder.
struct DecodedMovie {
  double seconds = 0.0;
  int width = 0, height = 0;
  double frameRate = 0.0;
  std::string title, artist;
  bool hasAudio = false;
  // Taken from the first channel of float samples only; it stays 0 when no such samples were
  // decoded.
  double audioRms = 0.0;
  std::vector<double> frameMeans;  // mean luma of each decoded picture
};

// Reads the whole file back: stream layout, the loudness of its sound, and how bright each
// picture is.
DecodedMovie decode(const std::string& path) {
  DecodedMovie movie;
  AVFormatContext* format = nullptr;
  // A file that cannot be opened gives the default values, so the size and length checks of the
  // caller fail instead of the process.
  if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return movie;
  avformat_find_stream_info(format, nullptr);
  // The container's duration counts in units of AV_TIME_BASE, a millionth of a second: 3000000
  // becomes 3.0.
  movie.seconds = format->duration / double(AV_TIME_BASE);
  if (auto* t = av_dict_get(format->metadata, "title", nullptr, 0)) movie.title = t->value;
  if (auto* a = av_dict_get(format->metadata, "artist", nullptr, 0)) movie.artist = a->value;
  // Without a stream of the kind the index is negative; open then returns null, and the null
  // context switches off all later work for that kind.
  int videoIndex = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  int audioIndex = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  auto open = [&](int index) -> AVCodecContext* {
    if (index < 0) return nullptr;
    const AVCodec* codec = avcodec_find_decoder(format->streams[index]->codecpar->codec_id);
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(ctx, format->streams[index]->codecpar);
    avcodec_open2(ctx, codec, nullptr);
    return ctx;
  };
  video = open(videoIndex);
  audio = open(audioIndex);
  movie.hasAudio = audio != nullptr;
  if (video) {
    movie.width = video->width;
    movie.height = video->height;
    movie.frameRate = av_q2d(format->streams[videoIndex]->avg_frame_rate);
  }
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  double sumSquares = 0.0;
  long samples = 0;
  // One packet can yield no frame, one or several, so frames are taken until the decoder has no
  // more to give. The same frame object is reused each time, so its data must be read before the
  // next receive.
  auto drain = [&](AVCodecContext* ctx, bool isVideo) {
    while (avcodec_receive_frame(ctx, frame) == 0) {
      if (isVideo) {
        double sum = 0.0;
        // Every fourth pixel in both directions is enough for a mean: a 640x480 picture gives 160
        // * 120 = 19200 samples. Rows are linesize bytes apart, which may be more than the width
        // because of padding.
        for (int y = 0; y < frame->height; y += 4)
          for (int x = 0; x < frame->width; x += 4)
            sum += frame->data[0][y * frame->linesize[0] + x];
        // The divisor equals the number of samples taken when both sides are multiples of four, as
        // they are for the sizes decoded in these tests.
        movie.frameMeans.push_back(sum / ((frame->height / 4) * (frame->width / 4)));
      } else if (frame->format == AV_SAMPLE_FMT_FLTP) {
        // Planar float keeps each channel in a plane of its own, so data[0] holds the first
        // channel alone.
        for (int i = 0; i < frame->nb_samples; ++i) {
          float v = reinterpret_cast<float*>(frame->data[0])[i];
          sumSquares += double(v) * v;
          ++samples;
        }
      }
    }
  };
  while (av_read_frame(format, packet) >= 0) {
    if (packet->stream_index == videoIndex && video) {
      avcodec_send_packet(video, packet);
      drain(video, true);
    } else if (packet->stream_index == audioIndex && audio) {
      avcodec_send_packet(audio, packet);
      drain(audio, false);
    }
    // The packet is reused, so its data must be released before the next read fills it.
    av_packet_unref(packet);
  }
  if (video) {
    // A null packet tells the decoder that the input has ended, and it hands out the pictures it
    // was still holding back. Without this the picture count would fall short.
    avcodec_send_packet(video, nullptr);
    drain(video, true);
  }
  // With no samples counted the division would be 0 / 0, so silence is reported instead.
  movie.audioRms = samples ? std::sqrt(sumSquares / samples) : 0.0;
  av_frame_free(&frame);
  av_packet_free(&packet);
  avcodec_free_context(&video);
  avcodec_free_context(&audio);
  avformat_close_input(&format);
  return movie;
}

TEST(RenderCommand, ThreeSecondSongBecomesAMovieWithSoundAndMovingPictures) {
  test::TempDir dir{"render"};
  std::string song = dir.file("three.mp3");
  ASSERT_TRUE(test::writeToneMp3(song, 220.0, 3.0));
  std::string missing = dir.file("missing.mp3");
  std::string out = dir.file("out/three.mp4");

  // The first song does not exist: the run must name it as skipped, go on with the second and
  // still end with 0.
  auto result = test::runApp(
      {"render", missing, song, "-o", out, "--reverb", "cave", "--data-dir", dir.file("data")},
      dir.path());
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.err.find("missing.mp3 is gone (skipped " + missing), std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("rendering 100%"), std::string::npos) << result.err;

  DecodedMovie movie = decode(out);
  // No --size was given, so this is the default picture size.
  EXPECT_EQ(movie.width, 640);
  EXPECT_EQ(movie.height, 480);
  // A render plays the song at its own pitch and speed (the app's recording lift stays in the app).
  EXPECT_NEAR(movie.seconds, 3.0, 0.1);
  EXPECT_TRUE(movie.hasAudio);
  EXPECT_GT(movie.audioRms, 0.01);
  // An assertion and not an expectation, because the minimum and maximum below are dereferenced
  // and need at least one picture.
  ASSERT_GT(movie.frameMeans.size(), 50u);
  auto [darkest, brightest] = std::minmax_element(movie.frameMeans.begin(), movie.frameMeans.end());
  // The means are on the 0 to 255 scale of luma, so half a step between the darkest and the
  // brightest picture is enough to count as movement.
  EXPECT_GT(*brightest - *darkest, 0.5) << "the pictures never change";
}

TEST(RenderCommand, SizeFrameRatePitchAndTitleAreTheCreatorsChoice) {
  test::TempDir dir{"render-options"};
  std::string song = dir.file("tone.mp3");
  ASSERT_TRUE(test::writeToneMp3(song, 330.0, 3.0));
  std::string out = dir.file("portrait.mp4");
  auto result =
      test::runApp({"render", song, "-o", out, "--size", "240x320", "--fps", "30", "--pitch", "1.5",
                    "--title", "Night Drive", "--data-dir", dir.file("data")},
                   dir.path());
  ASSERT_EQ(result.exitCode, 0) << result.err;
  DecodedMovie movie = decode(out);
  EXPECT_EQ(movie.width, 240);
  EXPECT_EQ(movie.height, 320);
  EXPECT_NEAR(movie.frameRate, 30.0, 0.01);
  EXPECT_NEAR(movie.seconds, 2.0, 0.1);  // 3 s at 1.5 times the speed
  // Two seconds at 30 pictures a second make 60, give or take three at the ends.
  EXPECT_NEAR(static_cast<double>(movie.frameMeans.size()), 60.0, 3.0);
  EXPECT_EQ(movie.title, "Night Drive");
  // The printed length is the file's.
  EXPECT_NE(result.out.find("(2.0 s)"), std::string::npos) << result.out;
}

TEST(RenderCommand, ChosenVisualSetAndPresetAreWhatTheMovieShows) {
  test::TempDir dir{"render-visual"};
  std::string song = dir.file("tone.mp3");
  ASSERT_TRUE(test::writeToneMp3(song, 180.0, 1.5));
  std::vector<double> means;
  // The order counts: means[0] below belongs to "rays" and means[1] to "none".
  for (const char* set : {"rays", "none"}) {
    std::string out = dir.file(std::string(set) + ".mp4");
    auto result = test::runApp({"render", song, "-o", out, "--size", "320x240", "--visual", set,
                                "--data-dir", dir.file("data")},
                               dir.path());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    DecodedMovie movie = decode(out);
    ASSERT_GT(movie.frameMeans.size(), 20u);
    // The brightest picture stands for the whole movie, so dark pictures elsewhere in it do not
    // hide the effect of the set.
    means.push_back(*std::max_element(movie.frameMeans.begin(), movie.frameMeans.end()));
  }
  EXPECT_GT(means[0], means[1] + 2.0)
      << "the rays should light the picture that nothing leaves dark";
  // Only acceptance is checked here: preset 3 is valid for this set, and the movie is not decoded.
  auto spiral = test::runApp({"render", song, "-o", dir.file("spiral.mp4"), "--size", "160x120",
                              "--visual", "rays", "--preset", "3", "--data-dir", dir.file("data")},
                             dir.path());
  EXPECT_EQ(spiral.exitCode, 0) << spiral.err;
}

TEST(RenderCommand, UsageErrorsAndUnreadableSongs) {
  test::TempDir dir{"render-usage"};
  EXPECT_EQ(test::runApp({"render", "x.mp3"}, dir.path()).exitCode, 2);
  EXPECT_EQ(test::runApp({"render", "-o", "x.mp4", "--res", "9"}, dir.path()).exitCode, 2);
  EXPECT_EQ(test::runApp({"render", "-o", "x.mp4", "--reverb", "Moon"}, dir.path()).exitCode, 2);
  for (const char* bad :
       {"--size=641x480", "--size=0x480", "--fps=25", "--pitch=0", "--quality=max", "--bitrate=12",
        "--visual=Lines", "--preset=0", "--preset=9"}) {
    // Each entry is split at its "=" because the option and its value are passed as two words:
    // "--fps=25" becomes "--fps" and "25".
    std::string option(bad);
    const auto eq = option.find('=');
    EXPECT_EQ(test::runApp({"render", "-o", "x.mp4", option.substr(0, eq), option.substr(eq + 1)},
                           dir.path())
                  .exitCode,
              2)
        << bad;
  }
  // A preset the chosen set does not have.
  for (std::vector<std::string> bad : {std::vector<std::string>{"--visual", "box", "--preset", "4"},
                                       {"--visual", "none", "--preset", "1"}}) {
    std::vector<std::string> args{"render", "-o", "x.mp4"};
    args.insert(args.end(), bad.begin(), bad.end());
    auto refused = test::runApp(args, dir.path());
    EXPECT_EQ(refused.exitCode, 2) << bad[1];
    // The message must name the option, which shows that the preset was the reason for the
    // refusal.
    EXPECT_NE(refused.err.find("--preset"), std::string::npos) << refused.err;
  }
  std::string garbage = dir.file("garbage.mp3");
  test::writeWav(garbage, std::vector<float>(4410, 0.1f), 1, 44100);  // a WAV named .mp3
  // Nothing is wrong with the command line here, so the exit code is 1 and not the 2 of a usage
  // error.
  auto result = test::runApp({"render", garbage, "-o", dir.file("never.mp4")}, dir.path());
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("nothing rendered"), std::string::npos) << result.err;
  EXPECT_FALSE(std::filesystem::exists(dir.file("never.mp4")));
}

std::string readFile(const std::string& path) {
  // Binary mode keeps the bytes as they are, so two readings can be compared exactly. A file that
  // cannot be opened reads as an empty string.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> scratchFolders(const std::string& dataDir) {
  std::vector<std::string> found;
  // Looks only at direct children of the data folder, which must exist, or the iterator throws.
  for (const auto& e : std::filesystem::directory_iterator(dataDir))
    if (e.path().filename().string().starts_with("orbitone-render-"))
      found.push_back(e.path().string());
  return found;
}

// A data folder with a stored playlist (a long song and an entry that is gone) and a killed
// run's scratch folder; two songs of one file name from two folders; an OUT already there.
TEST(RenderCommand, PlaysExactlyTheSongsGivenAndKeepsTheDataFolderAndOutputSafe) {
  test::TempDir dir{"render-songs"};
  const std::string data = dir.file("data");
  std::filesystem::create_directories(data + "/PlayLists");
  std::filesystem::create_directories(data + "/orbitone-render-killed");
  // The temporary stream closes at the end of the statement, so the content is on disk before the
  // app runs.
  std::ofstream(data + "/orbitone-render-killed/recording.mp4") << "half a file";
  std::string stored = dir.file("stored.mp3");
  ASSERT_TRUE(test::writeToneMp3(stored, 330.0, 6.0));
  const std::string playlistFile = data + "/PlayLists/Music_playlist.playlist";
  std::ofstream(playlistFile) << stored << "\n" << dir.file("gone.mp3") << "\n";
  // Kept to show after both runs that the stored playlist was not rewritten, not even to drop its
  // missing entry.
  const std::string playlistBefore = readFile(playlistFile);
  std::filesystem::create_directories(dir.file("a"));
  std::filesystem::create_directories(dir.file("b"));
  ASSERT_TRUE(test::writeToneMp3(dir.file("a/tone.mp3"), 220.0, 1.0));
  ASSERT_TRUE(test::writeToneMp3(dir.file("b/tone.mp3"), 440.0, 1.5));
  const std::string out = dir.file("out.m4a");
  std::ofstream(out) << "an older render";
  const std::vector<std::string> args{
      "render", dir.file("a/tone.mp3"), dir.file("b/tone.mp3"), "-o",
      out,      "--audio-only",         "--data-dir",           data};

  // Without -y an existing output is refused, and its old content must still be there afterwards.
  auto refused = test::runApp(args, dir.path());
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.err.find("already exists"), std::string::npos) << refused.err;
  EXPECT_EQ(readFile(out), "an older render");

  std::vector<std::string> forced = args;
  forced.push_back("-y");
  auto result = test::runApp(forced, dir.path());
  ASSERT_EQ(result.exitCode, 0) << result.err;
  test::ProbedFile probed = test::probeMedia(out);
  const test::ProbedTrack* audio = probed.find("aac");
  ASSERT_NE(audio, nullptr) << probed.error;
  EXPECT_EQ(probed.tracks.size(), 1u) << "a sound file has no picture track";
  // Both songs (one second and one and a half) at their own pitch, with the player's short step
  // from one to the next, not the stored six.
  EXPECT_GT(audio->durationSeconds, 2.4);
  EXPECT_LT(audio->durationSeconds, 2.75) << "no gap while the next song decodes";
  // The printed length is the file's.
  auto at = result.out.find(" s)");
  ASSERT_NE(at, std::string::npos) << result.out;
  // Reads the number between the last "(" before " s)" and the space: from "(2.5 s)" stod takes
  // 2.5 and stops.
  double printed = std::stod(result.out.substr(result.out.rfind('(', at) + 1));
  EXPECT_NEAR(printed, audio->durationSeconds, 0.1) << result.out;

  EXPECT_EQ(readFile(playlistFile), playlistBefore);
  // An empty list covers both this run's own scratch folder and the one planted above as left by a
  // killed run.
  EXPECT_EQ(scratchFolders(data), std::vector<std::string>{}) << "scratch folders are left";
}

TEST(RenderCommand, AudioOnlyWritesTheKindOfFileItsExtensionNames) {
  test::TempDir dir{"render-sound"};
  std::string song = dir.file("Morning Tone.mp3");
  ASSERT_TRUE(test::writeToneMp3(song, 440.0, 1.5));
  for (auto [ext, codec] :
       {std::pair{".wav", "pcm_s16le"}, std::pair{".flac", "flac"}, std::pair{".mp3", "mp3"}}) {
    const std::string out = dir.file(std::string("sound") + ext);
    auto result = test::runApp({"render", song, "-o", out, "--audio-only", "--pitch", "0.75",
                                "--data-dir", dir.file("data")},
                               dir.path());
    ASSERT_EQ(result.exitCode, 0) << ext << result.err;
    test::ProbedFile probed = test::probeMedia(out);
    ASSERT_EQ(probed.tracks.size(), 1u) << ext;
    EXPECT_EQ(probed.tracks[0].codec, codec);
    // Played at 0.75 times the speed, 1.5 s of song lasts 1.5 / 0.75 = 2.0 s.
    EXPECT_NEAR(decode(out).seconds, 1.5 / 0.75, 0.15) << ext;
    EXPECT_EQ(decode(out).title, "Morning Tone") << ext << ": an untagged song's file name";
  }
  auto refused =
      test::runApp({"render", song, "-o", dir.file("sound.ogg"), "--audio-only"}, dir.path());
  // An extension outside the supported kinds counts as a usage error, and the message lists the
  // ones that work.
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_NE(refused.err.find(".m4a, .wav, .flac or .mp3"), std::string::npos) << refused.err;
}

TEST(RenderCommand, AFailingRecordingStopsAtOnceWithItsError) {
  test::TempDir dir{"render-full"};
  std::string song = dir.file("song.mp3");
  // Twenty seconds of song leave plenty still to render when the write limit is reached, so a run
  // that carried on regardless would show up as "rendering 100%" below.
  ASSERT_TRUE(test::writeToneMp3(song, 220.0, 20.0));
  const std::string out = dir.file("out.mp4");
  // Every write past 64 KB fails, as on a full disk: the recording fails within a second.
  auto result = test::runApp({"render", song, "-o", out, "--data-dir", dir.file("data")},
                             dir.path(), 64 * 1024);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("the recording failed: "), std::string::npos) << result.err;
  EXPECT_EQ(result.err.find("rendering 100%"), std::string::npos) << result.err;
  // A failed recording must leave nothing under the output name that could pass for a finished
  // movie.
  EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
}  // namespace orbitone
