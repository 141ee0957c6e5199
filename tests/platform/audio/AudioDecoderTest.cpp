#include "platform/audio/AudioDecoder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <random>

#include "platform/audio/AudioDecoderLog.h"
#include "platform/audio/AudioProbe.h"
#include "platform/audio/AudioTags.h"
#include "platform/core/Log.h"
#include "support/AudioEncode.h"
#include "support/AudioFixtures.h"
#include "support/TempDir.h"

namespace orbitone {
namespace {

std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The type is worked out from the path alone, so the name a test gives its file is part of the
// input.
DecodeResult decodeAsNamed(const std::string& path) {
  return decodeAudioFile(path, audioTypeForName(path), "clip");
}

// The mean of one channel's strongest frequency over [from, to) seconds of a clip.
double peakHzBetween(const AudioClip& clip, double from, double to, int channel = 0) {
  // Seconds become sample indexes through the clip's own rate: 0.2 to 0.8 at 44100 Hz is about
  // samples 8820 to 35280. The end is cut to the clip's length but the start is not, so `from` has
  // to lie inside the clip.
  const auto all = test::channelOf(clip.interleaved(), clip.channels(), channel);
  const auto begin = static_cast<std::size_t>(from * clip.frequency());
  const auto end = std::min(all.size(), static_cast<std::size_t>(to * clip.frequency()));
  return test::peakFrequency(std::vector<float>(all.begin() + begin, all.begin() + end),
                             clip.frequency());
}

class AudioDecoderTest : public ::testing::Test {
 protected:
  test::TempDir dir{"decoder"};
};

TEST_F(AudioDecoderTest, EveryCommonFormatDecodesByContent) {
  for (const test::EncodedKind& kind : test::everyReadableKind()) {
    SCOPED_TRACE(kind.label);
    const std::string path = dir.file(std::string("tone") + kind.extension);
    ASSERT_TRUE(test::writeEncoded(path, kind.container, kind.encoder,
                                   test::makeTone(1000.0, 1.0, kind.sampleRate, 2), 2,
                                   kind.sampleRate));
    // A name that says nothing about the kind is read by content just the same.
    const std::string unnamed = dir.file(std::string("tone-") + kind.encoder + ".data");
    // copy_file throws when the target exists, so the encoder in the name must differ between
    // kinds.
    std::filesystem::copy_file(path, unnamed);
    for (const std::string& file : {path, unnamed}) {
      const DecodeResult result = decodeAsNamed(file);
      ASSERT_NE(result.clip, nullptr) << file << ": " << result.error;
      EXPECT_EQ(result.warning, "");
      EXPECT_EQ(result.clip->channels(), 2);
      EXPECT_EQ(result.clip->frequency(), kind.sampleRate);
      EXPECT_NEAR(result.clip->lengthSeconds(), 1.0, 0.03);
      // The window leaves out the first and last 0.2 s, where encoder padding could disturb the
      // peak.
      EXPECT_NEAR(peakHzBetween(*result.clip, 0.2, 0.8), 1000.0, 3.0);
    }
  }
}

// Runs `work` on a thread of its own, so a reader stuck opening a pipe fails the test instead
// of hanging it: on a timeout the pipe is given a writer, which ends the wait.
template <typename Work>
auto within(const std::string& path, std::chrono::seconds limit, Work work) {
  auto running = std::async(std::launch::async, [path, work] { return work(path); });
  if (running.wait_for(limit) == std::future_status::timeout) {
    ADD_FAILURE() << "reading " << path << " did not end within " << limit.count() << " s";
    const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) ::close(writer);
  }
  return running.get();
}

// Every refusal is one line in plain words, the same words for the same cause whatever the kind
// of file and whoever asks, and none takes long or much memory: a sparse gigabyte of zeros named
// .mp3 (a preallocated download) is given up after a bounded read.
TEST_F(AudioDecoderTest, EveryRefusalSaysWhyInPlainWordsAtOnce) {
  writeBytes(dir.file("empty.mp3"), "");
  writeBytes(dir.file("empty.ogg"), "");
  writeBytes(dir.file("letter.mp3"), "Dear friend, this is not a song at all.\n");
  writeBytes(dir.file("notes.flac"), std::string(4000, 'x'));
  ASSERT_TRUE(
      test::writeWav(dir.file("wave.MP3"), test::makeTone(1000.0, 1.0, 44100, 2), 2, 44100));
  ASSERT_TRUE(test::writeToneMp3(dir.file("whole.mp3"), 1000.0, 1.0));
  writeBytes(dir.file("header-only.mp3"), readBytes(dir.file("whole.mp3")).substr(0, 300));
  ASSERT_TRUE(test::writeEncoded(dir.file("whole.m4a"), "ipod", "aac",
                                 test::makeTone(1000.0, 1.0, 44100, 2), 2, 44100));
  writeBytes(dir.file("cut.m4a"), readBytes(dir.file("whole.m4a")).substr(0, 2000));
  std::filesystem::resize_file(
      [&] {
        writeBytes(dir.file("zeros.mp3"), "");
        return dir.file("zeros.mp3");
      }(),
      std::uintmax_t{1} << 30);
  ASSERT_EQ(::mkfifo(dir.file("pipe.mp3").c_str(), 0600), 0);
  std::filesystem::create_directory(dir.file("folder.mp3"));
  std::filesystem::create_symlink("/dev/zero", dir.file("endless.mp3"));

  struct Case {
    std::string name, error;
  };
  std::vector<Case> cases{
      {"empty.mp3", "empty.mp3 is empty"},
      {"empty.ogg", "empty.ogg is empty"},
      {"letter.mp3", "letter.mp3 is not an audio file"},
      {"notes.flac", "notes.flac is not an audio file"},
      {"wave.MP3", "wave.MP3 holds no MP3 audio"},
      {"header-only.mp3", "header-only.mp3 is cut short"},
      {"cut.m4a", "cut.m4a is cut short"},
      {"zeros.mp3", "zeros.mp3 holds no audio we can read"},
      {"pipe.mp3", "pipe.mp3 is not a file (a pipe, device or socket)"},
      {"endless.mp3", "endless.mp3 is not a file (a pipe, device or socket)"},
      {"folder.mp3", "folder.mp3 is a folder, not a song"},
      {"missing.mp3", "missing.mp3 is gone"},
  };
  if (::geteuid() != 0) {
    writeBytes(dir.file("locked.mp3"), readBytes(dir.file("whole.mp3")));
    std::filesystem::permissions(dir.file("locked.mp3"), std::filesystem::perms::none);
    cases.push_back({"locked.mp3", "locked.mp3 cannot be opened: permission denied"});
  }
  rusage before{};
  getrusage(RUSAGE_SELF, &before);
  ::testing::internal::CaptureStderr();
  for (const Case& c : cases) {
    const std::string path = dir.file(c.name);
    const DecodeResult result = within(path, std::chrono::seconds(20), decodeAsNamed);
    EXPECT_EQ(result.clip, nullptr) << c.name;
    EXPECT_EQ(result.error, c.error);
    // The check the render command and the import make, and the tag reader, open songs alike.
    const AudioProbe probe = within(path, std::chrono::seconds(20), [](const std::string& p) {
      return probeAudioFile(p, audioTypeForName(p));
    });
    EXPECT_FALSE(probe.readable) << c.name;
    EXPECT_EQ(probe.error, c.error);
    within(path, std::chrono::seconds(20), readAudioTags);
  }
  // Every library's complaints go to the developer log, none to the terminal.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  rusage after{};
  getrusage(RUSAGE_SELF, &after);
  // A reader gathering the gigabyte of zeros would take over 1 GB more; the address sanitizer
  // alone keeps up to 256 MB of freed memory.
  EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 512 * 1024) << "kB more at the peak";
}

