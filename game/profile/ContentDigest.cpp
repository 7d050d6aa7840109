/*
 * Folds the name, length and bytes of each JSON file of one directory into a single running 64-bit
 * hash. Of gathers the files, sorts them and feeds them to Mix, so the order of the Mix calls is
 * part of the result: changing it changes every digest.
 */
#include "game/profile/ContentDigest.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace toyfront {

namespace {

constexpr std::uint64_t kOffset = 14695981039346656037ull;
constexpr std::uint64_t kPrime = 1099511628211ull;

void Mix(std::uint64_t& h, const char* data, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        // The cast matters for bytes from 0x80 up: a signed char would be sign-extended and flip
        // the upper bits of h as well.
        h ^= static_cast<unsigned char>(data[i]);
        h *= kPrime;
    }
}

}  // namespace

bool ContentDigest::Of(const std::filesystem::path& dir, std::string& digest, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> files;
    // The error_code overloads report through ec instead of throwing; an error ends the loop and
    // is handled below it.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json" && it->is_regular_file(ec)) files.push_back(it->path());
    if (ec) {
        error = dir.string() + ": " + ec.message();
        return false;
    }
    // Directory iteration has no fixed order, so without the sort equal content could give
    // different digests.
    std::sort(files.begin(), files.end());
    std::uint64_t h = kOffset;
    for (const fs::path& f : files) {
        const std::string name = f.filename().string();
        Mix(h, name.data(), name.size() + 1);  // the terminating zero keeps name and bytes apart
        std::ifstream in(f, std::ios::binary);
        if (!in) {
            error = f.string() + ": cannot be read";
            return false;
        }
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::uint64_t size = bytes.size();
        // The length goes in ahead of the bytes, so content cannot shift between one file and the
        // next unnoticed.
        Mix(h, reinterpret_cast<const char*>(&size), sizeof size);
        Mix(h, bytes.data(), bytes.size());
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    digest = text;
    return true;
}

}  // namespace toyfront
