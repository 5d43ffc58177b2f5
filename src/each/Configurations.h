// ordalint-each --effective and --compare: configurations as read.
#pragma once

#include "Options.h"

// Prints the configuration of the one path as the check kept it; the
// status is that of the check (1 when the file could not be read to its end).
int runEffective(const Options& options);
// Compares the configurations of the two paths: 0 the same, 1 different, 2
// when one of them could not be read to its end.
int runCompare(const Options& options);
