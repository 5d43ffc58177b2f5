// The system's own printf-style formatter: renders each directive itself and
// hands the output to a callback in chunks of at most 200 units.
#pragma once

#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>
#include <wchar.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef void (*transmitBufCallBackType)(const char* buf, unsigned int nbchar, void* context);
typedef void (*transmitWBufCallBackType)(const wchar_t* buf, unsigned int nbchar, void* context);

// 8-bit driver: every other 8-bit entry point leads here.
void vprintf_with_callback_timestamp_emitcr(const char* format, va_list valist,
                                            transmitBufCallBackType transmitBufCallBack, void* context,
                                            int* newline, int timestamp, int emitCR);
void vprintf_with_callback(const char* format, va_list valist,
                           transmitBufCallBackType transmitBufCallBack, void* context);
void vprintf_with_callback_timestamp(const char* format, va_list valist,
                                     transmitBufCallBackType transmitBufCallBack, void* context,
                                     int* newline, int timestamp);
void vprintf_with_callback_emitcr(const char* format, va_list valist,
                                  transmitBufCallBackType transmitBufCallBack, void* context, int emitCR);
void printf_with_callback(const char* format, transmitBufCallBackType transmitBufCallBack, void* context, ...);
void printf_with_callback_timestamp_emitcr(const char* format, transmitBufCallBackType transmitBufCallBack,
                                           void* context, int* newline, int timestamp, int emitCR, ...);

// Wide driver: same 8-bit format language, wchar_t output, never a CR.
void vwprintf_with_callback_timestamp(const char* format, va_list valist,
                                      transmitWBufCallBackType transmitWBufCallBack, void* context,
                                      int* newline, int timestamp);
void wprintf_with_callback(const char* format, transmitWBufCallBackType transmitWBufCallBack, void* context,
                           int* newline, int timestamp, ...);

// Bounded buffers: store at most size-1 units and a NUL; return the full output length.
int vsnprintfl(char* buf, size_t size, const char* format, va_list valist);
int snprintfl(char* buf, size_t size, const char* format, ...);
int vsnwprintfl(wchar_t* buf, size_t size, const char* format, va_list valist);
int snwprintfl(wchar_t* buf, size_t size, const char* format, ...);

// Milliseconds since start-up, from the monotonic clock.
uint64_t getUptimeInMilliseconds(void);

#ifdef __cplusplus
}
#endif
