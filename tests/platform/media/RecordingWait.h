#pragma once
// Waiting for a recorder to finish its file.
#include <memory>

#include "platform/media/RecordingResult.h"

namespace orbitone::test {

// Polls until the recorder's result is in (a generous bound only guards a hung encoder).
bool waitFor(const std::shared_ptr<const RecordingResult>& result, double maxSeconds = 120.0);

}  // namespace orbitone::test
