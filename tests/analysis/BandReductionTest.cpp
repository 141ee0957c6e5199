/*
 * Pins down the arithmetic that turns 512 spectrum bins into 8 coarse and 64 fine bands, smooths
 * them and normalises them. The tests follow that order: the bin tables, the weighted reduction,
 * the fall buffers, the normalisation. The reduction tests share a fixture that fills both band
 * sets from the same two channels, so one bin can be followed into each; the last two steps run on
 * small arrays with levels chosen by hand.
 */
#include "analysis/BandReduction.h"

#include <gtest/gtest.h>

#include <numeric>

namespace orbitone {
namespace {

// One expected row of a bin table: the band, its first bin and how many bins it takes.
struct BandCase {
  int band;
  int first;
  int count;
};

TEST(BandBins, CoarseBandsDoubleAndTheLastTakesTheRemainingBins) {
  const BandCase cases[] = {{0, 0, 2},   {1, 2, 4},   {2, 6, 8},     {3, 14, 16},
                            {4, 30, 32}, {5, 62, 64}, {6, 126, 128}, {7, 254, 258}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.band);
    EXPECT_EQ(coarseBandBins()[c.band].first, c.first);
    EXPECT_EQ(coarseBandBins()[c.band].count, c.count);
  }
  // Doubling alone would give band 7 256 bins and end at 510; with 258 it ends at 254 + 258 = 512.
  EXPECT_EQ(coarseBandBins()[7].first + coarseBandBins()[7].count, kSpectrumBins);
}

TEST(BandBins, FineBandsFollowTheGroupRuleAndStopAtBin255) {
  // The rows are the first and last band of each group. The widths add up to 32 x 1 + 8 x 2 + 8 x
  // 4 + 8 x 6 + 8 x 16 = 256 bins.
  const BandCase cases[] = {{0, 0, 1},   {15, 15, 1},  {16, 16, 1},   {31, 31, 1},
                            {32, 32, 2}, {39, 46, 2},  {40, 48, 4},   {47, 76, 4},
                            {48, 80, 6}, {55, 122, 6}, {56, 128, 16}, {63, 240, 16}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.band);
    EXPECT_EQ(fineBandBins()[c.band].first, c.first);
    EXPECT_EQ(fineBandBins()[c.band].count, c.count);
  }
  // Consecutive: each band starts where the previous one ended.
  for (int b = 1; b < kFineBands; ++b)
    EXPECT_EQ(fineBandBins()[b].first, fineBandBins()[b - 1].first + fineBandBins()[b - 1].count);
}

class Reduction : public ::testing::Test {
 protected:
  // Both outputs are overwritten by each call, so a test that compares two modes must copy the
  // first result before reducing again.
  void reduce(BandChannels channels) {
    reduceToBands(left, right, channels, coarseBandBins().data(), kCoarseBands, 10.0f,
                  coarse.data());
    reduceToBands(left, right, channels, fineBandBins().data(), kFineBands, 80.0f, fine.data());
  }
  static int countNonZero(const float* values, int n) {
    int nonZero = 0;
    for (int i = 0; i < n; ++i) nonZero += values[i] != 0.0f;
    return nonZero;
  }

  SpectrumBins left{};
  SpectrumBins right{};
  std::array<float, kCoarseBands> coarse{};
  std::array<float, kFineBands> fine{};
};

TEST_F(Reduction, OneBinIsWeightedByItsIndexAndDividedByTheBinsConsumedSoFar) {
  left[3] = 0.5f;
  reduce(BandChannels::Left);
  // Bin 3 has weight 4. Coarse band 1 ends at bin 5, so its divisor is 6 and the result 3.33; fine
  // band 3 ends at bin 3, so it is divided by 4 and gives 40.
  EXPECT_NEAR(coarse[1], 10.0f * 0.5f * 4 / 6, 1e-5f);
  EXPECT_NEAR(fine[3], 80.0f * 0.5f * 4 / 4, 1e-5f);
  EXPECT_EQ(countNonZero(coarse.data(), kCoarseBands), 1);
  EXPECT_EQ(countNonZero(fine.data(), kFineBands), 1);

  // Right mode reads only the right channel, which is silent here.
  reduce(BandChannels::Right);
  EXPECT_EQ(countNonZero(coarse.data(), kCoarseBands), 0);
}

