// One object of type T per thread, made on its first use there and destroyed
// when the thread ends. Instead of a thread_local object with a destructor:
// MinGW's C++ runtime runs those destructors after the thread's emulated TLS
// is freed, which crashes the thread's exit on Windows.
#pragma once

#include <pthread.h>

template<class T> class PerThread
{
public:
  PerThread() { pthread_key_create(&m_key, destroy); }
  T& get()
  {
    T* object = (T*)pthread_getspecific(m_key);
    if (object == nullptr) {
      object = new T;
      pthread_setspecific(m_key, object);
    }
    return *object;
  }

private:
  static void destroy(void* object) { delete (T*)object; }
  pthread_key_t m_key;
};

// The calling thread's T of the process-wide PerThread<T>.
template<class T> T& perThread()
{
  static PerThread<T> objects;
  return objects.get();
}
