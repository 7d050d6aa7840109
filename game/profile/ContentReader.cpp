/*
 * Parses JSON content and reads it through small cursors that know where they stand. ParseFile
 * checks a file and passes its text to ParseText, which returns the ContentDocument that owns the
 * tree. A ContentReader holds just a pointer into that tree with the file name and path, so the
 * document must outlive its readers. Child and Element step down and extend the path, the As
 * methods convert and check the value, and the getters that take a key combine the two. Problems
 * are thrown as a ContentError naming file, path and cause.
 */
#include "game/profile/ContentReader.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/profile/JsonTreeParser_impl.h"

namespace toyfront {

using nlohmann::json;

namespace {
std::string TypeName(const json& j) {
    // type_name() says "number" for whole and fractional values alike, so the two are told apart
    // before it is used.
    if (j.is_number_integer()) return "an integer";
    if (j.is_number_float()) return "a number";
    return std::string("a ") + j.type_name();
}

std::string Describe(const json& j) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        // Long strings are cut, and objects and arrays are named by type only, so that a message
        // stays short.
        if (s.size() > 40) s = s.substr(0, 40) + "...";
        return "\"" + s + "\"";
    }
    if (j.is_primitive()) return j.dump();
    return TypeName(j);
}

std::string FormatNumber(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// Integers of JSON (also 3.0) that fit an int.
bool ToInt(const json& j, long long& out) {
    if (j.is_number_integer()) {
        if (j.is_number_unsigned()) {
            auto u = j.get<unsigned long long>();
            if (u > static_cast<unsigned long long>(INT32_MAX)) return false;
            out = static_cast<long long>(u);
        } else {
            // No range check here: AsInt compares the value as a long long, so -3000000000 is
            // refused there before it is narrowed.
            out = j.get<long long>();
        }
        return true;
    }
    if (j.is_number_float()) {
        const double d = j.get<double>();
        // 3.0 passes and 3.5 fails the floor test; 1e300 is whole too, and the size test stops it
        // before a cast that could not hold it.
        if (!std::isfinite(d) || std::floor(d) != d || std::fabs(d) > 2147483647.0) return false;
        out = static_cast<long long>(d);
        return true;
    }
    return false;
}

// The value a reader stands on (its _node).
const json& J(const void* node) {
    return *static_cast<const json*>(node);
}
}  // namespace

struct ContentDocument::Tree {
    json root;
};

ContentDocument::ContentDocument(std::unique_ptr<Tree> tree) : _tree(std::move(tree)) {}
// The tree sits behind a unique_ptr, so moving a document leaves root at its address and readers
// made earlier stay valid as long as the new owner lives.
ContentDocument::ContentDocument(ContentDocument&&) noexcept = default;
ContentDocument& ContentDocument::operator=(ContentDocument&&) noexcept = default;
// Defaulted here, after Tree is defined, because unique_ptr needs the complete type to delete it.
ContentDocument::~ContentDocument() = default;

ContentReader::ContentReader(std::string file, std::string path, const ContentDocument& document)
    : ContentReader(std::move(file), std::move(path), static_cast<const void*>(&document._tree->root)) {}

ContentDocument ContentReader::ParseText(const std::string& text, const std::string& displayName) {
    json result;
    JsonTreeParser::Failure failure;
    if (!JsonTreeParser::Parse(text, kMaxDepth, result, failure))
        throw ContentError(displayName + ": " + failure.path + ": " + failure.problem);
    return ContentDocument(std::make_unique<ContentDocument::Tree>(ContentDocument::Tree{std::move(result)}));
}

ContentDocument ContentReader::ParseFile(const std::filesystem::path& file, const std::string& displayName) {
    std::error_code ec;
    // A directory or another special file also fails this test and is reported as not found.
    if (!std::filesystem::is_regular_file(file, ec)) throw ContentError(displayName + ": $: file not found");
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) throw ContentError(displayName + ": $: cannot read the file (" + ec.message() + ")");
    // Checked before reading, so an oversized file is never loaded into memory.
    if (size > kMaxFileBytes)
        throw ContentError(displayName + ": $: file is larger than " + std::to_string(kMaxFileBytes) +
                           " bytes");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(displayName + ": $: cannot open the file");
    std::ostringstream buf;
    buf << in.rdbuf();
    return ParseText(buf.str(), displayName);
}

void ContentReader::Fail(const std::string& problem) const {
    // Callers count on this not returning: Child dereferences its iterator right after the check,
    // and Enum has no return value after its last Fail.
    throw ContentError(_file + ": " + _path + ": " + problem);
}

void ContentReader::ExpectObject(std::initializer_list<const char*> allowed) const {
    ExpectObject(std::vector<const char*>(allowed));
}

void ContentReader::ExpectObject(const std::vector<const char*>& allowed) const {
    if (!J(_node).is_object()) Fail("expected an object, got " + TypeName(J(_node)));
    for (auto it = J(_node).begin(); it != J(_node).end(); ++it) {
        const std::string& k = it.key();
        // Keys that start with an underscore are accepted whatever they hold, so content can carry
        // extra entries that no reader asks for.
        if (!k.empty() && k[0] == '_') continue;
        bool known = false;
        for (const char* a : allowed)
            if (k == a) {
                known = true;
                break;
            }
        // A reader placed on the offending entry makes the message name it, as in "$.units.sped:
        // unknown field".
        if (!known) ContentReader(_file, _path + "." + k, &it.value()).Fail("unknown field");
    }
}

