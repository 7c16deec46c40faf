#pragma once

#include <cstdint>
#include <string>

namespace vox::except {

// Base of every audio exception: a severity and a message that always begins
// with "vox exception: ". Catch sites rely only on this class and critical.
class condition {
 public:
  condition(std::int32_t severity, const std::string& text)
      : m_severity(severity), m_message("vox exception: " + text) {}

  std::int32_t m_severity;
  std::string m_message;
};

// A failure the library cannot recover from (missing media, bad format, decoder failure).
class critical : public condition {
 public:
  explicit critical(const std::string& text) : condition(2, text) {}
};

// A failure of lesser weight (a track too short to start streaming).
class warning : public condition {
 public:
  explicit warning(const std::string& text) : condition(0, text) {}
};

}  // namespace vox::except
