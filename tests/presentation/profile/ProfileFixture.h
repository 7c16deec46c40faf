/*
 * Gives profile tests an engine and a profile object that work on the same files in the current
 * directory. SetUp changes into the directory before it opens the engine, because the file names
 * are relative. A test then calls load for a profile, and calls it again, or reopens the engine
 * first, to see what really reached the disk. The static helpers read and write whole files and
 * single numbers in them, without going through the engine.
 */
#pragma once
// Each test runs in a fresh temporary working directory with its own engine, so
// "Druvan.ini" and "scores.dat" are the test's own.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/HGE.h"
#include "presentation/profile/GameSettings.h"

class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    // mkdtemp writes the final name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/druvan-profile-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    std::filesystem::current_path(dir_);
    openEngine();
  }

  void TearDown() override {
    // The global pointer is cleared before the profile is destroyed, and the profile goes before
    // its engine. The engine check covers a SetUp that failed early, since TearDown runs then too.
    theSettings = nullptr;
    settings_.reset();
    if (engine_ != nullptr) engine_->Release();
    engine_ = nullptr;
    // Leave the directory before deleting it, or the next SetUp would ask for a current path that
    // no longer exists.
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(dir_);
  }

  void openEngine() {
    engine_ = hgeCreate(HGE_VERSION);
    ASSERT_NE(engine_, nullptr);
    engine_->System_SetState(HGE_INIFILE, "Druvan.ini");
  }

  // A new engine that reads "Druvan.ini" from disk, as the next run of the program would.
  void reopenEngine() {
    engine_->Release();
    openEngine();
  }

  // A fresh profile object from the files as they stand.
  GameSettings& load() {
    // This destroys the profile of the previous call, so references obtained from that one must
    // not be used afterwards.
    settings_ = std::make_unique<GameSettings>();
    return *settings_;
  }

  // A missing file gives an empty vector, not an error.
  static std::vector<uint8_t> readFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  static void writeFile(const char* path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  static std::string readText(const char* path) {
    std::vector<uint8_t> bytes = readFile(path);
    return std::string(bytes.begin(), bytes.end());
  }

  // Reads four bytes, lowest first: 2C 01 00 00 gives 300. The caller makes sure that at + 3 is
  // inside the vector.
  static int32_t int32At(const std::vector<uint8_t>& bytes, size_t at) {
    return static_cast<int32_t>(static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
                                static_cast<uint32_t>(bytes[at + 2]) << 16 |
                                static_cast<uint32_t>(bytes[at + 3]) << 24);
  }

  // Overwrites four bytes in place and does not grow the vector; -2 is stored as FE FF FF FF.
  static void putInt32(std::vector<uint8_t>& bytes, size_t at, int32_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
  }

  HGE* engine_ = nullptr;
  std::unique_ptr<GameSettings> settings_;
  std::filesystem::path previous_;
  std::filesystem::path dir_;
};
