// The library's foundation: singletons, the reference-counting manager and its
// handles, the exception classes and the log.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "audio/vox.h"
#include "tests/audio/support/stageddevices.h"

namespace {

// Exercises the handle, singleton, exception and log code by counting what stays alive and by
// comparing exact error texts. A toy raises a static counter in its constructor and lowers it in
// its destructor, so a test can tell a destroyed object from one that merely lost a handle.
// ManagerTest gives each test a manager with an adjustable limit. The singleton tests stage a
// loopback device before vox::start and stop the library afterwards if the test left it running.
struct toy {
  toy() { ++alive; }
  ~toy() { --alive; }
  // Zero at birth: the handle that create returns is the first holder, so a test reads 1 straight
  // after creation.
  std::int32_t m_references = 0;
  static inline int alive = 0;
};

class toymanager : public vox::util::manager<toymanager, toy> {
 public:
  // Reads a field, so a test can set the limit after the manager exists; 0, the default, means no
  // limit.
  unsigned capacity() const override { return m_capacity; }
  unsigned m_capacity = 0;
};

using handle = toymanager::reference;

// The text of the std::string that the call throws, or "" when it throws none.
template <class Call>
std::string thrownText(Call call) {
  try {
    call();
  } catch (const std::string& text) {
    return text;
  }
  return "";
}

class ManagerTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The handles in a test body are destroyed before TearDown runs, so this delete finds no held
    // object and does not throw.
    delete m_manager;
    EXPECT_EQ(toy::alive, 0);
  }
  toymanager* m_manager = new toymanager;
};

TEST_F(ManagerTest, CapacityGivesEmptyHandlesUntilAHolderLetsGo) {
  m_manager->m_capacity = 3;
  // Three holders use up the capacity of 3; the next create returns an empty handle instead of
  // throwing.
  handle held[3] = {m_manager->create(), m_manager->create(), m_manager->create()};
  EXPECT_TRUE(m_manager->create().empty());
  held[1].release();
  EXPECT_EQ(m_manager->objects().size(), 2u);
  handle again = m_manager->create();
  EXPECT_FALSE(again.empty());
  EXPECT_EQ(m_manager->objects().back(), again.get()) << "new objects go to the end of the list";
}

TEST_F(ManagerTest, UnlimitedWhenCapacityIsZero) {
  std::vector<handle> many;
  for (int i = 0; i < 100; ++i) many.push_back(m_manager->create());
  EXPECT_EQ(m_manager->objects().size(), 100u);
}

TEST_F(ManagerTest, CopiesCountAsHoldersAndTheLastReleaseDestroys) {
  handle first = m_manager->create();
  toy* object = first.get();
  EXPECT_EQ(object->m_references, 1);
  {
    // Holders go from 1 to 2 to 3 with the copies and back to 1 at the end of the block.
    handle copy1 = first;
    handle copy2 = copy1;
    EXPECT_EQ(object->m_references, 3);
  }
  EXPECT_EQ(object->m_references, 1);
  first.release();
  EXPECT_TRUE(first.empty());
  EXPECT_EQ(toy::alive, 0);
  EXPECT_TRUE(m_manager->objects().empty());
}

TEST_F(ManagerTest, AssignmentLetsGoOfTheOldObjectAndSurvivesSelfAssignment) {
  handle a = m_manager->create();
  handle b = m_manager->create();
  toy* kept = b.get();
  // a was the sole holder of its toy, so the assignment destroys that one: alive drops from 2 to
  // 1.
  a = b;
  EXPECT_EQ(toy::alive, 1);
  EXPECT_EQ(kept->m_references, 2);
  b.release();
  handle& alias = a;
  // a is now the sole holder; letting go before taking hold again would bring the count to 0 and
  // destroy the object being assigned.
  a = alias;
  EXPECT_EQ(a.get(), kept);
  EXPECT_EQ(kept->m_references, 1);
  EXPECT_EQ(toy::alive, 1);
}

TEST_F(ManagerTest, EmptyHandles) {
  handle empty;
  handle other = m_manager->create();
  empty.release();
  EXPECT_EQ(other->m_references, 1);
  EXPECT_EQ(thrownText([&] { (void)empty->m_references; }), "manager::reference: m_managed\t== NULL");
}

TEST_F(ManagerTest, OnlyOneManagerOfAClass) {
  EXPECT_EQ(thrownText([] { toymanager second; }), "manager:\tm_instance != NULL");
  EXPECT_EQ(toymanager::current(), m_manager);
}

TEST_F(ManagerTest, LeakedObjectsAreDestroyedAndReported) {
  {
    handle held = m_manager->create();
    handle alsoheld = m_manager->create();
    handle dropped = m_manager->create();
    dropped.release();
    // A delete expression frees the memory even when the destructor throws, so the pointer is dead
    // and is cleared below.
    EXPECT_EQ(thrownText([this] { delete m_manager; }), "manager:\tleaked objects");
    m_manager = nullptr;
    EXPECT_EQ(toy::alive, 0) << "the held objects go as well";
    EXPECT_EQ(toymanager::current(), nullptr);

    // Without a manager an explicit release or an assignment throws; the
    // destructors of the leftover handles let go silently.
    EXPECT_EQ(thrownText([&] { held.release(); }), "manager: m_instance\t== NULL");
    // An empty handle throws here too, though with a manager present its release does nothing.
    EXPECT_EQ(thrownText([&] { handle().release(); }), "manager: m_instance\t== NULL");
    EXPECT_EQ(thrownText([&] { alsoheld = handle(); }), "manager: m_instance\t== NULL");
  }
  m_manager = new toymanager;  // the class is free for a new manager
}

