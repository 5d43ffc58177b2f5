// Between the thread that reads standard input and the server: the messages
// that arrived, in order, taken by the server as one batch. Bounded: while
// what waits reaches the capacity the reader reads no more, so that a client
// that sends faster than the server answers (or that stops reading, so that
// the server's writes block) meets a full pipe instead of a growing queue.
#pragma once

#include <stddef.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "Framing.h"

struct Incoming
{
  std::string body;
  bool damaged = false; // a header that could not be read: no body
};

class Inbox
{
public:
  static constexpr size_t defaultCapacity = (size_t)4 << 20;
  explicit Inbox(size_t capacity = defaultCapacity) : m_capacity(capacity) {}

  // The reader's side: bytes as read, framed into messages; the input's end.
  void receive(const char* bytes, size_t size);
  void end();
  // Waits while what waits for the server fills the capacity.
  void waitForRoom();

  // The server's side: waits for messages or the end and takes all that
  // arrived, into *batch (emptied first). False at the end, once all is taken.
  bool take(std::vector<Incoming>* batch);

  // What waits, counted as its bodies' bytes and a little for each message.
  size_t waiting();
  bool full() { return waiting() >= m_capacity; }

private:
  const size_t m_capacity;
  MessageReader m_reader; // the reader thread's alone
  std::mutex m_mutex;
  std::condition_variable m_arrived, m_taken;
  std::vector<Incoming> m_messages;
  size_t m_waiting = 0;
  bool m_ended = false;
};
