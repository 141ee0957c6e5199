// Copies of recordings: never over a file that is there unless the user agreed, and nothing
// half-written left behind.
#include "platform/storage/FileCopy.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/storage/FileSystem.h"
#include "support/TempDir.h"

namespace orbitone {
namespace {

// Runs copyFile on real files in a temporary folder that each test gets afresh, then checks both
// the reported outcome and what the disk holds. The fixture writes the source before each test.
// Files already in the way hold other text, so reading a path back shows whose content survived.
class FileCopyTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::writeTextAtomically(source, "new recording"); }
  std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(folder))
      out.push_back(e.path().filename().string());
    // The directory iterator promises no order, so the names are sorted to compare with a fixed
    // list.
    std::sort(out.begin(), out.end());
    return out;
  }
  test::TempDir dir{"copy"};
  // Built from dir, so it must stay declared after it: members are initialised in declaration
  // order.
  std::string source = dir.file("recording.mp4");
};

TEST_F(FileCopyTest, ACopyToAFreeNameIsMade) {
  const std::string to = dir.file("elsewhere.mp4");
  EXPECT_EQ(copyFile(source, to, Replacing::Never).kind, CopyOutcome::Kind::Copied);
  EXPECT_EQ(fs::readText(to), "new recording");
  EXPECT_EQ(fs::readText(source), "new recording");
}

TEST_F(FileCopyTest, WhatIsThereIsNeverReplacedWithoutAgreement) {
  const std::string file = dir.file("taken.mp4");
  fs::writeTextAtomically(file, "the user's own file");
  const std::string other = dir.file("other.txt");
  fs::writeTextAtomically(other, "what a link points at");
  const std::string link = dir.file("link.mp4");
  ASSERT_EQ(::symlink(other.c_str(), link.c_str()), 0);
  // A link to nothing still occupies its name, though exists() follows it and says false. Writing
  // through it would create "nowhere".
  const std::string dangling = dir.file("dangling.mp4");
  ASSERT_EQ(::symlink(dir.file("nowhere").c_str(), dangling.c_str()), 0);

  for (const std::string& to : {file, link, dangling}) {
    SCOPED_TRACE(to);
    EXPECT_EQ(copyFile(source, to, Replacing::Never).kind, CopyOutcome::Kind::TargetExists);
  }
  EXPECT_EQ(fs::readText(file), "the user's own file");
  EXPECT_EQ(fs::readText(other), "what a link points at");
  EXPECT_FALSE(std::filesystem::exists(dir.file("nowhere")));

  EXPECT_EQ(copyFile(source, file, Replacing::Agreed).kind, CopyOutcome::Kind::Copied);
  EXPECT_EQ(fs::readText(file), "new recording");
  // The replacing copy is written beside and renamed; nothing of it stays behind.
  EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"dangling.mp4", "link.mp4", "other.txt",
                                                           "recording.mp4", "taken.mp4"}));
}

TEST_F(FileCopyTest, FailuresSayWhyAndLeaveNothing) {
  // A find result of 0 means the message begins with these words; elsewhere in the text would not
  // do.
  EXPECT_EQ(
      copyFile(dir.file("gone.mp4"), dir.file("x.mp4"), Replacing::Never).error.find("cannot read"),
      0u);
  // Replacing is agreed here, so the refusal comes from source and target being one file, not from
  // the target existing.
  const CopyOutcome self = copyFile(source, source, Replacing::Agreed);
  EXPECT_EQ(self.kind, CopyOutcome::Kind::Failed);
  EXPECT_EQ(fs::readText(source), "new recording");
  const CopyOutcome noFolder = copyFile(source, dir.file("no/such/folder/x.mp4"), Replacing::Never);
  EXPECT_EQ(noFolder.kind, CopyOutcome::Kind::Failed);
  EXPECT_NE(noFolder.error.find("No such file"), std::string::npos) << noFolder.error;
}

}  // namespace
}  // namespace orbitone
