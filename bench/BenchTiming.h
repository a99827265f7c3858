#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

// Median wall time of repeats runs of f, in seconds: robust against the odd
// scheduler hiccup that a mean would smear over every figure.
template <class F>
double medianSeconds(int repeats, F&& f) {
    std::vector<double> samples;
    samples.reserve(static_cast<std::size_t>(repeats));
    for (int i = 0; i < repeats; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        samples.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}
