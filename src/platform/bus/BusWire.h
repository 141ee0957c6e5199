#pragma once
// Writing values into, and reading them out of, sd-bus messages. Only the bus layer's own
// sources include this, so the rest of the program never sees the library's headers.
#include <systemd/sd-bus.h>

#include <string>
#include <vector>

#include "platform/bus/BusValue.h"

namespace orbitone::wire {

// Negative errno on failure, as the library reports it.
int append(sd_bus_message* message, const BusValue& value);
int appendAll(sd_bus_message* message, const std::vector<BusValue>& values);
// Every remaining argument at the current level, in order. Negative errno on failure.
int readAll(sd_bus_message* message, std::vector<BusValue>& out);

// "Name: message" of a bus error, or the errno's text when the error carries none.
std::string describe(const sd_bus_error* error, int code);

}  // namespace orbitone::wire
