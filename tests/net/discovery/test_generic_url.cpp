/*
 * Exercises a dictionary of key=value pairs joined by semicolons, from parsing and editing to
 * comparing, merging and copying. Many tests fill objects through parse and read them back through
 * toString, so an expected result can be written as one sorted text. Dictionaries declared in a
 * test belong to it, while difference and clone hand out pooled objects that the test must give
 * back with releaseGenericUrl.
 */
#include <gtest/gtest.h>

#include <string>

#include "net/discovery/CGenericUrl.h"

namespace {

// The buffer starts with old content, so a toString that appended or wrote nothing would show up:
// an empty dictionary has to turn "stale" into "".
std::string textOf(CGenericUrl& url) {
  std::string out = "stale";
  url.toString(out);
  return out;
}

struct ParseCase {
  const char* name;
  std::string text;
  bool ok;
  std::string canonical;  // text form after the parse ("" on failure)
  int count;
};

// Byte-exact parse rules: what parses, what fails, and the text form it gives back.
TEST(GenericUrl, ParseTable) {
  // Rows with a NUL pass an explicit length, since a string built from a plain literal would stop
  // at the zero. The 4 bytes of "NUL at the end" leave an empty second pair behind a=1, which
  // fails like a trailing semicolon.
  const ParseCase cases[] = {
      {"single pair", "game=DRUVANMARK", true, "game=DRUVANMARK", 1},
      {"sorted by key", "b=2;a=1", true, "a=1;b=2", 2},
      {"already sorted", "a=1;b=2", true, "a=1;b=2", 2},
      {"empty value", "a=", true, "a=", 1},
      {"empty value between", "a=;b=2", true, "a=;b=2", 2},
      {"later pair wins", "a=1;a=2", true, "a=2", 1},
      {"bytes kept as they are", " k = v ", true, " k = v ", 1},
      {"byte-wise key order", "b=1;B=2;a=3", true, "B=2;a=3;b=1", 3},
      {"empty text", "", false, "", 0},
      {"trailing separator", "a=1;", false, "", 0},
      {"leading separator", ";a=1", false, "", 0},
      {"double separator", "a=1;;b=2", false, "", 0},
      {"empty key", "=1", false, "", 0},
      {"empty key later", "a=1;=2", false, "", 0},
      {"key without =", "a", false, "", 0},
      {"key without = later", "a=1;b", false, "", 0},
      {"= inside value", "a=1=2", false, "", 0},
      {"NUL ends a pair", std::string("a=1\0b=2", 7), true, "a=1;b=2", 2},
      {"NUL in a key", std::string("a\0=1", 4), false, "", 0},
      {"NUL at the end", std::string("a=1\0", 4), false, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CGenericUrl url;
    url.set("old", "content");  // a parse always replaces what was there
    EXPECT_EQ(url.parse(c.text), c.ok);
    EXPECT_EQ(url.count(), c.count);
    EXPECT_EQ(textOf(url), c.canonical);
    std::string value = "untouched";
    // No row has the key "old", so finding it would mean the earlier content survived the parse; a
    // failed get must also leave the caller's string alone.
    EXPECT_FALSE(url.get("old", value));
    EXPECT_EQ(value, "untouched");
  }
}

TEST(GenericUrl, EmptyDictionaryHasEmptyText) {
  CGenericUrl url;
  EXPECT_EQ(textOf(url), "");
  EXPECT_EQ(url.count(), 0);
}

TEST(GenericUrl, SetGetRemove) {
  CGenericUrl url;
  // set refuses an empty value although parse accepts "a=", so an empty value can still get in
  // through parse or merge.
  EXPECT_FALSE(url.set("", "1"));
  EXPECT_FALSE(url.set("a", ""));
  EXPECT_EQ(url.count(), 0);
  EXPECT_TRUE(url.set("a", "1"));
  EXPECT_TRUE(url.set("a", "2"));
  EXPECT_FALSE(url.set("a", ""));  // an empty value does not overwrite either
  std::string value;
  EXPECT_TRUE(url.get("a", value));
  EXPECT_EQ(value, "2");
  EXPECT_TRUE(url.remove("a"));
  EXPECT_FALSE(url.remove("a"));
  value = "kept";
  EXPECT_FALSE(url.get("a", value));
  EXPECT_EQ(value, "kept");
}

// Unchecked characters in set give a text that does not parse back.
TEST(GenericUrl, SetDoesNotCheckSeparators) {
  // Parsing k=x;y splits at the semicolon into k=x and y, and y has no equals sign.
  CGenericUrl url;
  EXPECT_TRUE(url.set("k", "x;y"));
  std::string text;
  url.toString(text);
  EXPECT_EQ(text, "k=x;y");
  CGenericUrl back;
  EXPECT_FALSE(back.parse(text));
}

TEST(GenericUrl, EqualsComparesKeysAndValues) {
  struct Case {
    const char* name;
    const char* a;
    const char* b;
    bool equal;
  };
  const Case cases[] = {
      {"same pairs other order", "b=2;a=1", "a=1;b=2", true},
      {"different value", "a=1;b=2", "a=1;b=3", false},
      {"different key", "a=1;b=2", "a=1;c=2", false},
      {"extra pair", "a=1", "a=1;b=2", false},
      {"empty value vs missing", "a=1;b=", "a=1", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CGenericUrl a, b;
    ASSERT_TRUE(a.parse(c.a));
    ASSERT_TRUE(b.parse(c.b));
    // Both directions are asked because a comparison that walked just its own keys would take a=1
    // for equal to a=1;b=2.
    EXPECT_EQ(a.equals(&b), c.equal);
    EXPECT_EQ(b.equals(&a), c.equal);
  }
  CGenericUrl empty1, empty2;
  EXPECT_TRUE(empty1.equals(&empty2));
  EXPECT_FALSE(empty1.equals(nullptr));
}

TEST(GenericUrl, MergeCopiesEmptyValuesAndKeepsOwnPairs) {
  CGenericUrl mine, theirs;
  ASSERT_TRUE(mine.parse("a=1;b=2;c=3"));
  ASSERT_TRUE(theirs.parse("b=;c=9;d=4"));
  // b takes the empty value, c goes from 3 to 9, d is added and a stays.
  mine.merge(&theirs);
  EXPECT_EQ(textOf(mine), "a=1;b=;c=9;d=4");
  EXPECT_EQ(textOf(theirs), "b=;c=9;d=4");
  mine.merge(&mine);
  EXPECT_EQ(textOf(mine), "a=1;b=;c=9;d=4");
}

TEST(GenericUrl, DifferenceTable) {
  struct Case {
    const char* name;
    const char* mine;
    const char* theirs;
    const char* expected;  // nullptr: no difference
  };
  const Case cases[] = {
      {"equal dictionaries", "a=1;b=2", "a=1;b=2", nullptr},
      {"extra key", "b=2", "a=1;b=2", "a=1"},
      {"changed value", "a=1;b=2", "a=1;b=3", "b=3"},
      {"pair only here is not reported", "a=1;b=2", "a=1", nullptr},
      {"empty value not carried over", "a=1", "a=1;b=", nullptr},
      {"empty value differing from mine", "a=1;b=2", "a=1;b=", nullptr},
  };
  // Dictionaries declared in the test do not count here, so a rise after a row means a pooled
  // result was kept.
  const std::size_t inUseBefore = genericUrlPool().inUseCount();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CGenericUrl mine, theirs;
    ASSERT_TRUE(mine.parse(c.mine));
    ASSERT_TRUE(theirs.parse(c.theirs));
    // The result holds the non-empty pairs of theirs that mine lacks or has with another value;
    // with none left it is nullptr, not an empty dictionary.
    IGenericUrl* diff = mine.difference(&theirs);
    if (!c.expected) {
      EXPECT_EQ(diff, nullptr);
    } else {
      ASSERT_NE(diff, nullptr);
      std::string text;
      diff->toString(text);
      EXPECT_EQ(text, c.expected);
      releaseGenericUrl(diff);
    }
    EXPECT_EQ(genericUrlPool().inUseCount(), inUseBefore);  // empty results went back
  }
}

TEST(GenericUrl, CloneIsAnEqualPooledCopy) {
  CGenericUrl url;
  ASSERT_TRUE(url.parse("numpl=2;maxpl=4"));
  const std::size_t inUseBefore = genericUrlPool().inUseCount();
  IGenericUrl* copy = url.clone();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(genericUrlPool().inUseCount(), inUseBefore + 1);
  EXPECT_TRUE(copy->equals(&url));
  // Changing the source after the clone shows that the copy holds its own pairs.
  url.set("numpl", "3");
  EXPECT_FALSE(copy->equals(&url));
  releaseGenericUrl(copy);
  EXPECT_EQ(genericUrlPool().inUseCount(), inUseBefore);
}

}  // namespace
