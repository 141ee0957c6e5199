// The drag-and-drop messages of X11 as the window reads them: which drags show the drop
// target, and what ends it.
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/DragHover.h"
#include "platform/input/XdndMessages.h"

namespace orbitone {
namespace {

constexpr XdndAtoms kAtoms{
    .enter = 101, .position = 102, .leave = 103, .drop = 104, .uriList = 200};
constexpr unsigned long kSource = 0x4200007;
constexpr unsigned long kOther = 0x5100003;

struct Words {
  long l[5] = {0, 0, 0, 0, 0};
};

Words enterOffering(unsigned long source, std::vector<long> kinds, bool more = false) {
  Words w;
  w.l[0] = static_cast<long>(source);
  w.l[1] = (5L << 24) | (more ? 1L : 0L);
  for (std::size_t i = 0; i < kinds.size() && i < 3; ++i) w.l[2 + i] = kinds[i];
  return w;
}

Words from(unsigned long source, long third = 0) {
  Words w;
  w.l[0] = static_cast<long>(source);
  w.l[2] = third;
  return w;
}

TEST(DragHoverTest, MessagesDecodeToWhatTheSourceSays) {
  struct Case {
    const char* what;
    unsigned long type;
    int format;
    Words words;
    XdndKind kind;
    bool files;
  };
  const Case cases[] = {
      {"files among three kinds", kAtoms.enter, 32, enterOffering(kSource, {300, 200, 301}),
       XdndKind::Enter, true},
      {"text only", kAtoms.enter, 32, enterOffering(kSource, {300, 301}), XdndKind::Enter, false},
      {"more kinds than three", kAtoms.enter, 32, enterOffering(kSource, {300}, true),
       XdndKind::Enter, true},
      {"leave", kAtoms.leave, 32, from(kSource), XdndKind::Leave, false},
      {"drop", kAtoms.drop, 32, from(kSource), XdndKind::Drop, false},
      {"another message", 999, 32, from(kSource), XdndKind::None, false},
      {"wrong word size", kAtoms.enter, 8, enterOffering(kSource, {200}), XdndKind::None, false},
  };
  for (const Case& c : cases) {
    const XdndMessage m = decodeXdnd(c.type, c.format, c.words.l, kAtoms);
    EXPECT_EQ(m.kind, c.kind) << c.what;
    EXPECT_EQ(m.offersFiles, c.files) << c.what;
    if (c.kind != XdndKind::None) {
      EXPECT_EQ(m.source, kSource) << c.what;
    }
  }
  // The pointer's place is packed as x in the high and y in the low half of the third word,
  // which Xlib may hand over sign-extended.
  const XdndMessage at =
      decodeXdnd(kAtoms.position, 32, from(kSource, (1919L << 16) | 1079L).l, kAtoms);
  EXPECT_EQ(at.kind, XdndKind::Position);
  EXPECT_EQ(at.at, glm::ivec2(1919, 1079));
  const XdndMessage far = decodeXdnd(
      kAtoms.position, 32, from(kSource, static_cast<long>(0xffffffff80000010UL)).l, kAtoms);
  EXPECT_EQ(far.at, glm::ivec2(0x8000, 0x10));
}

TEST(DragHoverTest, OnlyAFileDragFromTheSourceThatEnteredShowsUntilItLeavesOrDrops) {
  auto feed = [](DragHover& h, unsigned long type, const Words& w) {
    applyXdnd(decodeXdnd(type, 32, w.l, kAtoms), h);
  };
  DragHover h;
  feed(h, kAtoms.enter, enterOffering(kSource, {200}));
  EXPECT_TRUE(h.hovering());
  feed(h, kAtoms.position, from(kSource, (10L << 16) | 20L));
  EXPECT_EQ(h.at(), glm::ivec2(10, 20));
  // Another source's messages neither move nor end this drag.
  feed(h, kAtoms.position, from(kOther, (99L << 16) | 99L));
  feed(h, kAtoms.leave, from(kOther));
  EXPECT_TRUE(h.hovering());
  EXPECT_EQ(h.at(), glm::ivec2(10, 20));
  feed(h, kAtoms.leave, from(kSource));
  EXPECT_FALSE(h.hovering());

  feed(h, kAtoms.enter, enterOffering(kSource, {200}));
  feed(h, kAtoms.drop, from(kSource));
  EXPECT_FALSE(h.hovering());

  // Text is no drop for the player.
  feed(h, kAtoms.enter, enterOffering(kSource, {300}));
  EXPECT_FALSE(h.hovering());

  // A source that died without leaving: the window's own pointer motion ends the hover, and
  // so does a drop that arrives through the window's drop events.
  feed(h, kAtoms.enter, enterOffering(kSource, {200}));
  h.pointerMoved();
  EXPECT_FALSE(h.hovering());
  feed(h, kAtoms.enter, enterOffering(kSource, {200}));
  h.dropped();
  EXPECT_FALSE(h.hovering());
}

}  // namespace
}  // namespace orbitone
