// Conversion of a program text into a newly allocated text of the Windows
// ANSI code page of a Chinese system (GBK), for wire records and the chart.
#pragma once

// Null in, null out. The result ends with two zero bytes (one spare) and is
// freed by the caller with delete[].
char* UnicodeToAnsi(const char* text);
