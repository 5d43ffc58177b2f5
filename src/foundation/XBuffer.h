// Growable byte run (the storage of data values). No terminator is kept.
#pragma once

#include <stddef.h>
#include <stdlib.h>
#include <string.h>

#include "panic.h"

// Both pointers name the same malloc'd block or are NULL together; m_allocatedSize is its room in
// units, of which m_size are content. Units are moved with memcpy and realloc, so T must be
// trivially copyable.
template<typename T>
class XBuffer
{
protected:
  const T* _RData;
  size_t m_size;
  size_t _Index;
  T* _WData;
  size_t m_allocatedSize;

public:
  XBuffer() : _RData(NULL), m_size(0), _Index(0), _WData(NULL), m_allocatedSize(0) {}
  XBuffer(const XBuffer&) = delete;
  XBuffer& operator=(const XBuffer&) = delete;
  ~XBuffer() { free(_WData); }

  const T* data() const { return _RData; }
  // Makes room for n units without changing m_size: the caller writes through the pointer, then
  // calls setSize. The next growth may move the block and end the pointer's use.
  T* dataSized(size_t n) { CheckSize(n, 0); return _WData; }
  size_t size() const { return m_size; }
  void setSize(size_t size) { m_size = size; }
  size_t AllocatedSize() const { return m_allocatedSize; }
  size_t index() const { return _Index; }
  bool isEmpty() const { return m_size == 0; }

  void Initialize(const T* source, size_t size, size_t readPos)
  {
    if (source == NULL || size == 0) {
      _RData = NULL; m_size = 0; _Index = 0; _WData = NULL; m_allocatedSize = 0;
      return;
    }
    T* p = (T*)malloc(size * sizeof(T));
    if (p == NULL) panic("XBuffer<T>::Initialize(%zu) : malloc returned NULL. System halted\n", size);
    memcpy(p, source, size * sizeof(T));
    _WData = p;
    _RData = p;
    m_size = size;
    m_allocatedSize = size;
    _Index = readPos;
  }

  // Only ever grows, and nGrowBy counts only when it does: with room for 100, a request for 120
  // and 30 gives 150, and one for 80 changes nothing.
  void CheckSize(size_t nNewSize, size_t nGrowBy)
  {
    if (m_allocatedSize >= nNewSize) return;
    size_t newCapacity = nNewSize + nGrowBy;
    T* p = (T*)realloc(_WData, newCapacity * sizeof(T));
    if (p == NULL) {
      panic("XBuffer<T>::CheckSize(%zu, %zu) : Xrealloc(%lu %zu, %zu) returned NULL. System halted\n",
            newCapacity, nGrowBy, 0ul, newCapacity, m_allocatedSize);
    }
    _WData = p;
    _RData = p;
    m_allocatedSize = newCapacity;
  }

  // Takes over a malloc'd block as the whole content.
  void stealValueFrom(T* buffer, size_t size) { stealValueFrom(buffer, size, size); }
  // The same for a block of capacity units (at least size), all of which
  // later writes may use.
  void stealValueFrom(T* buffer, size_t size, size_t capacity)
  {
    free(_WData);
    _Index = 0;
    // The block belongs to this buffer from the call on, so one without content is freed here
    // rather than left to the caller.
    if (buffer == NULL || size == 0) {
      free(buffer);
      _RData = NULL; _WData = NULL; m_size = 0; m_allocatedSize = 0;
      return;
    }
    _WData = buffer;
    _RData = buffer;
    m_size = size;
    m_allocatedSize = capacity < size ? size : capacity;
  }
};
