#pragma once
// The run's state as bytes: every rigid body's position, velocity, heading and spin, the
// running level (controller and game state) and the save record. Hashed cheaply every step
// and with SHA-256 once a second, so a replay proves it reached the same state bit for bit.
#include <cstdint>
#include <string>

namespace replay {

std::string StateBytes();
uint64_t StepHash(const std::string& bytes);  // FNV-1a, 64 bits

}  // namespace replay
