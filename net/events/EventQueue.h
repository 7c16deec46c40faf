#pragma once

#include <cstdint>

class MPEvent;
class QzMemorySerializer;

// An owning first-in-first-out list of messages waiting to be sent.
class EventQueue {
 public:
  EventQueue() = default;
  // Deletes every message still queued.
  ~EventQueue();
  EventQueue(const EventQueue&) = delete;
  EventQueue& operator=(const EventQueue&) = delete;

  // Appends the message and takes ownership of it.
  void push(MPEvent* event);
  // Writes every queued message (type id, then its fields), oldest first,
  // deletes it and leaves the queue empty.
  void flush(QzMemorySerializer& writer);
  // Frees the nodes without deleting the messages.
  void clear();
  // Deletes every queued message and empties the queue.
  void discardAll();

  std::int32_t size() const { return m_count; }
  bool empty() const { return m_count == 0; }

 private:
  struct Node {
    Node* next;
    MPEvent* event;
    Node* prev;
  };

  Node* m_head = nullptr;
  Node* m_tail = nullptr;
  std::int32_t m_count = 0;
};
