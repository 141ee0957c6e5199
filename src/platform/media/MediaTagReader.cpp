/*
 * Opens a media file just far enough to look up two tags, then closes it again.
 */
#include "platform/media/MediaTagReader.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace orbitone {

MediaTags readMediaTags(const std::string& path) {
  MediaTags tags;
  AVFormatContext* format = nullptr;
  // A failed open leaves `format` null, so there is nothing to close.
  if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return tags;
  // The container's value wins; otherwise the first track with a non-empty one does.
  auto read = [&](const char* key, std::string& out) {
    if (const AVDictionaryEntry* e = av_dict_get(format->metadata, key, nullptr, 0)) out = e->value;
    // Some files keep their tags on the audio track instead of the container.
    for (unsigned i = 0; out.empty() && i < format->nb_streams; ++i)
      if (const AVDictionaryEntry* e = av_dict_get(format->streams[i]->metadata, key, nullptr, 0))
        out = e->value;
  };
  read("title", tags.title);
  read("artist", tags.artist);
  avformat_close_input(&format);
  return tags;
}

}  // namespace orbitone