// Joined files and radio rips change rate and channels mid-stream; everything after the
// change is resampled to the first part's format.
TEST_F(AudioDecoderTest, AFormatChangeMidStreamIsResampledToTheFirstFormat) {
  const std::string first = dir.file("first.mp3");
  const std::string second = dir.file("second.mp3");
  ASSERT_TRUE(test::writeToneMp3(first, 1000.0, 1.0, 44100, 2));
  ASSERT_TRUE(test::writeToneMp3(second, 500.0, 1.0, 22050, 1, 0.5, 64000));
  const std::string joined = dir.file("joined.mp3");
  writeBytes(joined, readBytes(first) + readBytes(second));

  const DecodeResult result = decodeAsNamed(joined);
  ASSERT_NE(result.clip, nullptr) << result.error;
  EXPECT_EQ(result.clip->frequency(), 44100);
  EXPECT_EQ(result.clip->channels(), 2);
  // Without conversion the second part's 22050 mono samples, read as 44100 Hz stereo, would last
  // 0.25 s and the total would be 1.25 s.
  EXPECT_NEAR(result.clip->lengthSeconds(), 2.0, 0.1);
  EXPECT_NEAR(peakHzBetween(*result.clip, 0.2, 0.8), 1000.0, 3.0);
  // The second part is mono, so its tone has to arrive in both channels of the stereo clip; 1.3 to
  // 1.9 s lies wholly within that part.
  for (int channel : {0, 1})
    EXPECT_NEAR(peakHzBetween(*result.clip, 1.3, 1.9, channel), 500.0, 3.0);
}

