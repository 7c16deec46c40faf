/*
 * Keeps outgoing messages in a linked list that owns them until flush writes and deletes them in
 * order of arrival.
 */
#include "net/events/EventQueue.h"

#include "net/events/MPEvent.h"
#include "net/serial/QzMemorySerializer.h"

EventQueue::~EventQueue() { discardAll(); }

void EventQueue::push(MPEvent* event) {
  if (event == nullptr) {
    return;
  }
  // The new node points back to the old tail, which is null for the first message.
  Node* node = new Node{nullptr, event, m_tail};
  if (m_tail != nullptr) {
    m_tail->next = node;
  } else {
    m_head = node;
  }
  m_tail = node;
  ++m_count;
}

void EventQueue::flush(QzMemorySerializer& writer) {
  for (Node* node = m_head; node != nullptr; node = node->next) {
    writer.writeInt32(node->event->typeId);
    node->event->serialize(writer);
    delete node->event;
    node->event = nullptr;
  }
  // clear frees nodes only, so the messages had to be deleted in the loop above.
  clear();
}

void EventQueue::clear() {
  Node* node = m_head;
  while (node != nullptr) {
    Node* next = node->next;
    delete node;
    node = next;
  }
  m_head = nullptr;
  m_tail = nullptr;
  m_count = 0;
}

void EventQueue::discardAll() {
  for (Node* node = m_head; node != nullptr; node = node->next) {
    delete node->event;
    node->event = nullptr;
  }
  clear();
}
