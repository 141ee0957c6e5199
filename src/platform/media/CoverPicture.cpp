/*
 * Finds the cover of a song and turns it into RGBA pixels of a limited size. songPicture() prefers
 * a picture embedded in the song and falls back to a well-named file in its folder. Either way the
 * bytes pass the same size limit and signature check, and stay encoded until decodePicture() is
 * called. Nothing found, an unreadable file and a failed decode all come out as an empty optional.
 */
#include "platform/media/CoverPicture.h"

#include <dirent.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <iterator>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace orbitone {

namespace {

// Pictures larger than this are not covers (or are broken); they are left alone.
constexpr std::size_t kLargestPicture = 32u << 20;

// Goes by the leading bytes and not the file name, so a PNG saved as cover.jpg yields ".png" and
// decodePicture() picks the right decoder. Empty means neither kind, and callers then drop the
// picture.
std::string kindOf(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() > 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return ".jpg";
  if (bytes.size() > 8 && bytes[0] == 0x89 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G')
    return ".png";
  return "";
}

std::string lowered(std::string text) {
  // tolower is undefined for negative values other than EOF, which a signed char above 127 would
  // give.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// JPEG's full-range formats under their plain names, with the range said separately, as the
// scaler wants them.
AVPixelFormat plainFormat(AVPixelFormat format, bool& fullRange) {
  // Assumed true for the four JPEG formats; the default case takes it back.
  fullRange = true;
  switch (format) {
    case AV_PIX_FMT_YUVJ420P:
      return AV_PIX_FMT_YUV420P;
    case AV_PIX_FMT_YUVJ422P:
      return AV_PIX_FMT_YUV422P;
    case AV_PIX_FMT_YUVJ444P:
      return AV_PIX_FMT_YUV444P;
    case AV_PIX_FMT_YUVJ440P:
      return AV_PIX_FMT_YUV440P;
    default:
      fullRange = false;
      return format;
  }
}

std::optional<EncodedPicture> readPictureFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  EncodedPicture picture;
  picture.bytes.assign(std::istreambuf_iterator<char>(in), {});
  if (picture.bytes.size() > kLargestPicture) return std::nullopt;
  picture.extension = kindOf(picture.bytes);
  if (picture.extension.empty()) return std::nullopt;
  picture.source = path;
  return picture;
}

}  // namespace

std::optional<EncodedPicture> embeddedPicture(const std::string& songPath) {
  AVFormatContext* format = nullptr;
  if (avformat_open_input(&format, songPath.c_str(), nullptr, nullptr) < 0) return std::nullopt;
  std::optional<EncodedPicture> found;
  for (unsigned i = 0; i < format->nb_streams && !found; ++i) {
    const AVStream* stream = format->streams[i];
    if (!(stream->disposition & AV_DISPOSITION_ATTACHED_PIC)) continue;
    const AVPacket& packet = stream->attached_pic;
    if (!packet.data || packet.size <= 0 || static_cast<std::size_t>(packet.size) > kLargestPicture)
      continue;
    EncodedPicture picture;
    // Copied because the packet belongs to `format`, which is closed before the picture is
    // returned.
    picture.bytes.assign(packet.data, packet.data + packet.size);
    picture.extension = kindOf(picture.bytes);
    picture.source = "embedded";
    // An unrecognised kind leaves `found` empty, so the loop goes on to the next attached picture.
    if (!picture.extension.empty()) found = std::move(picture);
  }
  avformat_close_input(&format);
  return found;
}

std::optional<EncodedPicture> folderPicture(const std::string& folder) {
  static const std::array<const char*, 3> kNames = {"cover", "folder", "front"};
  static const std::array<const char*, 3> kExtensions = {".jpg", ".jpeg", ".png"};
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return std::nullopt;
  // The best name wins whatever order the folder lists them in: cover, then folder, then front.
  std::string best;
  // One past the last rank, meaning nothing found yet. Only better ranks are tried after a match:
  // with front.png held (2), cover and folder can still replace it, but once a cover is held (0)
  // nothing does. Between cover.jpg and cover.png the first one listed stays.
  std::size_t bestRank = kNames.size();
  while (const dirent* entry = readdir(dir)) {
    const std::string name = lowered(entry->d_name);
    for (std::size_t rank = 0; rank < bestRank; ++rank)
      for (const char* e : kExtensions)
        if (name == std::string(kNames[rank]) + e) {
          // Keeps the spelling on disk, because the lowered name of "Cover.JPG" would not open on
          // a case-sensitive file system.
          best = entry->d_name;
          bestRank = rank;
        }
  }
  closedir(dir);
  if (best.empty()) return std::nullopt;
  return readPictureFile((folder.empty() ? std::string(".") : folder) + "/" + best);
}

std::optional<EncodedPicture> songPicture(const std::string& songPath) {
  if (auto picture = embeddedPicture(songPath)) return picture;
  const std::size_t slash = songPath.find_last_of('/');
  return folderPicture(slash == std::string::npos ? "" : songPath.substr(0, slash));
}

std::optional<RgbaPicture> decodePicture(const EncodedPicture& picture, int maxSide) {
  const AVCodec* codec =
      avcodec_find_decoder(picture.extension == ".png" ? AV_CODEC_ID_PNG : AV_CODEC_ID_MJPEG);
  if (!codec || picture.bytes.empty() || maxSide <= 0) return std::nullopt;
  AVCodecContext* decoder = avcodec_alloc_context3(codec);
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  std::optional<RgbaPicture> result;
  // Allocation failures are caught here rather than one by one, so every path from this point
  // reaches the frees at the end, which accept null.
  if (decoder && packet && frame && avcodec_open2(decoder, codec, nullptr) >= 0 &&
      av_new_packet(packet, static_cast<int>(picture.bytes.size())) >= 0) {
    // The packet gets its own copy because av_new_packet adds the padding that decoders may read
    // past the data, which the vector does not have.
    std::copy(picture.bytes.begin(), picture.bytes.end(), packet->data);
    if (avcodec_send_packet(decoder, packet) >= 0 && avcodec_receive_frame(decoder, frame) >= 0 &&
        frame->width > 0 && frame->height > 0) {
      // Capped at 1.0, so small pictures are never enlarged. A 3000x2000 frame with maxSide 512
      // shrinks by about 0.171 to 512x341.
      const double shrink =
          std::min(1.0, static_cast<double>(maxSide) / std::max(frame->width, frame->height));
      RgbaPicture out;
      // Rounded to the nearest pixel but at least 1: a 4000x3 strip at maxSide 512 would otherwise
      // get a height of 0.
      out.width = std::max(1, static_cast<int>(frame->width * shrink + 0.5));
      out.height = std::max(1, static_cast<int>(frame->height * shrink + 0.5));
      out.pixels.resize(static_cast<std::size_t>(out.width) * out.height * 4);
      bool fullRange = false;
      const AVPixelFormat format =
          plainFormat(static_cast<AVPixelFormat>(frame->format), fullRange);
      SwsContext* scale = sws_getContext(frame->width, frame->height, format, out.width, out.height,
                                         AV_PIX_FMT_RGBA, SWS_AREA, nullptr, nullptr, nullptr);
      if (scale) {
        // The plain format name no longer says that the samples span 0..255. The current settings
        // are read and written back with only the source range changed to full; otherwise luma
        // would be taken as 16..235, and dark and bright tones would clip.
        if (fullRange) {
          int* inverse = nullptr;
          int* table = nullptr;
          int srcRange = 0;
          int dstRange = 0;
          int brightness = 0;
          int contrast = 0;
          int saturation = 0;
          if (sws_getColorspaceDetails(scale, &inverse, &srcRange, &table, &dstRange, &brightness,
                                       &contrast, &saturation) >= 0)
            sws_setColorspaceDetails(scale, inverse, 1, table, dstRange, brightness, contrast,
                                     saturation);
        }
        std::uint8_t* planes[1] = {out.pixels.data()};
        const int strides[1] = {out.width * 4};
        sws_scale(scale, frame->data, frame->linesize, 0, frame->height, planes, strides);
        sws_freeContext(scale);
        // Set only after scaling, so a failure in any earlier step returns an empty result.
        result = std::move(out);
      }
    }
  }
  av_frame_free(&frame);
  av_packet_free(&packet);
  avcodec_free_context(&decoder);
  return result;
}

}  // namespace orbitone
