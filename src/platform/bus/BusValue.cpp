/*
 * Builds typed values and reads them back as plain C++ types. The factories set the kind and one
 * storage member: integers, booleans and descriptors share `bits_`, doubles use `number_`, texts
 * use `text_`, and containers keep their children in `items_`. signature() derives the type string
 * from that tree, going down through structures and dictionary entries. The readers check the kind
 * or rely on unused members keeping their zero or empty defaults, so a mismatch gives a neutral
 * result.
 */
#include "platform/bus/BusValue.h"

namespace orbitone {

BusValue BusValue::boolean(bool value) {
  BusValue v;
  v.kind_ = Kind::Bool;
  v.bits_ = value ? 1 : 0;
  return v;
}

BusValue BusValue::byte(std::uint8_t value) {
  BusValue v;
  v.kind_ = Kind::Byte;
  v.bits_ = value;
  return v;
}

// Stores just the number, without duplicating or closing the descriptor, so it must stay open
// until the message has been written.
BusValue BusValue::fileDescriptor(int fd) {
  BusValue v;
  v.kind_ = Kind::UnixFd;
  v.bits_ = static_cast<std::uint64_t>(static_cast<std::int64_t>(fd));
  return v;
}

BusValue BusValue::int32(std::int32_t value) {
  BusValue v;
  v.kind_ = Kind::Int32;
  // The sign is extended to 64 bits, so -1 sets all the bits and asInt() gives -1 again.
  v.bits_ = static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
  return v;
}

BusValue BusValue::uint32(std::uint32_t value) {
  BusValue v;
  v.kind_ = Kind::UInt32;
  v.bits_ = value;
  return v;
}

BusValue BusValue::int64(std::int64_t value) {
  BusValue v;
  v.kind_ = Kind::Int64;
  v.bits_ = static_cast<std::uint64_t>(value);
  return v;
}

BusValue BusValue::uint64(std::uint64_t value) {
  BusValue v;
  v.kind_ = Kind::UInt64;
  v.bits_ = value;
  return v;
}

BusValue BusValue::number(double value) {
  BusValue v;
  v.kind_ = Kind::Double;
  v.number_ = value;
  return v;
}

BusValue BusValue::text(std::string value) {
  BusValue v;
  v.kind_ = Kind::Text;
  v.text_ = std::move(value);
  return v;
}

// Only the kind differs from a text; the path's syntax is not checked here.
BusValue BusValue::objectPath(std::string value) {
  BusValue v = text(std::move(value));
  v.kind_ = Kind::ObjectPath;
  return v;
}

BusValue BusValue::signatureText(std::string value) {
  BusValue v = text(std::move(value));
  v.kind_ = Kind::Signature;
  return v;
}

// The items are not compared with `elementSignature`. The caller must keep the two in step,
// because signature() trusts the given text and does not look at the items.
BusValue BusValue::array(std::string elementSignature, std::vector<BusValue> items) {
  BusValue v;
  v.kind_ = Kind::Array;
  v.text_ = std::move(elementSignature);
  v.items_ = std::move(items);
  return v;
}

BusValue BusValue::textArray(const std::vector<std::string>& items) {
  std::vector<BusValue> values;
  values.reserve(items.size());
  for (const std::string& item : items) values.push_back(text(item));
  return array("s", std::move(values));
}

BusValue BusValue::structure(std::vector<BusValue> fields) {
  BusValue v;
  v.kind_ = Kind::Struct;
  v.items_ = std::move(fields);
  return v;
}

BusValue BusValue::variant(BusValue inner) {
  BusValue v;
  v.kind_ = Kind::Variant;
  v.items_.push_back(std::move(inner));
  return v;
}

// The order matters: signature() and find() take item 0 as the key and item 1 as the value.
BusValue BusValue::dictEntry(BusValue key, BusValue value) {
  BusValue v;
  v.kind_ = Kind::DictEntry;
  v.items_.push_back(std::move(key));
  v.items_.push_back(std::move(value));
  return v;
}

// Entries keep their order and duplicates are not merged; find() returns the first. A value that
// is already a variant is wrapped a second time.
BusValue BusValue::vardict(const std::vector<std::pair<std::string, BusValue>>& entries) {
  std::vector<BusValue> items;
  items.reserve(entries.size());
  for (const auto& [key, value] : entries) items.push_back(dictEntry(text(key), variant(value)));
  return array("{sv}", std::move(items));
}

// A structure joins its fields' signatures, so a text and a uint32 give "(su)". An array uses its
// stored element type, so a vardict gives "a{sv}" even when empty.
std::string BusValue::signature() const {
  switch (kind_) {
    case Kind::Array:
      return "a" + text_;
    case Kind::Struct: {
      std::string s = "(";
      for (const BusValue& field : items_) s += field.signature();
      return s + ")";
    }
    case Kind::DictEntry:
      return "{" + items_[0].signature() + items_[1].signature() + "}";
    default:
      // For the remaining kinds the enum's character is the D-Bus type code itself. A variant is
      // therefore just "v", whatever it holds.
      return std::string(1, static_cast<char>(kind_));
  }
}

bool BusValue::asBool() const {
  return kind_ != Kind::Double && bits_ != 0;
}

std::int64_t BusValue::asInt() const {
  switch (kind_) {
    case Kind::Double:
      // The fraction is cut off towards zero: 2.9 gives 2 and -2.9 gives -2.
      return static_cast<std::int64_t>(number_);
    case Kind::Int16:
    case Kind::Int32:
    case Kind::UnixFd:
    case Kind::Int64:
    case Kind::Bool:
    case Kind::Byte:
    case Kind::UInt16:
    case Kind::UInt32:
    case Kind::UInt64:
      // Unsigned 64-bit values above the signed maximum come out negative; the largest one reads
      // as -1.
      return static_cast<std::int64_t>(bits_);
    default:
      return 0;
  }
}

double BusValue::asDouble() const {
  if (kind_ == Kind::Double) return number_;
  // Handled before asInt(), which would turn large unsigned values negative.
  if (kind_ == Kind::UInt64) return static_cast<double>(bits_);
  return static_cast<double>(asInt());
}

// Peels nested variants down to the first value of another kind. The reference points into this
// value and is valid only as long as it is.
const BusValue& BusValue::unwrapped() const {
  const BusValue* v = this;
  while (v->kind_ == Kind::Variant && !v->items_.empty()) v = &v->items_.front();
  return *v;
}

// The pointer refers to a value inside this one, so it must not be kept after this value is
// changed or destroyed.
const BusValue* BusValue::find(const std::string& key) const {
  if (kind_ != Kind::Array) return nullptr;
  for (const BusValue& entry : items_) {
    if (entry.kind_ != Kind::DictEntry || entry.items_.size() != 2) continue;
    if (entry.items_[0].text_ == key) return &entry.items_[1].unwrapped();
  }
  return nullptr;
}

std::vector<std::string> BusValue::textItems() const {
  std::vector<std::string> texts;
  for (const BusValue& item : items_) {
    // Unwrapping first means texts inside variants count too, so an "av" array of texts reads like
    // an "as" one.
    const BusValue& v = item.unwrapped();
    if (v.kind_ == Kind::Text || v.kind_ == Kind::ObjectPath) texts.push_back(v.text_);
  }
  return texts;
}

}  // namespace orbitone