// Without a frame-count header the container can only guess the length from the first frame's
// bit rate, which a quiet start makes far too long.
TEST_F(AudioDecoderTest, VariableRateMp3WithoutFrameCountPlaysWhole) {
  // One second of stereo silence, then three of noise: the silent frames need few bits and the
  // noise many, so a length guessed from the first frame is far off. The fixed seed keeps the file
  // the same on each run.
  std::vector<float> samples(44100 * 2, 0.0f);
  std::mt19937 random(3);
  std::uniform_real_distribution<float> noise(-0.6f, 0.6f);
  for (int i = 0; i < 44100 * 3 * 2; ++i) samples.push_back(noise(random));
  const std::string path = dir.file("vbr.mp3");
  ASSERT_TRUE(
      test::writeEncoded(path, "mp3", "libmp3lame", samples, 2, 44100, 0, {"write_xing=0"}, 2));

  const DecodeResult result = decodeAsNamed(path);
  ASSERT_NE(result.clip, nullptr) << result.error;
  // The guessed length must not count as a promise the file failed to keep, so no truncation
  // warning may appear.
  EXPECT_EQ(result.warning, "");
  EXPECT_NEAR(result.clip->lengthSeconds(), 4.0, 0.1);
}

// Writes a two-second tone whose header claims 1864000 frames, about 17 GB once decoded to stereo
// floats. The checks are EXPECT because gtest's ASSERT macros need a function returning void.
std::string writeMp3ClaimingHours(const test::TempDir& dir) {
  const std::string path = dir.file("claims.mp3");
  EXPECT_TRUE(test::writeToneMp3(path, 1000.0, 2.0));
  std::string bytes = readBytes(path);
  // The frame count of the "Info" header: flags, then the count, both big-endian.
  const auto tag = bytes.find("Info");
  EXPECT_NE(tag, std::string::npos);
  // The four flag bytes follow the four letters, so the lowest flag bit, which says a frame count
  // is present, sits at offset 7 and the count at 8 to 11.
  EXPECT_TRUE(bytes[tag + 7] & 1);
  const std::uint32_t frames = 1864000;  // x 1152 samples: just below 2^31 sample frames
  // The highest byte goes first: 1864000 is written as 00 1C 71 40.
  for (int i = 0; i < 4; ++i) bytes[tag + 8 + i] = static_cast<char>(frames >> (24 - 8 * i));
  writeBytes(path, bytes);
  return path;
}

