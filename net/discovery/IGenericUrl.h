#pragma once

#include <string>

// A small dictionary of text keys and text values with a one-line text form:
// key=value pairs in ascending key order joined by ";".
class IGenericUrl {
 public:
  // Replaces the content by the pairs of the text; false (and empty) when it
  // does not parse.
  virtual bool parse(const std::string& text) = 0;
  virtual void toString(std::string& out) = 0;
  // False when the key or the value is empty; otherwise inserts or overwrites.
  virtual bool set(const std::string& key, const std::string& value) = 0;
  // True and the value when present; value is left unchanged otherwise.
  virtual bool get(const std::string& key, std::string& value) = 0;
  virtual int count() = 0;
  virtual bool remove(const std::string& key) = 0;
  virtual bool equals(IGenericUrl* other) = 0;
  // A copy from genericUrlPool(); the caller releases it there.
  virtual IGenericUrl* clone() = 0;
  // Copies every pair of other here, empty values included.
  virtual void merge(IGenericUrl* other) = 0;
  // The pairs of other that are missing here or differ, from genericUrlPool();
  // null when there is none.
  virtual IGenericUrl* difference(IGenericUrl* other) = 0;
  virtual void clear() = 0;
  virtual ~IGenericUrl() = default;
};
