#include "support/VorbisModes.h"

#include <gtest/gtest.h>
#include <ogg/ogg.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace orbitone::test {

namespace {

// Vorbis packs bits from the least significant end of each byte.
class Bits {
 public:
  Bits() = default;
  explicit Bits(const unsigned char* data, long bytes) : data_(data, data + bytes) {}
  std::size_t size() const { return data_.size() * 8; }
  int bit(std::size_t i) const { return (data_[i / 8] >> (i % 8)) & 1; }
  std::uint32_t read(std::size_t at, int count) const {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) value |= static_cast<std::uint32_t>(bit(at + i)) << i;
    return value;
  }
  void append(std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) {
      if (used_ % 8 == 0) data_.push_back(0);
      if ((value >> i) & 1) data_.back() |= static_cast<unsigned char>(1u << (used_ % 8));
      ++used_;
    }
  }
  void appendFrom(const Bits& other, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) append(static_cast<std::uint32_t>(other.bit(i)), 1);
  }
  std::vector<unsigned char>& bytes() { return data_; }

 private:
  std::vector<unsigned char> data_;
  std::size_t used_ = 0;
};

int bitsFor(int value) {
  int bits = 0;
  while (value > 0) {
    ++bits;
    value >>= 1;
  }
  return bits;
}

constexpr int kModeBits = 1 + 16 + 16 + 8;  // block flag, window, transform, mapping

struct Packet {
  std::vector<unsigned char> data;
  ogg_int64_t granule;
  bool last;
};

}  // namespace

bool rewriteVorbisWithModes(const std::string& from, const std::string& to, int modes) {
  std::ifstream in(from, std::ios::binary);
  const std::string file{std::istreambuf_iterator<char>(in), {}};
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  char* buffer = ogg_sync_buffer(&sync, static_cast<long>(file.size()));
  std::copy(file.begin(), file.end(), buffer);
  ogg_sync_wrote(&sync, static_cast<long>(file.size()));
  ogg_stream_state stream;
  bool streamStarted = false;
  std::vector<Packet> packets;
  ogg_page page;
  while (ogg_sync_pageout(&sync, &page) == 1) {
    if (!streamStarted) {
      ogg_stream_init(&stream, ogg_page_serialno(&page));
      streamStarted = true;
    }
    ogg_stream_pagein(&stream, &page);
    ogg_packet packet;
    while (ogg_stream_packetout(&stream, &packet) == 1)
      packets.push_back(
          {{packet.packet, packet.packet + packet.bytes}, packet.granulepos, packet.e_o_s != 0});
  }
  const int serial = streamStarted ? stream.serialno : 0;
  if (streamStarted) ogg_stream_clear(&stream);
  ogg_sync_clear(&sync);
  if (packets.size() < 4 || packets[2].data.empty() || packets[2].data[0] != 5) {
    ADD_FAILURE() << from << " is not an Ogg Vorbis file";
    return false;
  }

  // The setup header ends with the mode count, the modes and a set framing bit.
  const Bits setup(packets[2].data.data(), static_cast<long>(packets[2].data.size()));
  std::size_t framing = setup.size() - 1;
  while (framing > 0 && !setup.bit(framing)) --framing;
  const std::size_t modesAt = framing - 2 * kModeBits;
  const std::size_t countAt = modesAt - 6;
  if (setup.read(countAt, 6) != 1 || setup.read(modesAt + 1, 32) != 0) {
    ADD_FAILURE() << from << " does not have the two modes of an encoder's file";
    return false;
  }
  Bits newSetup;
  newSetup.appendFrom(setup, 0, countAt);
  newSetup.append(static_cast<std::uint32_t>(modes - 1), 6);
  newSetup.appendFrom(setup, modesAt, framing);  // the two real modes keep their numbers
  for (int extra = 2; extra < modes; ++extra)
    newSetup.appendFrom(setup, modesAt, modesAt + kModeBits);
  newSetup.append(1, 1);
  packets[2].data = newSetup.bytes();

  // Every packet gets its own position, so pages may end anywhere: a packet adds a quarter of
  // its block and a quarter of the block before it. Between the positions the original pages
  // state (the last page's cut to the true end) the positions count on from the one before.
  const int blockSizes[2] = {1 << (packets[0].data[28] & 0x0f), 1 << (packets[0].data[28] >> 4)};
  const int modeBlocks[2] = {blockSizes[setup.bit(modesAt)],
                             blockSizes[setup.bit(modesAt + kModeBits)]};
  auto blockOf = [&](const Packet& p) {
    return p.data.empty() ? 0 : modeBlocks[Bits(p.data.data(), 1).read(1, 1)];
  };
  ogg_int64_t position = 0;
  for (std::size_t i = 3; i < packets.size(); ++i) {
    if (i > 3) position += blockOf(packets[i - 1]) / 4 + blockOf(packets[i]) / 4;
    if (packets[i].granule == -1)
      packets[i].granule = position;
    else
      position = packets[i].granule;
  }

  // Each audio packet: a zero type bit, then its mode number in as many bits as the count needs.
  const int oldModeBits = 1;
  const int newModeBits = bitsFor(modes - 1);
  for (std::size_t i = 3; i < packets.size(); ++i) {
    const Bits audio(packets[i].data.data(), static_cast<long>(packets[i].data.size()));
    if (audio.size() == 0) continue;
    Bits rewritten;
    rewritten.append(0, 1);
    rewritten.append(audio.read(1, oldModeBits), newModeBits);
    rewritten.appendFrom(audio, 1 + oldModeBits, audio.size());
    packets[i].data = rewritten.bytes();
  }

  ogg_stream_state out;
  ogg_stream_init(&out, serial);
  std::ofstream written(to, std::ios::binary);
  auto writePage = [&](const ogg_page& p) {
    written.write(reinterpret_cast<const char*>(p.header), p.header_len);
    written.write(reinterpret_cast<const char*>(p.body), p.body_len);
  };
  for (std::size_t i = 0; i < packets.size(); ++i) {
    ogg_packet packet{};
    packet.packet = packets[i].data.data();
    packet.bytes = static_cast<long>(packets[i].data.size());
    packet.b_o_s = i == 0;
    packet.e_o_s = packets[i].last || i + 1 == packets.size();
    packet.granulepos = i < 3 ? 0 : packets[i].granule;
    packet.packetno = static_cast<ogg_int64_t>(i);
    ogg_stream_packetin(&out, &packet);
    // The first header alone on its page, the other two ending theirs, as the format asks.
    if (i == 0 || i == 2)
      while (ogg_stream_flush(&out, &page)) writePage(page);
    else
      while (ogg_stream_pageout(&out, &page)) writePage(page);
  }
  while (ogg_stream_flush(&out, &page)) writePage(page);
  ogg_stream_clear(&out);
  return static_cast<bool>(written);
}

}  // namespace orbitone::test