// A download cut off, or a header that claims far more than the file holds: the part that
// decodes plays, with one warning saying how much.
TEST_F(AudioDecoderTest, FilesShortOfTheirHeaderPlayWhatDecodesWithAWarning) {
  const std::string whole = dir.file("whole.mp3");
  ASSERT_TRUE(test::writeToneMp3(whole, 1000.0, 4.0));
  const std::string cut = dir.file("cut.mp3");
  writeBytes(cut, readBytes(whole).substr(0, std::filesystem::file_size(whole) / 2));

  struct Case {
    std::string path;
    double seconds;
    std::string warning;
  };
  for (const Case& c : std::vector<Case>{
           {cut, 2.0, "cut.mp3 is cut short: playing 0:0"},
           {writeMp3ClaimingHours(dir), 2.0, "claims.mp3 is cut short: playing 0:0"},
       }) {
    const DecodeResult result = decodeAsNamed(c.path);
    ASSERT_NE(result.clip, nullptr) << c.path << ": " << result.error;
    EXPECT_NEAR(result.clip->lengthSeconds(), c.seconds, 0.1) << c.path;
    EXPECT_EQ(result.warning.rfind(c.warning, 0), 0u) << c.path << ": " << result.warning;
  }
}

// Run in a child whose address space is limited: a decoder that believes the header reserves
// 17 GB there and dies.
TEST(AudioDecoderChild, DISABLED_DecodesTheFileNamedInItsEnvironment) {
  // The variable is set by the test below; the DISABLED_ prefix keeps this one out of ordinary
  // runs, where it would be missing.
  const char* path = std::getenv("ORBITONE_DECODE_PATH");
  ASSERT_NE(path, nullptr);
  const DecodeResult result = decodeAsNamed(path);
  // Leaves at once, without gtest's own result code: 0 means a clip was decoded, 3 means none.
  std::_Exit(result.clip ? 0 : 3);
}

TEST_F(AudioDecoderTest, AHeaderClaimingHoursFitsInALimitedAddressSpace) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves far more address space than the limit";
#endif
  // Written before the fork, so the limit applies to decoding and not to making the file.
  const std::string path = writeMp3ClaimingHours(dir);
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // 3 GiB leaves room for the program and a two-second clip but not for the 17 GB claimed. The
    // limit is set in the child, so the parent keeps its own, and it survives the exec.
    const rlim_t bytes = rlim_t{3} << 30;
    const rlimit limit{bytes, bytes};
    setrlimit(RLIMIT_AS, &limit);
    setenv("ORBITONE_DECODE_PATH", path.c_str(), 1);
    // A fresh start of this binary is needed because a forked child keeps only the calling thread.
    // The filter must spell the disabled test's name exactly, as gtest by default reports success
    // when a filter selects nothing.
    execl("/proc/self/exe", "child", "--gtest_also_run_disabled_tests",
          "--gtest_filter=AudioDecoderChild.DISABLED_DecodesTheFileNamedInItsEnvironment", nullptr);
    // Reached only if exec fails; _exit skips the exit handlers copied from the parent.
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // The exit code has a meaning only after a normal exit, so death by a signal is ruled out first.
  ASSERT_TRUE(WIFEXITED(status)) << "the decoding child died of signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(AudioDecoderTest, LibraryMessagesGoToTheDebugLogNeverRawToStderr) {
  const std::string garbage = dir.file("garbage.mp3");
  {
    std::mt19937 random(7);
    std::string bytes(200000, '\0');
    for (char& b : bytes) b = static_cast<char>(random() & 0xff);
    writeBytes(garbage, bytes);
  }
  DevLog& log = DevLog::instance();
  const std::size_t before = log.size();
  ::testing::internal::CaptureStderr();
  const DecodeResult result = decodeAsNamed(garbage);
  const std::string stderrText = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(result.clip, nullptr);
  EXPECT_EQ(result.error, "garbage.mp3 is not an audio file");
  EXPECT_EQ(stderrText, "");

  std::size_t libraryLines = 0;
  for (const LogLine& line : log.linesSince(before)) {
    EXPECT_EQ(line.level, LogLevel::Debug) << line.text;
    if (line.text.rfind("decoder: ", 0) != 0) ++libraryLines;
  }
  EXPECT_GT(libraryLines, 0u);
  EXPECT_LE(libraryLines, MediaLibraryMessageLimit::kKept + 1);
}

}  // namespace
}  // namespace orbitone
