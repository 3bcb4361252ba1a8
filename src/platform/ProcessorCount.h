#pragma once

// The processors this process may run on (its affinity mask, so that `taskset` counts), at least 1.
unsigned ProcessorCount();
