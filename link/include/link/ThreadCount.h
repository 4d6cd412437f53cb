// How many toolkit threads were started and not yet joined, process-wide.
#pragma once

int ThreadCount();