bool ContentReader::Has(const char* key) const {
    // A key whose value is null counts as present, so the getters with a default then fail on its
    // type instead of using the default. On a value that is no object the answer is false, and
    // they do use it.
    return J(_node).is_object() && J(_node).contains(key);
}

ContentReader ContentReader::Child(const char* key) const {
    if (!J(_node).is_object()) Fail("expected an object, got " + TypeName(J(_node)));
    auto it = J(_node).find(key);
    if (it == J(_node).end()) Fail(std::string("missing field \"") + key + "\"");
    return ContentReader(_file, _path + "." + key, &*it);
}

std::size_t ContentReader::ArraySize() const {
    if (!J(_node).is_array()) Fail("expected an array, got " + TypeName(J(_node)));
    return J(_node).size();
}

ContentReader ContentReader::Element(std::size_t index) const {
    if (!J(_node).is_array()) Fail("expected an array, got " + TypeName(J(_node)));
    if (index >= J(_node).size()) Fail("has no element " + std::to_string(index));
    return ContentReader(_file, _path + "[" + std::to_string(index) + "]", &J(_node)[index]);
}

std::vector<ContentReader> ContentReader::Elements(std::size_t minCount, std::size_t maxCount) const {
    const std::size_t n = ArraySize();
    if (n < minCount || n > maxCount) {
        // Equal limits mean a fixed length, so the message gives one number: "expected 3 elements,
        // got 2".
        if (minCount == maxCount)
            Fail("expected " + std::to_string(minCount) + " elements, got " + std::to_string(n));
        Fail("expected " + std::to_string(minCount) + " to " + std::to_string(maxCount) + " elements, got " +
             std::to_string(n));
    }
    std::vector<ContentReader> out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) out.push_back(Element(i));
    return out;
}

int ContentReader::AsInt(int min, int max) const {
    long long v = 0;
    if (!ToInt(J(_node), v)) Fail("expected an integer, got " + Describe(J(_node)));
    // Both limits are inclusive, and the comparison is done in long long, so the cast below cannot
    // lose anything.
    if (v < min || v > max)
        Fail("expected an integer from " + std::to_string(min) + " to " + std::to_string(max) + ", got " +
             std::to_string(v));
    return static_cast<int>(v);
}

float ContentReader::AsFloat(float min, float max) const {
    if (!J(_node).is_number()) Fail("expected a number, got " + Describe(J(_node)));
    const double d = J(_node).get<double>();
    // isfinite is needed beside the limits because NaN compares false with both. Testing the
    // double, before narrowing, judges the number as written.
    if (!std::isfinite(d) || d < min || d > max)
        Fail("expected a number from " + FormatNumber(min) + " to " + FormatNumber(max) + ", got " +
             FormatNumber(d));
    return static_cast<float>(d);
}

std::string ContentReader::AsString(bool allowEmpty) const {
    if (!J(_node).is_string()) Fail("expected a string, got " + Describe(J(_node)));
    std::string s = J(_node).get<std::string>();
    if (!allowEmpty && s.empty()) Fail("must not be empty");
    return s;
}

int ContentReader::Int(const char* key, int min, int max) const {
    return Child(key).AsInt(min, max);
}
int ContentReader::Int(const char* key, int min, int max, int defaultValue) const {
    // The default is returned as it is, without a check against min and max.
    return Has(key) ? Int(key, min, max) : defaultValue;
}
float ContentReader::Float(const char* key, float min, float max) const {
    return Child(key).AsFloat(min, max);
}
float ContentReader::Float(const char* key, float min, float max, float defaultValue) const {
    return Has(key) ? Float(key, min, max) : defaultValue;
}
bool ContentReader::Bool(const char* key) const {
    ContentReader c = Child(key);
    // Failing through c puts the field itself in the message, not its parent. Numbers such as 0
    // and 1 are not taken for booleans.
    if (!J(c._node).is_boolean()) c.Fail("expected true or false, got " + Describe(J(c._node)));
    return J(c._node).get<bool>();
}
bool ContentReader::Bool(const char* key, bool defaultValue) const {
    return Has(key) ? Bool(key) : defaultValue;
}
std::string ContentReader::String(const char* key, bool allowEmpty) const {
    return Child(key).AsString(allowEmpty);
}
std::string ContentReader::String(const char* key, const std::string& defaultValue) const {
    // Empty strings are allowed here, so a field written as "" overrides the default; only a
    // missing one yields it.
    return Has(key) ? String(key, true) : defaultValue;
}

// Returns the position in names, so a caller that casts it to an enum must list the names in the
// order of the enum's values. The match is exact, including case.
int ContentReader::Enum(const char* key, const std::vector<std::string>& names) const {
    ContentReader c = Child(key);
    const std::string s = c.AsString();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == s) return static_cast<int>(i);
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i) list += (i ? ", " : "") + names[i];
    c.Fail("expected one of " + list + ", got \"" + s + "\"");
}

std::vector<float> ContentReader::FloatArray(const char* key, std::size_t count, float min, float max) const {
    std::vector<float> out;
    // The reader from Child may be gone once the loop runs, but the elements have their own copy
    // of the path and point into the document.
    for (const ContentReader& e : Child(key).Elements(count, count)) out.push_back(e.AsFloat(min, max));
    return out;
}

std::vector<std::string> ContentReader::StringArray(const char* key, std::size_t count) const {
    std::vector<std::string> out;
    for (const ContentReader& e : Child(key).Elements(count, count)) out.push_back(e.AsString());
    return out;
}

}  // namespace toyfront