TEST_F(Reduction, DivisorsAreTheLastBinPlusOneNotTheBandsOwnBinCount) {
  left[6] = 1.0f;    // first bin of band 2: weight 7, divisor 14
  left[511] = 1.0f;  // last bin of band 7: weight 512, divisor 512
  reduce(BandChannels::Left);
  // This gives 5; dividing by the band's own 8 bins would give 8.75.
  EXPECT_NEAR(coarse[2], 10.0f * 7 / 14, 1e-5f);
  EXPECT_NEAR(coarse[7], 10.0f * 512 / 512, 1e-5f);
}

TEST_F(Reduction, BinsAbove255FeedBand7ButNoneOfTheFineBands) {
  left[300] = 0.25f;
  // Bin 256 is the first one past the last fine band, so it tests the boundary itself.
  left[256] = 0.25f;
  reduce(BandChannels::Left);
  EXPECT_GT(coarse[7], 0.0f);
  EXPECT_EQ(countNonZero(coarse.data(), kCoarseBands), 1);
  EXPECT_EQ(countNonZero(fine.data(), kFineBands), 0);
}

TEST_F(Reduction, StereoSumsTheChannels) {
  left[50] = 0.3f;
  right[50] = 0.3f;
  reduce(BandChannels::Left);
  const float leftOnly = coarse[4];
  const float fineLeftOnly = fine[40];  // band 40 takes bins 48-51
  reduce(BandChannels::Stereo);
  EXPECT_FLOAT_EQ(coarse[4], 2.0f * leftOnly);
  EXPECT_FLOAT_EQ(fine[40], 2.0f * fineLeftOnly);
}

TEST(FallBuffers, JumpUpAtOnceAndFallAnEighthOfTheGapPerFrame) {
  float raw = 0.5f, buffer = 1.0f, decrease = 0.0f;
  fallBuffers(&raw, &buffer, &decrease, 1);
  EXPECT_FLOAT_EQ(buffer, 0.9375f);
  EXPECT_FLOAT_EQ(decrease, 0.0625f);
  // The second fall is an eighth of the remaining gap: 0.9375 - 0.4375 / 8 = 0.8828125.
  fallBuffers(&raw, &buffer, &decrease, 1);
  EXPECT_FLOAT_EQ(buffer, 0.8828125f);

  raw = 2.0f;
  fallBuffers(&raw, &buffer, &decrease, 1);
  EXPECT_FLOAT_EQ(buffer, 2.0f);
  EXPECT_FLOAT_EQ(decrease, 0.0546875f);  // kept from the last fall

  raw = 0.0f;
  // A raw value of exactly zero holds the buffer where it is instead of letting it fall.
  for (int frame = 0; frame < 5; ++frame) fallBuffers(&raw, &buffer, &decrease, 1);
  EXPECT_FLOAT_EQ(buffer, 2.0f);
}

TEST(NormaliseBands, DivideByTheHighestRawValueAndClamp) {
  float highest[3] = {0.0f, 4.0f, 1.0f};
  const float raw[3] = {0.0f, 2.0f, 0.5f};
  const float buffer[3] = {0.0f, 3.0f, 2.5f};  // a buffer above the highest raw value clamps
  float band[3], bandBuffer[3];
  // The highest values come from the raw input alone, so the third buffer gives 2.5 / 1 and is
  // clamped to 1.
  normaliseBands(raw, buffer, highest, band, bandBuffer, 3);
  EXPECT_EQ(band[0], 0.0f);  // never sounded: 0, not NaN
  EXPECT_EQ(bandBuffer[0], 0.0f);
  EXPECT_FLOAT_EQ(band[1], 0.5f);
  EXPECT_FLOAT_EQ(bandBuffer[1], 0.75f);
  EXPECT_FLOAT_EQ(bandBuffer[2], 1.0f);
  EXPECT_FLOAT_EQ(highest[1], 4.0f);  // never falls
}

}  // namespace
}  // namespace orbitone
