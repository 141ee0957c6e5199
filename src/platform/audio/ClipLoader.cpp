#include "platform/audio/ClipLoader.h"

#include <sys/stat.h>

#include <filesystem>

#include "platform/audio/AudioDecoder.h"
#include "platform/audio/FileUrl.h"

namespace orbitone {

namespace {
const std::string kNoError;
}

ClipLoadRequest::~ClipLoadRequest() {
  release();
}

const std::string& ClipLoadRequest::error() const {
  return done() ? error_ : kNoError;
}

ClipRef ClipLoadRequest::clip() const {
  return done() ? clip_ : nullptr;
}

void ClipLoadRequest::release() {
  cancel_.store(true, std::memory_order_relaxed);
  if (worker_.joinable()) worker_.join();
}

void ClipLoadRequest::finish(ClipRef clip, std::string error) {
  clip_ = std::move(clip);
  error_ = std::move(error);
  done_.store(true, std::memory_order_release);
}

std::shared_ptr<ClipLoadRequest> ClipLoader::load(const std::string& url, AudioType type) {
  std::shared_ptr<ClipLoadRequest> request(new ClipLoadRequest());
  const auto path = pathFromFileUrl(url);
  if (!path) {
    request->finish(nullptr, "unsupported address: " + url);
    return request;
  }
  struct stat info {};
  if (::stat(path->c_str(), &info) != 0) {
    request->finish(nullptr, "file not found: " + *path);
    return request;
  }
  if (!S_ISREG(info.st_mode)) {
    request->finish(nullptr, "not a file: " + *path);
    return request;
  }
  const std::string name = std::filesystem::path(*path).stem().string();
  // The worker writes only through the raw pointer: the request outlives it because both
  // release() and the destructor join before the request goes away.
  ClipLoadRequest* raw = request.get();
  request->worker_ = std::thread([raw, path = *path, type, name] {
    DecodeResult result = decodeAudioFile(path, type, name, &raw->progress_, &raw->cancel_);
    raw->finish(std::move(result.clip), std::move(result.error));
  });
  return request;
}

}  // namespace orbitone
