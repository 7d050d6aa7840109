#pragma once
// The platform the binary was built for.
namespace engine {

enum class RuntimePlatform { LinuxPlayer, Android, OtherPlayer };

}  // namespace engine
