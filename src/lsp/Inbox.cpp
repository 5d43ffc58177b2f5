/*
 * Moves framed messages from the reading thread to the server's thread through one queue under
 * m_mutex. receive appends and counts, take swaps the whole queue out and zeroes the count, which
 * lets waitForRoom go on. receive itself does not wait for room, so the count can pass the
 * capacity.
 */
#include "Inbox.h"

void Inbox::receive(const char* bytes, size_t size)
{
  // Framed before the lock is taken: the server's thread waits only for the move.
  m_reader.feed(bytes, size);
  std::vector<Incoming> framed;
  std::string body;
  for (MessageReader::Result result; (result = m_reader.next(&body)) != MessageReader::Result::None;) {
    framed.emplace_back();
    if (result == MessageReader::Result::Message) framed.back().body = std::move(body);
    else framed.back().damaged = true;
  }
  if (framed.empty()) return;
  std::lock_guard<std::mutex> lock(m_mutex);
  for (Incoming& message : framed) {
    m_waiting += message.body.size() + sizeof message;
    m_messages.push_back(std::move(message));
  }
  m_arrived.notify_one();
}

void Inbox::end()
{
  std::lock_guard<std::mutex> lock(m_mutex);
  m_ended = true;
  m_arrived.notify_one();
}

void Inbox::waitForRoom()
{
  std::unique_lock<std::mutex> lock(m_mutex);
  m_taken.wait(lock, [&] { return m_waiting < m_capacity; });
}

bool Inbox::take(std::vector<Incoming>* batch)
{
  batch->clear();
  std::unique_lock<std::mutex> lock(m_mutex);
  m_arrived.wait(lock, [&] { return !m_messages.empty() || m_ended; });
  // Messages that arrived before the end are still handed out; false comes on the call that finds
  // the queue empty.
  if (m_messages.empty()) return false;
  batch->swap(m_messages);
  m_waiting = 0;
  m_taken.notify_one();
  return true;
}

size_t Inbox::waiting()
{
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_waiting;
}
