#pragma once

#include <map>
#include <string>

#include "net/discovery/DiscoveryPools.h"
#include "net/discovery/IGenericUrl.h"

// The key=value dictionary. The text form has no escaping and no white-space
// handling: every byte other than ";", "=" and NUL belongs to a key or value.
class CGenericUrl : public IGenericUrl {
 public:
  CGenericUrl() = default;
  ~CGenericUrl() override;

  bool parse(const std::string& text) override;
  void toString(std::string& out) override;
  bool set(const std::string& key, const std::string& value) override;
  bool get(const std::string& key, std::string& value) override;
  int count() override;
  bool remove(const std::string& key) override;
  bool equals(IGenericUrl* other) override;
  IGenericUrl* clone() override;
  void merge(IGenericUrl* other) override;
  IGenericUrl* difference(IGenericUrl* other) override;
  void clear() override;

  const std::map<std::string, std::string>& getPairs() const { return pairs; }

 private:
  enum class ParseState { Key, Value, Error };

  void onKeyChar(char c);
  void onValueChar(char c);

  std::map<std::string, std::string> pairs;
  ParseState state = ParseState::Key;
  std::string parsedKey;
  std::string parsedValue;
};
