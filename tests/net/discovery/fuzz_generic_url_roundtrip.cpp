// parse -> text -> parse: every text that parses gives a text form that parses
// back to an equal dictionary and reproduces itself; a failed parse leaves the
// dictionary empty.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "net/discovery/CGenericUrl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CGenericUrl url;
  url.set("left", "over");
  if (!url.parse(text)) {
    std::string out = "x";
    url.toString(out);
    if (url.count() != 0 || !out.empty()) std::abort();
    return 0;
  }

  std::string first;
  url.toString(first);
  CGenericUrl back;
  if (!back.parse(first) || !back.equals(&url) || !url.equals(&back) || back.count() != url.count())
    std::abort();
  std::string second;
  back.toString(second);
  if (second != first) std::abort();

  // Copies compare equal and differ in nothing.
  IGenericUrl* copy = url.clone();
  if (!copy->equals(&url) || url.difference(copy) != nullptr) std::abort();
  releaseGenericUrl(copy);
  return 0;
}
