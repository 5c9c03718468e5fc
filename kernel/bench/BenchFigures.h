#pragma once
// Closing tables of the kernel benchmarks, printed from the fastest repetition of each benchmark.

#include <map>
#include <string>

/// Nanoseconds per iteration by benchmark function name.
typedef std::map<std::string, double> BenchTimes;

void printTripStorageFigures(const BenchTimes& nanoseconds);
