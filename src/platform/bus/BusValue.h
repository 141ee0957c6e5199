#pragma once
// One typed value of a bus message: a basic value (boolean, integers, double, text, object
// path), or a container (array, structure, variant, dictionary entry). Values carry their own
// type signature so a message can be written from them and read back into them without the
// caller touching the wire format.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace orbitone {

class BusValue {
 public:
  enum class Kind : char {
    Bool = 'b',
    Byte = 'y',
    Int16 = 'n',
    UInt16 = 'q',
    Int32 = 'i',
    UInt32 = 'u',
    Int64 = 'x',
    UInt64 = 't',
    Double = 'd',
    Text = 's',
    ObjectPath = 'o',
    Signature = 'g',
    UnixFd = 'h',
    Array = 'a',
    Struct = 'r',
    Variant = 'v',
    DictEntry = 'e',
  };

  // An empty text, so a default value is always writable.
  BusValue() = default;

  static BusValue boolean(bool value);
  static BusValue byte(std::uint8_t value);
  static BusValue int32(std::int32_t value);
  static BusValue uint32(std::uint32_t value);
  static BusValue int64(std::int64_t value);
  static BusValue uint64(std::uint64_t value);
  static BusValue number(double value);
  static BusValue text(std::string value);
  static BusValue objectPath(std::string value);
  static BusValue signatureText(std::string value);
  // A file descriptor to hand over (an e-mail's attachment); the bus sends a copy of it, so the
  // caller keeps and closes its own.
  static BusValue fileDescriptor(int fd);
  // `elementSignature` names the element type, so an empty array still has one.
  static BusValue array(std::string elementSignature, std::vector<BusValue> items = {});
  static BusValue textArray(const std::vector<std::string>& items);
  static BusValue structure(std::vector<BusValue> fields);
  static BusValue variant(BusValue inner);
  static BusValue dictEntry(BusValue key, BusValue value);
  // The common "a{sv}" dictionary: every value is wrapped in a variant here.
  static BusValue vardict(const std::vector<std::pair<std::string, BusValue>>& entries);

  Kind kind() const { return kind_; }
  // The full type signature of this value, e.g. "a{sv}" or "(sa(us))".
  std::string signature() const;

  // Readers are lenient: a value of another kind reads as false, 0 or an empty text, so a
  // peer's unexpected answer never throws.
  bool asBool() const;
  // Any integer kind (and a boolean) as a signed 64-bit number.
  std::int64_t asInt() const;
  // Doubles as they are, integers converted.
  double asDouble() const;
  // Text, object paths and signatures.
  const std::string& asText() const { return text_; }
  // Elements of an array or fields of a structure; key and value of a dictionary entry; the
  // one inner value of a variant.
  const std::vector<BusValue>& items() const { return items_; }
  // The value inside a variant (this value itself when it is not one).
  const BusValue& unwrapped() const;
  // For an array of dictionary entries with text keys: the value under `key`, unwrapped from
  // its variant; nullptr when absent.
  const BusValue* find(const std::string& key) const;
  // An array of texts (or object paths) as plain strings; other elements are left out.
  std::vector<std::string> textItems() const;
  // The element signature of an array (as given to array()).
  const std::string& elementSignature() const { return text_; }

  bool operator==(const BusValue& other) const = default;

 private:
  Kind kind_ = Kind::Text;
  std::uint64_t bits_ = 0;  // booleans and integers (two's complement for signed kinds)
  double number_ = 0.0;
  std::string text_;  // text kinds, or an array's element signature
  std::vector<BusValue> items_;
};

}  // namespace orbitone
