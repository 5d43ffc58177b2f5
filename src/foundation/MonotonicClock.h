// A monotonic clock with a time base, in the shape the formatter's time
// stamps expect. Ticks are nanoseconds, so the time base is always 1/1.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct mach_timebase_info_data_t {
  uint32_t numer;
  uint32_t denom;
} mach_timebase_info_data_t;

// Nanoseconds on the system's monotonic clock.
uint64_t mach_absolute_time(void);

// Fills in the ratio that turns ticks into nanoseconds; 0 on success.
int mach_timebase_info(mach_timebase_info_data_t* info);

#ifdef __cplusplus
}
#endif
