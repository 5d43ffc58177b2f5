// Fatal errors: print, then end the process with status 1. Never return.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

void CpuDeadLoop(void) __attribute__((noreturn));

#ifdef __cplusplus
}
#endif

void panic(void) __attribute__((noreturn));
void panic(const char* format, ...) __attribute__((noreturn, format(printf, 1, 2)));
