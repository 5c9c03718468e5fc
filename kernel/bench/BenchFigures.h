#pragma once
// Closing tables of the kernel benchmarks, printed from the fastest repetition of each benchmark.

#include <map>
#include <string>

/// Time per iteration, in each benchmark's own unit, by benchmark function name.
typedef std::map<std::string, double> BenchTimes;

void printTripStorageFigures(const BenchTimes& nanoseconds);
/// The network benchmarks run in milliseconds.
void printNetworkFigures(const BenchTimes& milliseconds);
