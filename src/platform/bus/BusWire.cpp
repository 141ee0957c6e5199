/*
 * Translates BusValue trees into sd-bus messages and back by recursing over containers. Writing
 * sends a plain value straight to the library, or opens a container, appends its items and closes
 * it. Reading peeks at the next type, then reads a basic value or enters the container and gathers
 * its items the same way. The position inside the message is the state these calls share, so an
 * opened or entered container must be closed or left before its next sibling is handled. A
 * negative errno stops the recursion at once and reaches the caller unchanged.
 */
#include "platform/bus/BusWire.h"

#include <cstring>

namespace orbitone::wire {

namespace {

using Kind = BusValue::Kind;

// Each case copies the value into a variable of the width its type code calls for, because sd-bus
// gets only a pointer and reads as many bytes as the code implies. The casts do not check ranges,
// so a value must already fit its kind: 300 as a Byte would go out as 44.
int appendBasic(sd_bus_message* m, const BusValue& v) {
  switch (v.kind()) {
    case Kind::Bool: {
      // sd-bus reads a 'b' through an int pointer; the address of a one-byte bool would make it
      // read past the variable.
      const int b = v.asBool() ? 1 : 0;
      return sd_bus_message_append_basic(m, 'b', &b);
    }
    case Kind::Byte: {
      const auto x = static_cast<std::uint8_t>(v.asInt());
      return sd_bus_message_append_basic(m, 'y', &x);
    }
    case Kind::Int16: {
      const auto x = static_cast<std::int16_t>(v.asInt());
      return sd_bus_message_append_basic(m, 'n', &x);
    }
    case Kind::UInt16: {
      const auto x = static_cast<std::uint16_t>(v.asInt());
      return sd_bus_message_append_basic(m, 'q', &x);
    }
    case Kind::Int32: {
      const auto x = static_cast<std::int32_t>(v.asInt());
      return sd_bus_message_append_basic(m, 'i', &x);
    }
    case Kind::UInt32: {
      const auto x = static_cast<std::uint32_t>(v.asInt());
      return sd_bus_message_append_basic(m, 'u', &x);
    }
    case Kind::UnixFd: {
      const auto fd = static_cast<int>(v.asInt());
      return sd_bus_message_append_basic(m, 'h', &fd);
    }
    case Kind::Int64: {
      const std::int64_t x = v.asInt();
      return sd_bus_message_append_basic(m, 'x', &x);
    }
    case Kind::UInt64: {
      const auto x = static_cast<std::uint64_t>(v.asInt());
      return sd_bus_message_append_basic(m, 't', &x);
    }
    case Kind::Double: {
      const double x = v.asDouble();
      return sd_bus_message_append_basic(m, 'd', &x);
    }
    case Kind::Text:
    case Kind::ObjectPath:
    case Kind::Signature:
      // The cast relies on these enumerators having the D-Bus type character as their value.
      // Strings are passed as the character pointer itself, not as a pointer to it.
      return sd_bus_message_append_basic(m, static_cast<char>(v.kind()), v.asText().c_str());
    default:
      return -EINVAL;
  }
}

// The signature of what is inside a container, as open_container wants it.
std::string contents(const BusValue& v) {
  switch (v.kind()) {
    case Kind::Array:
      // Taken from the array rather than from its first item, so an empty array still has an
      // element type.
      return v.elementSignature();
    case Kind::Variant:
      return v.items().empty() ? std::string("s") : v.items().front().signature();
    default: {
      const std::string full = v.signature();  // "(..)" or "{..}"
      // Drops the outer brackets: "(si)" has 4 characters, so substr(1, 2) leaves "si".
      return full.substr(1, full.size() - 2);
    }
  }
}

// Call it only for kinds isContainer accepts, since any other kind would come out as a dict entry.
// A new container kind has to be added in both places.
char containerType(Kind kind) {
  switch (kind) {
    case Kind::Array:
      return SD_BUS_TYPE_ARRAY;
    case Kind::Variant:
      return SD_BUS_TYPE_VARIANT;
    case Kind::Struct:
      return SD_BUS_TYPE_STRUCT;
    default:
      return SD_BUS_TYPE_DICT_ENTRY;
  }
}

bool isContainer(Kind kind) {
  return kind == Kind::Array || kind == Kind::Variant || kind == Kind::Struct ||
         kind == Kind::DictEntry;
}

int readOne(sd_bus_message* m, char type, const char* inner, BusValue& out);

// `out` is assigned even when the read fails, so it means something only with a non-negative
// result; readItems drops the item otherwise.
int readBasic(sd_bus_message* m, char type, BusValue& out) {
  int r = 0;
  switch (type) {
    case 'b': {
      int b = 0;
      r = sd_bus_message_read_basic(m, type, &b);
      out = BusValue::boolean(b != 0);
      break;
    }
    case 'y': {
      std::uint8_t x = 0;
      r = sd_bus_message_read_basic(m, type, &x);
      out = BusValue::byte(x);
      break;
    }
    case 'n': {
      std::int16_t x = 0;
      r = sd_bus_message_read_basic(m, type, &x);
      // Both 16-bit types are widened to their 32-bit counterparts, which can hold all their
      // values.
      out = BusValue::int32(x);
      break;
    }
    case 'q': {
      std::uint16_t x = 0;
      r = sd_bus_message_read_basic(m, type, &x);
      out = BusValue::uint32(x);
      break;
    }
    case 'i': {
      std::int32_t x = 0;
      r = sd_bus_message_read_basic(m, type, &x);
      out = BusValue::int32(x);
      break;
    }
    case 'u': {
      std::uint32_t x = 0;
      r = sd_bus_message_read_basic(m, type, &x);
      out = BusValue::uint32(x);
      break;
    }
    case 'x': {
      std::int64_t x = 0;
      r = sd_bus_message_read_basic(m, type, &x);
      out = BusValue::int64(x);
      break;
    }
    case 't': {
      std::uint64_t x = 0;
      r = sd_bus_message_read_basic(m, type, &x);
      out = BusValue::uint64(x);
      break;
    }
    case 'd': {
      double x = 0;
      r = sd_bus_message_read_basic(m, type, &x);
      out = BusValue::number(x);
      break;
    }
    case 's':
    case 'o':
    case 'g': {
      const char* s = nullptr;
      r = sd_bus_message_read_basic(m, type, &s);
      // The pointer refers to memory that belongs to the message, so the text is copied to outlive
      // it.
      std::string text = s ? s : "";
      out = type == 's'   ? BusValue::text(std::move(text))
            : type == 'o' ? BusValue::objectPath(std::move(text))
                          : BusValue::signatureText(std::move(text));
      break;
    }
    case 'h': {
      // A handed-over file descriptor: kept as its number, never owned.
      int fd = -1;
      r = sd_bus_message_read_basic(m, type, &fd);
      out = BusValue::int32(fd);
      break;
    }
    default:
      return -EINVAL;
  }
  return r;
}

// Adds to `items` without clearing it; after a failure the items read so far are still there.
int readItems(sd_bus_message* m, std::vector<BusValue>& items) {
  for (;;) {
    char type = 0;
    const char* inner = nullptr;
    int r = sd_bus_message_peek_type(m, &type, &inner);
    if (r < 0) return r;
    if (r == 0) return 0;  // end of this container
    BusValue item;
    r = readOne(m, type, inner, item);
    if (r < 0) return r;
    items.push_back(std::move(item));
  }
}

// For "a{sv}" one call enters the array with "{sv}", a nested one enters each dict entry with
// "sv", and below that the key is read as a basic value and the variant is entered in turn.
int readOne(sd_bus_message* m, char type, const char* inner, BusValue& out) {
  if (type != SD_BUS_TYPE_ARRAY && type != SD_BUS_TYPE_VARIANT && type != SD_BUS_TYPE_STRUCT &&
      type != SD_BUS_TYPE_DICT_ENTRY)
    return readBasic(m, type, out);
  int r = sd_bus_message_enter_container(m, type, inner);
  if (r < 0) return r;
  std::vector<BusValue> items;
  r = readItems(m, items);
  if (r < 0) return r;
  // Moves the position past the container, so that the next peek in the calling readItems sees the
  // following sibling.
  r = sd_bus_message_exit_container(m);
  if (r < 0) return r;
  const std::string innerSignature = inner ? inner : "";
  switch (type) {
    case SD_BUS_TYPE_ARRAY:
      out = BusValue::array(innerSignature, std::move(items));
      break;
    case SD_BUS_TYPE_VARIANT:
      out = BusValue::variant(items.empty() ? BusValue() : std::move(items.front()));
      break;
    case SD_BUS_TYPE_STRUCT:
      out = BusValue::structure(std::move(items));
      break;
    default:
      // A dict entry is exactly one key and one value; the check also keeps both index accesses in
      // range.
      if (items.size() != 2) return -EBADMSG;
      out = BusValue::dictEntry(std::move(items[0]), std::move(items[1]));
      break;
  }
  return 0;
}

}  // namespace

// A failure part way returns without closing the container, so the message should then be
// discarded, not appended to.
int append(sd_bus_message* m, const BusValue& v) {
  if (!isContainer(v.kind())) return appendBasic(m, v);
  const std::string inner = contents(v);
  int r = sd_bus_message_open_container(m, containerType(v.kind()), inner.c_str());
  if (r < 0) return r;
  r = appendAll(m, v.items());
  if (r < 0) return r;
  return sd_bus_message_close_container(m);
}

int appendAll(sd_bus_message* m, const std::vector<BusValue>& values) {
  for (const BusValue& v : values) {
    const int r = append(m, v);
    if (r < 0) return r;
  }
  return 0;
}

int readAll(sd_bus_message* m, std::vector<BusValue>& out) {
  return readItems(m, out);
}

std::string describe(const sd_bus_error* error, int code) {
  if (error && sd_bus_error_is_set(error)) {
    std::string text = error->name ? error->name : "error";
    if (error->message && *error->message) text += std::string(": ") + error->message;
    return text;
  }
  // Either sign is accepted: -2 and 2 give the same text.
  return std::strerror(code < 0 ? -code : code);
}

}  // namespace orbitone::wire
