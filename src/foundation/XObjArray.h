// Growable array of object pointers; each entry says whether the array owns
// (and so deletes) its object.
#pragma once

#include <stddef.h>
#include <stdlib.h>

#include "panic.h"

template<class TYPE>
class XObjArrayNC
{
public:
  struct XObjArrayEntry {
    TYPE* Object;
    bool FreeIt;
  };

protected:
  XObjArrayEntry* _Data;
  size_t _Len;
  size_t m_allocatedSize;

public:
  XObjArrayNC() : _Data(NULL), _Len(0), m_allocatedSize(0) {}
  XObjArrayNC(const XObjArrayNC&) = delete;
  XObjArrayNC& operator=(const XObjArrayNC&) = delete;
  virtual ~XObjArrayNC()
  {
    setEmpty();
    free(_Data);
  }

  size_t size() const { return _Len; }
  size_t length() const { return _Len; }
  bool isEmpty() const { return _Len == 0; }
  size_t AllocatedSize() const { return m_allocatedSize; }

  TYPE& ElementAt(size_t i) { return *_Data[i].Object; }
  const TYPE& ElementAt(size_t i) const { return *_Data[i].Object; }
  TYPE& operator[](size_t i) { return *_Data[i].Object; }
  const TYPE& operator[](size_t i) const { return *_Data[i].Object; }

  // Room for nNewSize entries. The first addition makes room for 10 and the
  // eleventh for 20; beyond that the block at least doubles, so that long
  // lists cost linear time.
  void CheckSize(size_t nNewSize, size_t nGrowBy)
  {
    if (m_allocatedSize >= nNewSize) return;
    size_t newCapacity = nNewSize + nGrowBy + 1;
    if (newCapacity < m_allocatedSize * 2) newCapacity = m_allocatedSize * 2;
    XObjArrayEntry* p = (XObjArrayEntry*)realloc(_Data, newCapacity * sizeof(XObjArrayEntry));
    if (p == NULL) {
      panic("XObjArrayNC<TYPE>::CheckSize(nNewSize=%zu, nGrowBy=%zu) : Xrealloc(%zu, %zu, %lu) returned NULL. System halted\n",
            newCapacity, nGrowBy, m_allocatedSize, newCapacity * sizeof(XObjArrayEntry), 0ul);
    }
    _Data = p;
    m_allocatedSize = newCapacity;
  }

  // Appends an object, owned when FreeIt is set.
  void AddReference(TYPE* object, bool FreeIt)
  {
    CheckSize(_Len + 1, 8);
    _Data[_Len].Object = object;
    _Data[_Len].FreeIt = FreeIt;
    ++_Len;
  }

  // Drops the objects from index n on, deleting the owned ones.
  void truncate(size_t n)
  {
    for (size_t i = n; i < _Len; ++i) {
      if (_Data[i].FreeIt && _Data[i].Object != NULL) delete _Data[i].Object;
    }
    if (n < _Len) _Len = n;
  }

  void setEmpty()
  {
    for (size_t i = 0; i < _Len; ++i) {
      if (_Data[i].FreeIt && _Data[i].Object != NULL) delete _Data[i].Object;
    }
    _Len = 0;
  }
};

template<class TYPE>
class XObjArray : public XObjArrayNC<TYPE>
{
};
