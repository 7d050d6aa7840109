#pragma once
// A small tmpfs, for the disks that take no writes. Needs the right to mount; tests skip without.
#include <sys/mount.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace toyfront::test {

class SmallDisk {
public:
    explicit SmallDisk(const std::filesystem::path& at, const char* size) : _at(at) {
        std::filesystem::create_directories(at);
        _mounted = mount("tmpfs", at.c_str(), "tmpfs", 0, (std::string("size=") + size).c_str()) == 0;
    }
    ~SmallDisk() {
        if (_mounted) umount2(_at.c_str(), MNT_DETACH);
    }
    bool mounted() const { return _mounted; }
    bool MakeReadOnly() { return mount("tmpfs", _at.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0; }
    // Fills the disk to the last byte.
    void Fill() {
        std::ofstream out(_at / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (out.write(block.data(), block.size())) {
        }
    }
    void Free() { std::filesystem::remove(_at / "filler"); }

private:
    std::filesystem::path _at;
    bool _mounted = false;
};

}  // namespace toyfront::test
