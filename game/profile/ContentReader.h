#pragma once
// Typed, path-tracking reads from a parsed content file. Every read checks the JSON type itself
// (nlohmann's value(key, default) throws on a type mismatch and gives no path), and a failed
// check throws ContentError naming the file, the JSON path and the problem, which the loader
// turns into one clean error for the whole start-up. The JSON library stays in the .cpp: a
// parsed file is a ContentDocument, read only through a ContentReader.
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace toyfront {

class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One parsed content file; the tree behind it is opaque outside ContentReader.cpp. Keep it alive
// while readers of it are in use: they point into it.
class ContentDocument {
public:
    ContentDocument(ContentDocument&&) noexcept;
    ContentDocument& operator=(ContentDocument&&) noexcept;
    ~ContentDocument();

private:
    friend class ContentReader;
    struct Tree;
    explicit ContentDocument(std::unique_ptr<Tree> tree);
    std::unique_ptr<Tree> _tree;
};

class ContentReader {
public:
    // Deepest nesting a content file may use; deeper files are refused while parsing.
    static constexpr int kMaxDepth = 32;
    // Largest content file read, bytes.
    static constexpr std::uintmax_t kMaxFileBytes = 8u << 20;

    // A reader of the document's top-level value; path is how messages name it (usually "$").
    ContentReader(std::string file, std::string path, const ContentDocument& document);

    // Reads and parses a file with the depth limit; throws ContentError on any problem.
    static ContentDocument ParseFile(const std::filesystem::path& file, const std::string& displayName);
    static ContentDocument ParseText(const std::string& text, const std::string& displayName);

    const std::string& path() const { return _path; }
    [[noreturn]] void Fail(const std::string& problem) const;

    // The node must be an object whose keys are all in `allowed` (keys starting with '_' are
    // comments and always allowed).
    void ExpectObject(std::initializer_list<const char*> allowed) const;
    void ExpectObject(const std::vector<const char*>& allowed) const;
    bool Has(const char* key) const;
    ContentReader Child(const char* key) const;  // required member
    ContentReader Element(std::size_t index) const;
    std::size_t ArraySize() const;  // the node must be an array
    std::vector<ContentReader> Elements(std::size_t minCount, std::size_t maxCount) const;

    int Int(const char* key, int min, int max) const;
    int Int(const char* key, int min, int max, int defaultValue) const;
    float Float(const char* key, float min, float max) const;
    float Float(const char* key, float min, float max, float defaultValue) const;
    bool Bool(const char* key) const;
    bool Bool(const char* key, bool defaultValue) const;
    std::string String(const char* key, bool allowEmpty = false) const;
    std::string String(const char* key, const std::string& defaultValue) const;
    // One of `names`; returns its index.
    int Enum(const char* key, const std::vector<std::string>& names) const;
    std::vector<float> FloatArray(const char* key, std::size_t count, float min, float max) const;
    std::vector<std::string> StringArray(const char* key, std::size_t count) const;

    // The node itself as a value (for array elements).
    int AsInt(int min, int max) const;
    float AsFloat(float min, float max) const;
    std::string AsString(bool allowEmpty = false) const;

private:
    // node is a value inside a ContentDocument's tree.
    ContentReader(std::string file, std::string path, const void* node)
        : _file(std::move(file)), _path(std::move(path)), _node(node) {}

    std::string _file;
    std::string _path;
    const void* _node;
};

}  // namespace toyfront