// Unwinding destroys other, then leaked, then guard, so the handles let go before the manager is
// deleted.
TEST(ManagerUnwindingTest, NoDestructorThrowsWhileAnExceptionIsInFlight) {
  struct deleter {
    ~deleter() { delete doomed; }  // a throw from here would end the program
    toymanager* doomed;
  };
  EXPECT_THROW(
      {
        deleter guard{new toymanager};
        handle leaked = guard.doomed->create();
        handle other = leaked;
        throw std::runtime_error("on its way");
      },
      std::runtime_error);
  EXPECT_EQ(toy::alive, 0);
  EXPECT_EQ(toymanager::current(), nullptr);
}

// --- singletons and the exception classes ---

template <class T>
void expectInvalid() {
  try {
    vox::util::singleton<T>::instance();
    ADD_FAILURE() << "no exception";
  } catch (const typename vox::util::singleton<T>::exceptInvalid& e) {
    EXPECT_EQ(e.m_severity, 2);
    EXPECT_EQ(e.m_message, "vox exception: singleton instance invalid");
  }
}

class SingletonTest : public ::testing::Test {
 protected:
  void SetUp() override { voxtest::stageloopback(); }
  void TearDown() override {
    if (vox::util::singleton<vox::system>::exists()) vox::stop();
    voxtest::unstagedevices();
  }
};

TEST_F(SingletonTest, EveryInstanceIsInvalidBeforeStartAndAfterStop) {
  // The second round shows that stop leaves room for another start.
  for (int round = 0; round < 2; ++round) {
    expectInvalid<vox::system>();
    expectInvalid<vox::samplemanager>();
    expectInvalid<vox::musicmanager>();
    EXPECT_THROW(vox::update(), vox::util::singleton<vox::system>::exceptInvalid);
    vox::start();
    vox::update();
    vox::stop();
  }
}

TEST_F(SingletonTest, SecondStartThrowsAndReplacesNothing) {
  vox::start();
  vox::system* first = &vox::util::singleton<vox::system>::instance();
  vox::samplemanager* effects = &vox::util::singleton<vox::samplemanager>::instance();
  try {
    vox::start();
    ADD_FAILURE() << "no exception";
  } catch (const vox::except::critical& e) {
    EXPECT_EQ(e.m_severity, 2);
    EXPECT_EQ(e.m_message, "vox exception: singleton instance already created");
  }
  EXPECT_EQ(&vox::util::singleton<vox::system>::instance(), first);
  EXPECT_EQ(&vox::util::singleton<vox::samplemanager>::instance(), effects);
}

// EXPECT_EXIT runs the statement in a child process. The handle there is made with new and not
// deleted, so the sample is still held when std::exit runs.
TEST_F(SingletonTest, ProgramExitDeletesWhatStopDidNot) {
  // At exit a still-running library is taken down; a sample still held there
  // must not turn the leak report into a crash.
  EXPECT_EXIT(
      {
        vox::start();
        new vox::samplemanager::reference(vox::util::singleton<vox::samplemanager>::instance().create());
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(ExceptionTest, ClassesCarryTheirSeverityAndPrefix) {
  // thrown is a condition by value, so a critical or warning is sliced to its base; the severity
  // and message must live there.
  struct row {
    vox::except::condition thrown;
    std::int32_t severity;
    const char* message;
  };
  const row rows[] = {
      {vox::except::critical("buffer::loadwave media not found"), 2,
       "vox exception: buffer::loadwave media not found"},
      {vox::except::warning("oggstream stream error"), 0, "vox exception: oggstream stream error"},
      {vox::util::safe_ptr<int>::exceptNull(), 2, "vox exception: safe_ptr == NULL"},
      {vox::util::singleton<vox::system>::exceptValid(), 2,
       "vox exception: singleton instance already created"},
  };
  for (const row& r : rows) {
    const vox::except::condition copy = r.thrown;
    EXPECT_EQ(copy.m_severity, r.severity);
    EXPECT_EQ(copy.m_message, r.message);
  }
  vox::util::safe_ptr<int> none;
  EXPECT_THROW((void)none.operator->(), vox::except::critical);
}

// --- the log ---

TEST(LogTest, FormatsIntoTheCallbackAndDropsWithoutOne) {
  vox::logcallback = nullptr;
  vox::log("dropped %d", 1);  // no output, no error

  voxtest::capturelog();
  vox::log("vox max sources supported = %d", 8);
  // 5000 characters go in and 2047 come out, which with the terminating null makes 2048.
  vox::log("%s", std::string(5000, 'x').c_str());
  // Cleared before the ASSERT, which may leave the function early.
  vox::logcallback = nullptr;
  ASSERT_EQ(voxtest::loglines().size(), 2u);
  EXPECT_EQ(voxtest::loglines()[0], "vox max sources supported = 8");
  EXPECT_EQ(voxtest::loglines()[1], std::string(2047, 'x')) << "long messages are cut to the buffer";
}

}  // namespace
